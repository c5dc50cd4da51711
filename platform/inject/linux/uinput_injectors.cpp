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

Result<void> SetupKeyboard(int fd) {
  for (int vk = 1; vk < 256; ++vk) {
    const uint16_t code = VkToLinuxKey(static_cast<uint16_t>(vk));
    if (code == 0) continue;
    if (auto r = UinputDevice::EnableKey(fd, code); !r) return r;
  }
  return {};
}

Result<void> SetupMouse(int fd) {
  for (int button : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE})
    if (auto r = UinputDevice::EnableKey(fd, button); !r) return r;
  for (int axis : {REL_X, REL_Y, REL_WHEEL, REL_HWHEEL, REL_WHEEL_HI_RES, REL_HWHEEL_HI_RES})
    if (auto r = UinputDevice::EnableRel(fd, axis); !r) return r;
  return {};
}

Result<void> SetupAbsPointer(int fd) {
  for (int button : {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE})
    if (auto r = UinputDevice::EnableKey(fd, button); !r) return r;
  for (int axis : {ABS_X, ABS_Y})
    if (auto r = UinputDevice::EnableAbs(fd, {static_cast<uint16_t>(axis), 0, kAbsoluteMax, 0}); !r) return r;
  return UinputDevice::EnableProp(fd, INPUT_PROP_POINTER);
}

// The virtual desktop in pixels and its physical size, from the primary
// monitor's dots per inch.
struct DesktopSize {
  int32_t width = 0;
  int32_t height = 0;
  double widthMm = 0;
  double heightMm = 0;
};

DesktopSize MeasureDesktop(IDisplays& displays) {
  int32_t right = 0, bottom = 0, left = 0, top = 0;
  int dpi = 0;
  for (const MonitorDevice& m : displays.EnumMonitors()) {
    left = std::min(left, m.monitorRect.left);
    top = std::min(top, m.monitorRect.top);
    right = std::max(right, m.monitorRect.right);
    bottom = std::max(bottom, m.monitorRect.bottom);
    if (m.primary || dpi == 0) dpi = displays.GetMonitorDpi(m.handle);
  }
  DesktopSize size{right - left, bottom - top};
  size.widthMm = uinput::PixelsToMm(size.width, dpi);
  size.heightMm = uinput::PixelsToMm(size.height, dpi);
  return size;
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
  bool Ready(UinputDevice& dev, const char* name, Result<void> (*setup)(int)) {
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

// The digitizer's reports are already mapped onto the desktop: a direct pen.
class UinputDigitizer final : public IVirtualDigitizer {
 public:
  explicit UinputDigitizer(std::unique_ptr<IDisplays> displays) : m_Displays(std::move(displays)) {}

  bool Open() override {
    std::lock_guard lock(m_Lock);
    if (!m_Pen.IsCreated()) {
      const DesktopSize size = MeasureDesktop(*m_Displays);
      const uinput::PenDescription pen =
          uinput::DescribePen(uinput::PenKind::Direct, uinput::kVmPositionMax, uinput::kVmPositionMax,
                              size.widthMm, size.heightMm, uinput::kVmPressureMax);
      (void)m_Pen.Create("pensuite virtual digitizer", [&pen](int fd) { return UinputDevice::EnablePen(fd, pen); });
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
  std::unique_ptr<IDisplays> m_Displays;
  mutable std::mutex m_Lock;  // guards the device
  UinputDevice m_Pen;
};

class UinputPointerInjector final : public IPointerInjector {
 public:
  explicit UinputPointerInjector(std::unique_ptr<IDisplays> displays) : m_Displays(std::move(displays)) {}

  // Pixels over the whole desktop, which the desktop maps like a tablet's area.
  bool Init() override {
    std::lock_guard lock(m_Lock);
    if (m_Pen.IsCreated()) return true;
    const DesktopSize size = MeasureDesktop(*m_Displays);
    if (size.width <= 0 || size.height <= 0) return false;
    const uinput::PenDescription pen = uinput::DescribePen(uinput::PenKind::Pointer, size.width - 1, size.height - 1,
                                                           size.widthMm, size.heightMm, uinput::kPointerPressureMax);
    return m_Pen.Create("pensuite pen pointer", [&pen](int fd) { return UinputDevice::EnablePen(fd, pen); }).ok();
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
std::unique_ptr<IVirtualDigitizer> CreateUinputDigitizer(std::unique_ptr<IDisplays> displays) {
  return std::make_unique<UinputDigitizer>(std::move(displays));
}
std::unique_ptr<IPointerInjector> CreateUinputPointerInjector(std::unique_ptr<IDisplays> displays) {
  return std::make_unique<UinputPointerInjector>(std::move(displays));
}

}  // namespace platform
