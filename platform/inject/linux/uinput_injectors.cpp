#include <linux/input-event-codes.h>
#include <linux/input.h>

#include <algorithm>
#include <bitset>
#include <mutex>

#include "platform/display/displays.h"
#include "platform/inject/linux/linux_inject.h"
#include "platform/inject/linux/uinput_device.h"
#include "platform/inject/vk_codes.h"

namespace platform {
namespace {

using uinput::Event;
using uinput::UinputDevice;

bool SetupKeyboard(int fd) {
  for (int vk = 1; vk < 256; ++vk) {
    const uint16_t code = VkToLinuxKey(static_cast<uint16_t>(vk));
    if (code != 0 && !UinputDevice::EnableKey(fd, code)) return false;
  }
  return true;
}

bool SetupMouse(int fd) {
  return UinputDevice::EnableKey(fd, BTN_LEFT) && UinputDevice::EnableKey(fd, BTN_RIGHT) &&
         UinputDevice::EnableKey(fd, BTN_MIDDLE) && UinputDevice::EnableRel(fd, REL_X) &&
         UinputDevice::EnableRel(fd, REL_Y) && UinputDevice::EnableRel(fd, REL_WHEEL) &&
         UinputDevice::EnableRel(fd, REL_HWHEEL) && UinputDevice::EnableRel(fd, REL_WHEEL_HI_RES) &&
         UinputDevice::EnableRel(fd, REL_HWHEEL_HI_RES);
}

bool SetupAbsPointer(int fd) {
  return UinputDevice::EnableKey(fd, BTN_LEFT) && UinputDevice::EnableKey(fd, BTN_RIGHT) &&
         UinputDevice::EnableKey(fd, BTN_MIDDLE) && UinputDevice::EnableAbs(fd, ABS_X, 0, kAbsoluteMax) &&
         UinputDevice::EnableAbs(fd, ABS_Y, 0, kAbsoluteMax) && UinputDevice::EnableProp(fd, INPUT_PROP_POINTER);
}

bool SetupPen(int fd, int maxX, int maxY, int maxPressure) {
  return UinputDevice::EnableKey(fd, BTN_TOOL_PEN) && UinputDevice::EnableKey(fd, BTN_TOOL_RUBBER) &&
         UinputDevice::EnableKey(fd, BTN_TOUCH) && UinputDevice::EnableAbs(fd, ABS_X, 0, maxX) &&
         UinputDevice::EnableAbs(fd, ABS_Y, 0, maxY) &&
         UinputDevice::EnableAbs(fd, ABS_PRESSURE, 0, maxPressure) &&
         UinputDevice::EnableAbs(fd, ABS_TILT_X, -uinput::kTiltMax, uinput::kTiltMax) &&
         UinputDevice::EnableAbs(fd, ABS_TILT_Y, -uinput::kTiltMax, uinput::kTiltMax) &&
         UinputDevice::EnableProp(fd, INPUT_PROP_DIRECT);
}

class UinputInputInjector final : public IInputInjector {
 public:
  unsigned SendInput(std::span<const Input> batch) override {
    std::lock_guard lock(m_Lock);
    unsigned sent = 0;
    Event ev[uinput::kMaxEventsPerInput];
    for (const Input& in : batch) {
      if (in.type == InputType::Keyboard) {
        const size_t n = uinput::EncodeKey(in.ki, ev);
        if (n == 0 || !Ready(m_Keyboard, "pensuite keyboard", SetupKeyboard)) continue;
        if (m_Keyboard.Write(ev, n)) ++sent;
        if (in.ki.vk < 256) m_Keys[in.ki.vk] = (in.ki.flags & KEYEVENTF_KEYUP) == 0;
      } else {
        uinput::MouseTarget target;
        const size_t n = uinput::EncodeMouse(in.mi, ev, target);
        if (n == 0) continue;
        UinputDevice& dev = target == uinput::MouseTarget::Absolute ? m_Pointer : m_Mouse;
        const bool ok = target == uinput::MouseTarget::Absolute
                            ? Ready(dev, "pensuite pointer", SetupAbsPointer)
                            : Ready(dev, "pensuite mouse", SetupMouse);
        if (ok && dev.Write(ev, n)) ++sent;
      }
    }
    return sent;
  }
  uint16_t VkToScan(uint16_t vk) override { return VkToScan1(vk); }
  uint64_t MessageExtraInfo() override { return 0; }
  bool GetCursorPos(int32_t&, int32_t&) override { return false; }
  bool SetCursorPos(int32_t, int32_t) override { return false; }
  bool IsKeyDown(uint16_t vk) override {
    std::lock_guard lock(m_Lock);
    return vk < 256 && m_Keys[vk];
  }
  bool ButtonsSwapped() override { return false; }

