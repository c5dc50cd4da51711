#pragma once
// ZMutexObj: a single-instance mutex held by this process (Penhost's is
// "PelkarPenhostApp"). It exists exactly while a live process holds it, so
// it is taken at creation whatever `initialOwner` says, and a crashed holder
// never blocks the next instance.

#include <memory>
#include <string>

namespace platform {
class NamedMutex;
}

namespace foundation {

class ZMutexObj {
 public:
  ZMutexObj();
  ~ZMutexObj();  // releases
  ZMutexObj(const ZMutexObj&) = delete;
  ZMutexObj& operator=(const ZMutexObj&) = delete;

  // Releases a held mutex first. False when another holder has the name or
  // it cannot be created; true when this object now holds it.
  bool Create(const std::string& name, bool initialOwner);
  void Release();

 private:
  std::unique_ptr<platform::NamedMutex> m_Mutex;
};

}  // namespace foundation
