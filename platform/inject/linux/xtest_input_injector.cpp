// Keyboard and mouse through the XTEST extension of the X display: keys by
// their keysym, absolute moves onto the root window (the whole virtual
// desktop), wheels as buttons 4-7 with the amounts summed to whole notches.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <mutex>

#include "platform/inject/linux/linux_inject.h"
#include "platform/inject/vk_codes.h"
#include "platform/inject/vk_keysyms.h"

namespace platform {
namespace {

constexpr unsigned kButtonLeft = 1, kButtonMiddle = 2, kButtonRight = 3;
constexpr unsigned kWheelUp = 4, kWheelDown = 5, kWheelLeft = 6, kWheelRight = 7;

// Shift, Ctrl and Alt without a side are down while either side's key is.
struct SidedKey {
  uint16_t vk, left, right;
};
constexpr SidedKey kSidedKeys[] = {
    {VK_SHIFT, VK_LSHIFT, VK_RSHIFT}, {VK_CONTROL, VK_LCONTROL, VK_RCONTROL}, {VK_MENU, VK_LMENU, VK_RMENU}};

class XTestInputInjector final : public IInputInjector {
 public:
  explicit XTestInputInjector(Display* dpy) : m_Dpy(dpy) {}
  ~XTestInputInjector() override { XCloseDisplay(m_Dpy); }

  unsigned SendInput(std::span<const Input> batch) override {
    std::lock_guard lock(m_Lock);
    unsigned sent = 0;
    for (const Input& in : batch) {
      const bool ok = in.type == InputType::Keyboard ? FakeKey(in.ki) : FakeMouse(in.mi);
      if (ok) ++sent;
    }
    XFlush(m_Dpy);
    return sent;
  }

  uint16_t VkToScan(uint16_t vk) override { return VkToScan1(vk); }
  uint64_t MessageExtraInfo() override { return 0; }

  bool GetCursorPos(int32_t& x, int32_t& y) override {
    std::lock_guard lock(m_Lock);
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask;
    if (!XQueryPointer(m_Dpy, DefaultRootWindow(m_Dpy), &root, &child, &rx, &ry, &wx, &wy, &mask)) return false;
    x = rx;
    y = ry;
    return true;
  }

  bool SetCursorPos(int32_t x, int32_t y) override {
    std::lock_guard lock(m_Lock);
    XWarpPointer(m_Dpy, None, DefaultRootWindow(m_Dpy), 0, 0, 0, 0, x, y);
    XFlush(m_Dpy);
    return true;
  }

  // What the X server holds down, from every keyboard: the user's own keys too.
  bool IsKeyDown(uint16_t vk) override {
    std::lock_guard lock(m_Lock);
    char keys[32];
    XQueryKeymap(m_Dpy, keys);
    for (const SidedKey& k : kSidedKeys) {
      if (k.vk == vk) return IsIn(keys, k.left) || IsIn(keys, k.right);
    }
    return IsIn(keys, vk);
  }

  bool ButtonsSwapped() override {
    std::lock_guard lock(m_Lock);
    unsigned char map[8];
    const int n = XGetPointerMapping(m_Dpy, map, sizeof map);
    return n >= 3 && map[0] == kButtonRight && map[2] == kButtonLeft;
  }

 private:
  bool IsIn(const char (&keys)[32], uint16_t vk) {
    const KeySym sym = VkToKeySym(vk);
    if (sym == NoSymbol) return false;
    const KeyCode kc = XKeysymToKeycode(m_Dpy, sym);
    return kc != 0 && ((keys[kc / 8] >> (kc % 8)) & 1);
  }

  bool FakeKey(const KeyInput& ki) {
    const KeySym sym = VkToKeySym(ki.vk);
    if (sym == NoSymbol) return false;
    const KeyCode kc = XKeysymToKeycode(m_Dpy, sym);
    if (kc == 0) return false;
    return XTestFakeKeyEvent(m_Dpy, kc, (ki.flags & KEYEVENTF_KEYUP) ? False : True, CurrentTime);
  }

  bool FakeMouse(const MouseInput& mi) {
    if (mi.flags & MOUSEEVENTF_MOVE) {
      if (mi.flags & MOUSEEVENTF_ABSOLUTE) {
        const int screen = DefaultScreen(m_Dpy);
        const int64_t w = DisplayWidth(m_Dpy, screen), h = DisplayHeight(m_Dpy, screen);
        XTestFakeMotionEvent(m_Dpy, screen, static_cast<int>(mi.dx * w / (kAbsoluteMax + 1)),
                             static_cast<int>(mi.dy * h / (kAbsoluteMax + 1)), CurrentTime);
      } else {
        // Relative XTest motion is not honoured by every server: move from
        // where the pointer is.
        Window root, child;
        int x, y, wx, wy;
        unsigned mask;
        if (XQueryPointer(m_Dpy, DefaultRootWindow(m_Dpy), &root, &child, &x, &y, &wx, &wy, &mask)) {
          XTestFakeMotionEvent(m_Dpy, DefaultScreen(m_Dpy), x + mi.dx, y + mi.dy, CurrentTime);
        }
      }
    }
    Button(mi.flags, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, kButtonLeft);
    Button(mi.flags, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, kButtonRight);
    Button(mi.flags, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, kButtonMiddle);
    if (mi.flags & MOUSEEVENTF_WHEEL) Wheel(m_WheelRest, mi.mouseData, kWheelUp, kWheelDown);
    if (mi.flags & MOUSEEVENTF_HWHEEL) Wheel(m_HWheelRest, mi.mouseData, kWheelRight, kWheelLeft);
    return true;
  }

  void Button(uint32_t flags, uint32_t down, uint32_t up, unsigned button) {
    if (flags & down) XTestFakeButtonEvent(m_Dpy, button, True, CurrentTime);
    if (flags & up) XTestFakeButtonEvent(m_Dpy, button, False, CurrentTime);
  }

  // X has only whole notches: fractions add up until they make one.
  void Wheel(int32_t& rest, int32_t amount, unsigned positive, unsigned negative) {
    rest += amount;
    while (rest >= WHEEL_DELTA || rest <= -WHEEL_DELTA) {
      const unsigned b = rest > 0 ? positive : negative;
      XTestFakeButtonEvent(m_Dpy, b, True, CurrentTime);
      XTestFakeButtonEvent(m_Dpy, b, False, CurrentTime);
      rest += rest > 0 ? -WHEEL_DELTA : WHEEL_DELTA;
    }
  }

  Display* m_Dpy;
  std::mutex m_Lock;  // guards the display connection and the wheel remainders
  int32_t m_WheelRest = 0;
  int32_t m_HWheelRest = 0;
};

}  // namespace

std::unique_ptr<IInputInjector> CreateXTestInputInjector() {
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return nullptr;
  int ev, err, major, minor;
  if (!XTestQueryExtension(dpy, &ev, &err, &major, &minor)) {
    XCloseDisplay(dpy);
    return nullptr;
  }
  return std::make_unique<XTestInputInjector>(dpy);
}

}  // namespace platform
