#include "penpanel/base/name_obj.h"

#include "platform/ipc/name_claim.h"
#include "platform/ipc/named_mutex.h"

namespace penpanel {

ZNameObj::ZNameObj() = default;

ZNameObj::~ZNameObj() { Release(); }

bool ZNameObj::Claim(const QString& name) {
  Release();
  if (name.isEmpty()) return false;
  int error = 0;
  m_Claim = platform::NameClaim::Claim(name.toStdString(), error);
  if (!m_Claim) return false;
  m_Name = name;
  return true;
}

void ZNameObj::Release() {
  m_Claim.reset();
  m_Name.clear();
}

bool ZNameObj::IsNameUsed(const QString& name) {
  if (name.isEmpty()) return false;
  platform::NamedMutex probeLock((QString(kNameObjProbeKeyPrefix) + name).toStdString());
  if (!probeLock.Lock(-1)) return false;
  return platform::NameClaim::IsClaimed(name.toStdString());
}

}  // namespace penpanel
