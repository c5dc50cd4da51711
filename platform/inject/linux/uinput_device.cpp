#include "platform/inject/linux/uinput_device.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/tablet_input.h"

namespace platform::uinput {
namespace {

constexpr uint16_t kBusVirtual = BUS_VIRTUAL;
constexpr uint16_t kSuiteVendor = 0x00FF;
constexpr uint16_t kSuiteProduct = 0xBACC;

Result<void> Ioctl(int fd, unsigned long request, long arg, const char* what) {
  if (::ioctl(fd, request, arg) < 0) return LastSysError(what);
  return {};
}

}  // namespace

UinputDevice::~UinputDevice() { Destroy(); }

Result<void> UinputDevice::Create(const std::string& name, const std::function<Result<void>(int)>& setup) {
  Destroy();
  const std::string path = UinputPath().string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LastSysError("open " + path);
  uinput_setup us{};
  us.id.bustype = kBusVirtual;
  us.id.vendor = kSuiteVendor;
  us.id.product = kSuiteProduct;
  std::strncpy(us.name, name.c_str(), UINPUT_MAX_NAME_SIZE - 1);
  Result<void> done = setup(fd);
  if (done && ::ioctl(fd, UI_DEV_SETUP, &us) < 0) done = LastSysError("UI_DEV_SETUP " + name);
  if (done && ::ioctl(fd, UI_DEV_CREATE) < 0) done = LastSysError("UI_DEV_CREATE " + name);
  if (!done) {
    ::close(fd);
    return done;
  }
  m_Fd = fd;
  return {};
}

void UinputDevice::Destroy() {
  if (m_Fd < 0) return;
  ::ioctl(m_Fd, UI_DEV_DESTROY);
  ::close(m_Fd);
  m_Fd = -1;
}

bool UinputDevice::Write(const Event* events, size_t count) {
  if (m_Fd < 0 || count > kMaxEventsPerInput) return false;
  input_event raw[kMaxEventsPerInput];
  for (size_t i = 0; i < count; ++i) {
    raw[i] = input_event{};
    raw[i].type = events[i].type;
    raw[i].code = events[i].code;
    raw[i].value = events[i].value;
  }
  const size_t bytes = count * sizeof(input_event);
  ssize_t n;
  do {
    n = ::write(m_Fd, raw, bytes);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(bytes);
}

Result<void> UinputDevice::EnableKey(int fd, int code) {
  if (auto r = Ioctl(fd, UI_SET_EVBIT, EV_KEY, "UI_SET_EVBIT EV_KEY"); !r) return r;
  return Ioctl(fd, UI_SET_KEYBIT, code, "UI_SET_KEYBIT");
}

Result<void> UinputDevice::EnableRel(int fd, int code) {
  if (auto r = Ioctl(fd, UI_SET_EVBIT, EV_REL, "UI_SET_EVBIT EV_REL"); !r) return r;
  return Ioctl(fd, UI_SET_RELBIT, code, "UI_SET_RELBIT");
}

Result<void> UinputDevice::EnableAbs(int fd, const AbsAxis& axis) {
  if (auto r = Ioctl(fd, UI_SET_EVBIT, EV_ABS, "UI_SET_EVBIT EV_ABS"); !r) return r;
  if (auto r = Ioctl(fd, UI_SET_ABSBIT, axis.code, "UI_SET_ABSBIT"); !r) return r;
  uinput_abs_setup abs{};
  abs.code = axis.code;
  abs.absinfo.minimum = axis.minimum;
  abs.absinfo.maximum = axis.maximum;
  abs.absinfo.resolution = axis.resolution;
  if (::ioctl(fd, UI_ABS_SETUP, &abs) < 0) return LastSysError("UI_ABS_SETUP");
  return {};
}

Result<void> UinputDevice::EnableProp(int fd, int prop) { return Ioctl(fd, UI_SET_PROPBIT, prop, "UI_SET_PROPBIT"); }

Result<void> UinputDevice::EnablePen(int fd, const PenDescription& pen) {
  for (uint16_t key : pen.keys)
    if (auto r = EnableKey(fd, key); !r) return r;
  for (const AbsAxis& axis : pen.axes)
    if (auto r = EnableAbs(fd, axis); !r) return r;
  return EnableProp(fd, pen.property);
}

}  // namespace platform::uinput
