#include "penhost/settings/ekey_file_lock.h"

#include "penhost/settings/ekey_cfg.h"
#include "platform/ipc/named_mutex.h"

namespace penhost::settings {

bool WithEKeyFileLock(const std::function<void()>& write, int timeoutMs) {
  platform::NamedMutex lock(kEKeyCfgLockName);
  if (!lock.Lock(timeoutMs)) return false;
  write();
  lock.Unlock();
  return true;
}

}  // namespace penhost::settings
