#pragma once
// A skinned top-level window: one frameless QWidget painted by the window's
// paint manager. Qt's events reach the window as the Win32 messages the
// pages handle (WM_CREATE, WM_CLOSE, WM_KEYDOWN, WM_SYSCOMMAND, WM_NCHITTEST,
// posted user messages); a hit test answer of HTCAPTION or a sizing code
// becomes Qt's system move or resize.

#include "dui/paint_manager.h"
#include "dui/ui_defs.h"

#include <QPoint>
#include <QString>

#include <memory>

class QWidget;

namespace dui {

class WindowHost;
class MessageReceiver;

class WindowImplBase : public INotifyUI {
 public:
  WindowImplBase();
  ~WindowImplBase() override;
  WindowImplBase(const WindowImplBase&) = delete;
  WindowImplBase& operator=(const WindowImplBase&) = delete;

  // Makes the window (hidden); WM_CREATE is handled inside. False when it exists already.
  bool Create(WindowImplBase* parent, const QString& title);
  void CenterWindow();
  void ShowWindow(bool show = true);
  // Shows the window and runs a message loop until it is destroyed or the
  // quit message arrives; returns the value given to Close (0 for quit).
  int ShowModal();
  // Asks the window to close (WM_CLOSE); the default handling destroys it.
  void Close(int result = 0);
  // Queues a message for the window thread; callable from any thread. A
  // message for a destroyed window is dropped.
  void PostMessage(uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // Handles a message now, on the window thread.
  LRESULT SendMessage(uint32_t msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // Ends every running ShowModal loop of the process (the quit message).
  static void PostQuitMessage(int exitCode = 0);

  // The window widget; null before Create and after destruction.
  QWidget* GetHWND() const;
  bool IsWindow() const { return GetHWND() != nullptr; }
  CPaintManagerUI& GetPaintManager() { return m_pm; }

  virtual QString GetWindowClassName() const = 0;
  // Every message of the window; the default is DefHandleMessage.
  virtual LRESULT HandleMessage(uint32_t msg, WPARAM wParam, LPARAM lParam);
  virtual void InitWindow() {}
  // Called after the window is destroyed.
  virtual void OnFinalMessage() {}
  // Screen point; the default is the kit's standard hit test.
  virtual LRESULT OnNcHitTest(const QPoint& screenPt);
  void Notify(TNotifyUI& msg) override {}

 protected:
  // The paint manager's message filters, then the kit's default handling.
  LRESULT DefHandleMessage(uint32_t msg, WPARAM wParam, LPARAM lParam);

  CPaintManagerUI m_pm;

 private:
  friend class WindowHost;
  friend class MessageReceiver;
  void OnHostDestroyed();

  WindowHost* m_host = nullptr;  // owned through Qt: deleted on destruction
  // Lives as long as this object, so posts from other threads always have a target.
  std::unique_ptr<MessageReceiver> m_receiver;
  int m_result = 0;
  bool m_destroyed = false;
};

// Packs a screen point into an LPARAM as WM_NCHITTEST does, and back.
LPARAM MakePointLParam(const QPoint& pt);
QPoint PointFromLParam(LPARAM l);

// Virtual-key code of a Qt key (letters, digits, Return, Escape); 0 when none.
uint32_t VirtualKeyFromQt(int qtKey);

}  // namespace dui
