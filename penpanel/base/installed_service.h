#pragma once
// A process-wide service reached through an accessor: the owner (the
// application's services, or a scoped helper in a program or test that runs
// without them) installs the object and uninstalls it before it goes. The
// accessor never builds one; used while none is installed, it aborts with a
// message naming the service.

#include <atomic>
#include <utility>

namespace penpanel {

[[noreturn]] void AbortUninstalledService(const char* service);

template <class T>
class ServiceSlot {
 public:
  explicit constexpr ServiceSlot(const char* service) : m_Service(service) {}
  ServiceSlot(const ServiceSlot&) = delete;
  ServiceSlot& operator=(const ServiceSlot&) = delete;

  void Install(T* object) { m_Object.store(object); }
  T* Find() const { return m_Object.load(); }
  T& Get() const {
    T* object = m_Object.load();
    if (!object) AbortUninstalledService(m_Service);
    return *object;
  }

 private:
  const char* m_Service;
  std::atomic<T*> m_Object{nullptr};
};

// An object installed for this helper's lifetime, for a program or test that
// uses the service without the application's services.
template <class T, void (*Install)(T*)>
class ScopedService {
 public:
  template <class... Args>
  explicit ScopedService(Args&&... args) : m_Object(std::forward<Args>(args)...) {
    Install(&m_Object);
  }
  ~ScopedService() { Install(nullptr); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

  T& Get() { return m_Object; }

 private:
  T m_Object;
};

}  // namespace penpanel
