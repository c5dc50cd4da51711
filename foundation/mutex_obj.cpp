#include "foundation/mutex_obj.h"

#include "platform/ipc/named_mutex.h"

namespace foundation {

ZMutexObj::ZMutexObj() = default;

ZMutexObj::~ZMutexObj() = default;

bool ZMutexObj::Create(const std::string& name, bool /*initialOwner*/) {
  Release();
  auto mutex = std::make_unique<platform::NamedMutex>(name);
  if (!mutex->TryLock()) return false;
  m_Mutex = std::move(mutex);
  return true;
}

void ZMutexObj::Release() { m_Mutex.reset(); }

}  // namespace foundation
