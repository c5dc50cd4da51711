#include "penhost/wintab/trace_json.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

#include "foundation/text_convert.h"
#include "penhost/wintab/info_categories.h"
#include "penhost/wintab/trace_names.h"

namespace penhost::wintab {
namespace {

uint32_t U32At(std::span<const uint8_t> d, size_t offset) {
  uint32_t v = 0;
  if (offset + 4 <= d.size()) std::memcpy(&v, d.data() + offset, 4);
  return v;
}
int32_t I32At(std::span<const uint8_t> d, size_t offset) { return static_cast<int32_t>(U32At(d, offset)); }

// UTF-16LE text up to its first NUL or the end of `d`.
std::string WideText(std::span<const uint8_t> d) {
  std::u16string text;
  for (size_t i = 0; i + 1 < d.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(d[i] | (d[i + 1] << 8));
    if (c == 0) break;
    text.push_back(c);
  }
  return foundation::WideToUtf8(text);
}

Json::Value Axis(std::span<const uint8_t> d, size_t offset) {
  Json::Value axis(Json::objectValue);
  axis["axMin"] = I32At(d, offset);
  axis["axMax"] = I32At(d, offset + 4);
  axis["axUnits"] = U32At(d, offset + 8);
  axis["axResolution"] = U32At(d, offset + 12);
  return axis;
}

Json::Value ThreeAxes(std::span<const uint8_t> d, size_t offset) {
  Json::Value axes(Json::objectValue);
  for (int i = 0; i < 3; ++i) axes[std::to_string(i)] = Axis(d, offset + 16 * i);
  return axes;
}

Json::Value InterfaceItem(uint32_t index, std::span<const uint8_t> d) {
  if (index == 1) return WideText(d.subspan(0, std::min<size_t>(d.size(), 400)));
  if (index == 2 || index == 3) {
    uint16_t v = 0;
    const size_t off = index == 2 ? 400 : 402;
    if (off + 2 <= d.size()) std::memcpy(&v, d.data() + off, 2);
    return v;
  }
  if (index >= 4 && index <= 10) return U32At(d, 404 + 4 * (index - 4));
  return Json::Value();
}

Json::Value DeviceItem(uint32_t index, std::span<const uint8_t> d) {
  if (index == 1) return WideText(d.subspan(0, std::min<size_t>(d.size(), 400)));
  if (index >= 2 && index <= 11) return U32At(d, 400 + 4 * (index - 2));
  if (index >= 12 && index <= 16) return Axis(d, 440 + 16 * (index - 12));
  if (index == 17) return ThreeAxes(d, 520);
  if (index == 18) return ThreeAxes(d, 568);
  return Json::Value();
}

Json::Value CursorItem(uint32_t index, std::span<const uint8_t> d) {
  switch (index) {
    case 1:
      // Wide text has a zero high byte for its first (Latin) character.
      if (d.size() >= 2 && d[1] == 0) return WideText(d);
      return std::string(reinterpret_cast<const char*>(d.data()), strnlen(reinterpret_cast<const char*>(d.data()), d.size()));
    case 4:
    case 5:
    case 9: return d.empty() ? 0u : static_cast<uint32_t>(d[0]);
    case 2:
    case 3:
    case 15:
    case 19:
    case 20: return U32At(d, 0);
    default: return Json::Value();
  }
}

// The record of type T at the start of `rec`, the same struct the transport
// uses; bytes past the end of `rec` read as zero.
template <typename T>
T RecordOf(std::span<const uint8_t> rec) {
  static_assert(std::is_trivially_copyable_v<T>);
  T value{};
  if (!rec.empty()) std::memcpy(&value, rec.data(), std::min(rec.size(), sizeof(T)));
  return value;
}

void AddInfo(Json::Value& obj, std::span<const uint8_t> rec) {
  const InfoRecord r = RecordOf<InfoRecord>(rec);
  const std::string cat = CategoryText(r.wCategory);
  obj["wCategory"] = cat.empty() ? Json::Value(r.wCategory) : Json::Value(cat);
  const std::string idx = IndexName(r.wCategory, r.nIndex);
  obj["nIndex"] = idx.empty() ? Json::Value(r.nIndex) : Json::Value(idx);
  obj["bRespond"] = r.bRespond;
  obj["nDataSize"] = r.nDataSize;
  if (r.nDataSize > 0) {
    const size_t room = rec.size() - kInfoDataOffset;
    obj["vData"] = InfoDataToJson(r.wCategory, r.nIndex,
                                  rec.subspan(kInfoDataOffset, std::min<size_t>(r.nDataSize, room)));
  }
}

void AddOpen(Json::Value& o, const OpenRecord& r) {
  o["hWnd"] = r.hWnd;
  o["LogCtx"] = LogContextToJson(r.LogCtx);
  o["bEnable"] = r.bEnable;
  o["hCtx"] = r.hCtx;
}

void AddClose(Json::Value& o, const CloseRecord& r) {
  o["hCtx"] = r.hCtx;
  o["bRet"] = r.bRet;
}

// The packet is there only when the record reaches its end.
void AddPacket(Json::Value& o, const PacketRecord& r, bool withPacket) {
  o["hCtx"] = r.hCtx;
  o["wSerial"] = r.wSerial;
  o["dwPktData"] = r.dwPktData;
  o["dwPktMode"] = r.dwPktMode;
  o["nDataSize"] = r.nDataSize;
  if (withPacket) o["vData"] = PacketToJson(r.vData, r.dwPktData);
}

void AddPackets(Json::Value& o, const PacketsRecord& r) {
  o["hCtx"] = r.hCtx;
  o["cMaxPkts"] = r.cMaxPkts;
  o["dwPktData"] = r.dwPktData;
  o["dwPktMode"] = r.dwPktMode;
  o["cPkts"] = r.cPkts;
  o["nDataSize"] = r.nDataSize;
}

void AddEnable(Json::Value& o, const EnableRecord& r) {
  o["hCtx"] = r.hCtx;
  o["bEnable"] = r.bEnable;
  o["bRet"] = r.bRet;
}

void AddOverlap(Json::Value& o, const OverlapRecord& r) {
  o["hCtx"] = r.hCtx;
  o["bToTop"] = r.bToTop;
  o["bRet"] = r.bRet;
}

// The context is there only when the record reaches its end.
void AddGetSet(Json::Value& o, const GetSetRecord& r, bool withContext) {
  o["hCtx"] = r.hCtx;
  o["bRet"] = r.bRet;
  o["nDataSize"] = r.nDataSize;
  if (withContext) o["LogCtx"] = LogContextToJson(r.LogCtx);
}

void AddQueueSizeGet(Json::Value& o, const QueueSizeGetRecord& r) {
  o["hCtx"] = r.hCtx;
  o["dwRet"] = r.dwRet;
}

void AddQueueSizeSet(Json::Value& o, const QueueSizeSetRecord& r) {
  o["hCtx"] = r.hCtx;
  o["nSize"] = r.nSize;
  o["bRet"] = r.bRet;
}

void AddQueuePacketsEx(Json::Value& o, const QueuePacketsExRecord& r) {
  o["hCtx"] = r.hCtx;
  o["nOldNumber"] = r.nOldNumber;
  o["nNewNumber"] = r.nNewNumber;
  o["bRet"] = r.bRet;
}

void AddData(Json::Value& o, const DataRecord& r) {
  o["hCtx"] = r.hCtx;
  o["wBegin"] = r.wBegin;
  o["wEnd"] = r.wEnd;
  o["cMaxPkts"] = r.cMaxPkts;
  o["dwPktData"] = r.dwPktData;
  o["dwPktMode"] = r.dwPktMode;
  o["cPkts"] = r.cPkts;
  o["nDataSize"] = r.nDataSize;
}

// The fields of a served request's record after its header.
void AddRecordFields(Json::Value& o, uint32_t code, std::span<const uint8_t> rec) {
  switch (code) {
    case REQ_WTInfoA:
    case REQ_WTInfoW: AddInfo(o, rec); break;
    case REQ_WTOpenW: AddOpen(o, RecordOf<OpenRecord>(rec)); break;
    case REQ_WTClose: AddClose(o, RecordOf<CloseRecord>(rec)); break;
    case REQ_WTPacket: AddPacket(o, RecordOf<PacketRecord>(rec), rec.size() >= sizeof(PacketRecord)); break;
    case REQ_WTPacketsGet:
    case REQ_WTPacketsPeek: AddPackets(o, RecordOf<PacketsRecord>(rec)); break;
    case REQ_WTEnable: AddEnable(o, RecordOf<EnableRecord>(rec)); break;
    case REQ_WTOverlap: AddOverlap(o, RecordOf<OverlapRecord>(rec)); break;
    case REQ_WTGetW:
    case REQ_WTSetW: AddGetSet(o, RecordOf<GetSetRecord>(rec), rec.size() >= sizeof(GetSetRecord)); break;
    case REQ_WTQueueSizeGet: AddQueueSizeGet(o, RecordOf<QueueSizeGetRecord>(rec)); break;
    case REQ_WTQueueSizeSet: AddQueueSizeSet(o, RecordOf<QueueSizeSetRecord>(rec)); break;
    case REQ_WTQueuePacketsEx: AddQueuePacketsEx(o, RecordOf<QueuePacketsExRecord>(rec)); break;
    case REQ_WTDataGet:
    case REQ_WTDataPeek: AddData(o, RecordOf<DataRecord>(rec)); break;
    default: break;  // unserved codes: ReqType and PID only
  }
}

}  // namespace

Json::Value LogContextToJson(const LOGCONTEXTW_wire& c) {
  Json::Value o(Json::objectValue);
  std::span<const uint8_t> name(reinterpret_cast<const uint8_t*>(c.lcName), sizeof c.lcName);
  o["Name"] = WideText(name);
  o["uOptions"] = c.lcOptions;
  o["uStatus"] = c.lcStatus;
  o["uLocks"] = c.lcLocks;
  o["uMsgBase"] = c.lcMsgBase;
  o["uDevice"] = c.lcDevice;
  o["uPktRate"] = c.lcPktRate;
  o["uPktData"] = c.lcPktData;
  o["uPktMode"] = c.lcPktMode;
  o["uMoveMask"] = c.lcMoveMask;
  o["uBtnDnMask"] = c.lcBtnDnMask;
  o["uBtnUpMask"] = c.lcBtnUpMask;
  o["nInOrgX"] = c.lcInOrgX;
  o["nInOrgY"] = c.lcInOrgY;
  o["nInOrgZ"] = c.lcInOrgZ;
  o["nInExtX"] = c.lcInExtX;
  o["nInExtY"] = c.lcInExtY;
  o["nInExtZ"] = c.lcInExtZ;
  o["nOutOrgX"] = c.lcOutOrgX;
  o["nOutOrgY"] = c.lcOutOrgY;
  o["nOutOrgZ"] = c.lcOutOrgZ;
  o["nOutExtX"] = c.lcOutExtX;
  o["nOutExtY"] = c.lcOutExtY;
  o["nOutExtZ"] = c.lcOutExtZ;
  o["uSensX"] = c.lcSensX;
  o["uSensY"] = c.lcSensY;
  o["uSensZ"] = c.lcSensZ;
  o["bSysMode"] = c.lcSysMode;
  o["nSysOrgX"] = c.lcSysOrgX;
  o["nSysOrgY"] = c.lcSysOrgY;
  o["nSysExtX"] = c.lcSysExtX;
  o["nSysExtY"] = c.lcSysExtY;
  o["uSysSensX"] = c.lcSysSensX;
  o["uSysSensY"] = c.lcSysSensY;
  return o;
}

Json::Value PacketToJson(const WintabPacket& p, uint32_t pktData) {
  Json::Value o(Json::objectValue);
  if (pktData & 0x1) o["pkContext"] = p.pkContext;
  if (pktData & 0x2) o["pkStatus"] = p.pkStatus;
  if (pktData & 0x4) o["pkTime"] = p.pkTime;
  if (pktData & 0x8) o["pkChanged"] = p.pkChanged;
  if (pktData & 0x10) o["pkSerialNumber"] = p.pkSerialNumber;
  if (pktData & 0x20) o["pkCursor"] = p.pkCursor;
  if (pktData & 0x40) o["pkButtons"] = p.pkButtons;
  if (pktData & 0x80) o["pkX"] = p.pkX;
  if (pktData & 0x100) o["pkY"] = p.pkY;
  if (pktData & 0x200) o["pkZ"] = p.pkZ;
  if (pktData & 0x400) o["pkNormalPressure"] = p.pkNormalPressure;
  if (pktData & 0x800) o["pkTangentPressure"] = p.pkTangentPressure;
  if (pktData & 0x1000) {
    Json::Value& orient = o["pkOrientation"];
    orient["orAzimuth"] = p.orAzimuth;
    orient["orAltitude"] = p.orAltitude;
    orient["orTwist"] = p.orTwist;
  }
  if (pktData & 0x2000) {
    Json::Value& rot = o["pkRotation"];
    rot["roPitch"] = p.roPitch;
    rot["roRoll"] = p.roRoll;
    rot["roYaw"] = p.roYaw;
  }
  return o;
}

Json::Value InfoDataToJson(uint32_t category, uint32_t index, std::span<const uint8_t> data) {
  const uint32_t base = BaseCategory(category);
  const std::string name = IndexName(category, index);
  Json::Value item;
  if (base == WTI_INTERFACE) {
    item = InterfaceItem(index, data);
  } else if (base == WTI_DEFCONTEXT || base == WTI_DEFSYSCTX || base == WTI_DDCTXS || base == WTI_DSCTXS) {
    if (data.size() < sizeof(LOGCONTEXTW_wire)) return Json::Value();
    return LogContextToJson(LoadRecord<LOGCONTEXTW_wire>(data.data()));
  } else if (base == WTI_DEVICES) {
    item = DeviceItem(index, data);
  } else if (base == WTI_CURSORS) {
    item = CursorItem(index, data);
  }
  if (item.isNull() || name.empty()) return Json::Value();
  Json::Value obj(Json::objectValue);
  obj[name] = item;
  return obj;
}

Json::Value RequestToJson(std::span<const uint8_t> rec) {
  const ReqHeader header = RecordOf<ReqHeader>(rec);
  Json::Value o(Json::objectValue);
  o["ReqType"] = RequestName(header.ReqType);
  o["PID"] = header.PID;
  if (rec.size() >= MinRecordSize(header.ReqType)) AddRecordFields(o, header.ReqType, rec);
  return o;
}

}  // namespace penhost::wintab
