#include "foundation/work_thread.h"

namespace foundation {

ZCmdPack ZCmdPack::InitJsonPack(const Json::Value& data) {
  ZCmdPack pack(101);
  pack.jsData = data;
  return pack;
}

bool ZCmdPack::operator==(const ZCmdPack& other) const {
  return nCmd == other.nCmd && nParam == other.nParam && nExtra1 == other.nExtra1 &&
         nExtra2 == other.nExtra2 && nExtra3 == other.nExtra3 && nExtra4 == other.nExtra4 &&
         jsData == other.jsData;
}

template class ZPackThread<ZCmdPack, CPackHandle>;

}  // namespace foundation