 private:
  // A device is made once; a failed attempt is not repeated for every input.
  bool Ready(UinputDevice& dev, const char* name, bool (*setup)(int)) {
    if (dev.IsCreated()) return true;
    if (m_Failed) return false;
    if (!dev.Create(name, setup)) m_Failed = true;
    return dev.IsCreated();
  }

  std::mutex m_Lock;  // guards the devices and the key state
  UinputDevice m_Keyboard;
  UinputDevice m_Mouse;
  UinputDevice m_Pointer;
  std::bitset<256> m_Keys;
  bool m_Failed = false;
};

class UinputDigitizer final : public IVirtualDigitizer {
 public:
  bool Open() override {
    std::lock_guard lock(m_Lock);
    if (!m_Pen.IsCreated()) {
      m_Pen.Create("pensuite virtual digitizer", [](int fd) {
        return SetupPen(fd, uinput::kVmPositionMax, uinput::kVmPositionMax, uinput::kVmPressureMax);
      });
    }
    return m_Pen.IsCreated();
  }
  bool IsOpen() const override {
    std::lock_guard lock(m_Lock);
    return m_Pen.IsCreated();
  }
  void Close() override {
    std::lock_guard lock(m_Lock);
    m_Pen.Destroy();
  }
  // uinput writes do not block, so the time-out never comes into play.
  WriteResult Write(const VmReport& report, uint32_t /*timeoutMs*/) override {
    std::lock_guard lock(m_Lock);
    if (!m_Pen.IsCreated()) return WriteResult::Failed;
    Event ev[uinput::kMaxEventsPerInput];
    const size_t n = uinput::EncodeVmReport(report, ev);
    return n != 0 && m_Pen.Write(ev, n) ? WriteResult::Ok : WriteResult::Failed;
  }

 private:
  mutable std::mutex m_Lock;  // guards the device
  UinputDevice m_Pen;
};

class UinputPointerInjector final : public IPointerInjector {
 public:
  explicit UinputPointerInjector(std::unique_ptr<IDisplays> displays) : m_Displays(std::move(displays)) {}

  bool Init() override {
    std::lock_guard lock(m_Lock);
    if (m_Pen.IsCreated()) return true;
    int32_t right = 0, bottom = 0, left = 0, top = 0;
    for (const MonitorDevice& m : m_Displays->EnumMonitors()) {
      left = std::min(left, m.monitorRect.left);
      top = std::min(top, m.monitorRect.top);
      right = std::max(right, m.monitorRect.right);
      bottom = std::max(bottom, m.monitorRect.bottom);
    }
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return false;
    return m_Pen.Create("pensuite pen pointer", [w, h](int fd) {
      return SetupPen(fd, w - 1, h - 1, uinput::kPointerPressureMax);
    });
  }
  void Inject(const PenPointerRecord& record) override {
    std::lock_guard lock(m_Lock);
    Event ev[uinput::kMaxEventsPerInput];
    const size_t n = uinput::EncodePointer(record, ev);
    if (n != 0) m_Pen.Write(ev, n);
  }

 private:
  std::unique_ptr<IDisplays> m_Displays;
  std::mutex m_Lock;  // guards the device
  UinputDevice m_Pen;
};

}  // namespace

std::unique_ptr<IInputInjector> CreateUinputInputInjector() { return std::make_unique<UinputInputInjector>(); }
std::unique_ptr<IVirtualDigitizer> CreateUinputDigitizer() { return std::make_unique<UinputDigitizer>(); }
std::unique_ptr<IPointerInjector> CreateUinputPointerInjector(std::unique_ptr<IDisplays> displays) {
  return std::make_unique<UinputPointerInjector>(std::move(displays));
}

}  // namespace platform
