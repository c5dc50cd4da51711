#include "penpanel/base/lock_obj.h"

#include "platform/core/clock.h"
#include "platform/ipc/named_mutex.h"

#include <QUuid>

#include <cerrno>

namespace penpanel {

ZLockObj::ZLockObj() = default;

ZLockObj::~ZLockObj() { Unlock(); }

bool ZLockObj::Open(QString& name, bool tryLock) {
  if (name.isEmpty()) name = QUuid::createUuid().toString();
  {
    std::lock_guard lock(m_Guard);
    m_Named = std::make_unique<platform::NamedMutex>((QString(kLockObjKeyPrefix) + name).toStdString());
    m_Owner = {};
    m_Count = 0;
  }
  return tryLock ? Lock(kLockObjTryLockMs) : true;
}

bool ZLockObj::IsOpen() const {
  std::lock_guard lock(m_Guard);
  return m_Named != nullptr;
}

bool ZLockObj::TryTake() {
  std::lock_guard lock(m_Guard);
  const auto me = std::this_thread::get_id();
  if (m_Count > 0 && m_Owner == me) {
    ++m_Count;
    return true;
  }
  if (m_Count > 0 || !m_Named || !m_Named->TryLock()) return false;
  m_Owner = me;
  m_Count = 1;
  return true;
}

bool ZLockObj::Lock(int timeoutMs) {
  if (!IsOpen()) return false;
  platform::IClock& clock = platform::Clock();
  const uint64_t start = clock.TickMs();
  for (;;) {
    if (TryTake()) return true;
    clock.SleepMs(kLockObjRetrySleepMs);
    if (timeoutMs >= 0 && clock.TickMs() - start >= static_cast<uint64_t>(timeoutMs)) return false;
  }
}

void ZLockObj::Unlock() {
  std::lock_guard lock(m_Guard);
  if (!m_Named || m_Count <= 0 || m_Owner != std::this_thread::get_id()) return;
  if (--m_Count <= 0) {
    m_Count = 0;
    m_Owner = {};
    m_Named->Unlock();
  }
}

bool ZLockObj::IsLocked() const {
  std::lock_guard lock(m_Guard);
  return m_Count > 0;
}

bool ZLockObj::Exists(const QString& name) {
  if (name.isEmpty()) return false;
  platform::NamedMutex probe((QString(kLockObjKeyPrefix) + name).toStdString());
  if (probe.TryLock()) {
    probe.Unlock();
    return false;
  }
  return probe.LastError() == EWOULDBLOCK;
}

}  // namespace penpanel
