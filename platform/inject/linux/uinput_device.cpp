#include "platform/inject/linux/uinput_device.h"

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::uinput {
namespace {

constexpr const char* kUinputPath = "/dev/uinput";
constexpr uint16_t kBusVirtual = BUS_VIRTUAL;
constexpr uint16_t kSuiteVendor = 0x00FF;
constexpr uint16_t kSuiteProduct = 0xBACC;

}  // namespace

UinputDevice::~UinputDevice() { Destroy(); }

bool UinputDevice::Create(const std::string& name, const std::function<bool(int)>& setup) {
  Destroy();
  const int fd = ::open(kUinputPath, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  uinput_setup us{};
  us.id.bustype = kBusVirtual;
  us.id.vendor = kSuiteVendor;
  us.id.product = kSuiteProduct;
  std::strncpy(us.name, name.c_str(), UINPUT_MAX_NAME_SIZE - 1);
  if (!setup(fd) || ::ioctl(fd, UI_DEV_SETUP, &us) < 0 || ::ioctl(fd, UI_DEV_CREATE) < 0) {
    ::close(fd);
    return false;
  }
  m_Fd = fd;
  return true;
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

bool UinputDevice::EnableKey(int fd, int code) {
  return ::ioctl(fd, UI_SET_EVBIT, EV_KEY) >= 0 && ::ioctl(fd, UI_SET_KEYBIT, code) >= 0;
}

bool UinputDevice::EnableRel(int fd, int code) {
  return ::ioctl(fd, UI_SET_EVBIT, EV_REL) >= 0 && ::ioctl(fd, UI_SET_RELBIT, code) >= 0;
}

bool UinputDevice::EnableAbs(int fd, int code, int min, int max) {
  if (::ioctl(fd, UI_SET_EVBIT, EV_ABS) < 0 || ::ioctl(fd, UI_SET_ABSBIT, code) < 0) return false;
  uinput_abs_setup abs{};
  abs.code = static_cast<uint16_t>(code);
  abs.absinfo.minimum = min;
  abs.absinfo.maximum = max;
  return ::ioctl(fd, UI_ABS_SETUP, &abs) >= 0;
}

bool UinputDevice::EnableProp(int fd, int prop) { return ::ioctl(fd, UI_SET_PROPBIT, prop) >= 0; }

}  // namespace platform::uinput
