#include "penpanel/shell/input_hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "penpanel/base/app_log.h"
#include "platform/inject/vk_keysyms.h"
#include "platform/inject/vk_codes.h"

namespace penpanel {
namespace {

// Qt's key when the platform gives no keysym (offscreen).
uint32_t QtKeyToVk(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Shift: return 0xA0;
    case Qt::Key_Control: return 0xA2;
    case Qt::Key_Alt: return 0xA4;
    case Qt::Key_Meta: case Qt::Key_Super_L: return 0x5B;
    case Qt::Key_Super_R: return 0x5C;
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
  }
}

uint32_t KeyEventVk(const QKeyEvent& e) {
  if (e.nativeVirtualKey() != 0) {
    if (const uint32_t vk = platform::KeySymToVk(e.nativeVirtualKey())) return vk;
  }
  return QtKeyToVk(e.key());
}

uint32_t MouseMessage(QEvent::Type type, Qt::MouseButton button) {
  if (type == QEvent::MouseMove) return WM_MOUSEMOVE;
  const bool down = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  switch (button) {
    case Qt::LeftButton: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return 0;
  }
}

}  // namespace

intptr_t CallNextHookEx(void*, int, uintptr_t, intptr_t) { return 0; }

// Holds the grab and sees every event that reaches the grabbing window
// before its widgets do (once per event, at the window).
class ZInputHook::Grab : public QObject {
 public:
  Grab(int kind, HOOKPROC proc, QWindow* window) : m_Kind(kind), m_Proc(proc), m_Window(window) {}
  ~Grab() override {
    if (m_Window) {
      if (m_Kind == kKeyboardHook) m_Window->setKeyboardGrabEnabled(false);
      else m_Window->setMouseGrabEnabled(false);
    }
  }

  bool Take() {
    const bool ok = m_Kind == kKeyboardHook ? m_Window->setKeyboardGrabEnabled(true)
                                            : m_Window->setMouseGrabEnabled(true);
    if (ok) qApp->installEventFilter(this);
    return ok;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWindowType()) return false;
    if (m_Kind == kKeyboardHook) return FilterKey(event);
    return FilterMouse(event);
  }

 private:
  bool FilterKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const bool up = event->type() == QEvent::KeyRelease;
    const bool alt = key.modifiers() & Qt::AltModifier;
    KBDLLHOOKSTRUCT record;
    record.vkCode = KeyEventVk(key);
    if (record.vkCode == 0) return false;
    record.scanCode = platform::VkToScan1(static_cast<uint16_t>(record.vkCode));
    record.flags = (up ? LLKHF_UP : 0) | (alt ? LLKHF_ALTDOWN : 0);
    record.time = static_cast<uint32_t>(key.timestamp());
    // With Alt held (and Ctrl not), the system reports the key as a "system" key.
    const bool sys = alt && !(key.modifiers() & Qt::ControlModifier);
    const uint32_t message = sys ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    return m_Proc(HC_ACTION, message, reinterpret_cast<intptr_t>(&record)) != 0;
  }

  bool FilterMouse(QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseMove && t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseButtonDblClick)
      return false;
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    const uint32_t message = MouseMessage(t, mouse.button());
    if (message == 0) return false;
    MSLLHOOKSTRUCT record;
    record.x = mouse.globalPos().x();
    record.y = mouse.globalPos().y();
    record.time = static_cast<uint32_t>(mouse.timestamp());
    return m_Proc(HC_ACTION, message, reinterpret_cast<intptr_t>(&record)) != 0;
  }

  int m_Kind;
  HOOKPROC m_Proc;
  QPointer<QWindow> m_Window;
};

ZInputHook::ZInputHook(int kind) : m_Kind(kind) {}

ZInputHook::~ZInputHook() { Stop(); }

bool ZInputHook::Start(HOOKPROC proc) {
  if (m_Proc) return true;
  if (!proc) return false;
  QWidget* focus = QApplication::focusWidget();
  QWindow* window = focus ? focus->window()->windowHandle() : nullptr;
  if (!window) {
    TheLogFile().WriteLog(QStringLiteral("Hook_Start fail:%1").arg(kNoFocusWindow));
    return false;
  }
  const int kind = m_Kind == kKeyboardHook ? kKeyboardHook : kMouseHook;
  auto grab = std::make_unique<Grab>(kind, proc, window);
  if (!grab->Take()) {
    TheLogFile().WriteLog(QStringLiteral("Hook_Start fail:%1").arg(kGrabRefused));
    return false;
  }
  m_Grab = std::move(grab);
  m_Proc = proc;
  return true;
}

int ZInputHook::Stop() {
  if (!m_Proc) return 0;
  m_Grab.reset();
  m_Proc = nullptr;
  return 1;
}

uint32_t VkOfKeyEvent(const QKeyEvent& e) { return KeyEventVk(e); }

}  // namespace penpanel
