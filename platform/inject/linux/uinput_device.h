#pragma once
// One uinput device: created on /dev/uinput with its capabilities, fed
// whole event groups. Not thread-safe; its owner serialises writes.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/inject/linux/uinput_events.h"

namespace platform::uinput {

class UinputDevice {
 public:
  UinputDevice() = default;
  ~UinputDevice();
  UinputDevice(const UinputDevice&) = delete;
  UinputDevice& operator=(const UinputDevice&) = delete;

  // `setup` enables the event types and codes on the open descriptor (and
  // sets absolute axes); false when /dev/uinput cannot be used.
  bool Create(const std::string& name, const std::function<bool(int fd)>& setup);
  bool IsCreated() const { return m_Fd >= 0; }
  void Destroy();
  bool Write(const Event* events, size_t count);

  // Helpers for `setup`.
  static bool EnableKey(int fd, int code);
  static bool EnableRel(int fd, int code);
  static bool EnableAbs(int fd, int code, int min, int max);
  static bool EnableProp(int fd, int prop);

 private:
  int m_Fd = -1;
};

}  // namespace platform::uinput
