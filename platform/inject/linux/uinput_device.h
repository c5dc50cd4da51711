#pragma once
// One uinput device: created on the uinput node (UinputPath of
// platform/system/tablet_input.h) with its capabilities, fed whole event groups. Not thread-safe; its owner serialises writes.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/result.h"
#include "platform/inject/linux/uinput_events.h"

namespace platform::uinput {

class UinputDevice {
 public:
  UinputDevice() = default;
  ~UinputDevice();
  UinputDevice(const UinputDevice&) = delete;
  UinputDevice& operator=(const UinputDevice&) = delete;

  // `setup` enables the event types and codes on the open descriptor (and
  // sets absolute axes); fails with the call that went wrong.
  Result<void> Create(const std::string& name, const std::function<Result<void>(int fd)>& setup);
  bool IsCreated() const { return m_Fd >= 0; }
  void Destroy();
  bool Write(const Event* events, size_t count);

  // Helpers for `setup`.
  static Result<void> EnableKey(int fd, int code);
  static Result<void> EnableRel(int fd, int code);
  static Result<void> EnableAbs(int fd, const AbsAxis& axis);
  static Result<void> EnableProp(int fd, int prop);
  // Every key, axis and the property of a pen description.
  static Result<void> EnablePen(int fd, const PenDescription& pen);

 private:
  int m_Fd = -1;
};

}  // namespace platform::uinput
