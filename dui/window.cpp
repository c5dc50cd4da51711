#include "dui/window.h"

#include "dui/control.h"
#include "dui/hit_test.h"
#include "dui/window_host.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <utility>
#include <vector>

#include "platform/system/process.h"

namespace dui {

// Receives posted messages for a window (thread-safe target of postEvent).
class MessageReceiver : public QObject {
 public:
  explicit MessageReceiver(WindowImplBase& owner) : m_owner(owner) {}
  bool event(QEvent* e) override {
    if (e->type() != PostedMessageEvent::EventType()) return QObject::event(e);
    auto* m = static_cast<PostedMessageEvent*>(e);
    if (m_owner.m_host) m_owner.HandleMessage(m->message, m->wParam, m->lParam);
    return true;
  }

 private:
  WindowImplBase& m_owner;
};

namespace {

std::vector<QEventLoop*>& ModalLoops() {
  static std::vector<QEventLoop*> loops;
  return loops;
}
bool g_quitPending = false;

// The first window the process shows takes the show state it was started
// with (a start request for a maximised program); later ones show as asked.
void ShowFirst(QWidget& host) {
  static bool shown = false;
  const bool first = !std::exchange(shown, true);
  if (first && platform::StartupShow() == platform::StartShow::kMaximized) host.showMaximized();
  else host.show();
}

}  // namespace

LPARAM MakePointLParam(const QPoint& pt) {
  return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(pt.y())) << 16) |
                             static_cast<uint16_t>(pt.x()));
}

QPoint PointFromLParam(LPARAM l) {
  return QPoint(static_cast<int16_t>(l & 0xffff), static_cast<int16_t>((l >> 16) & 0xffff));
}

uint32_t VirtualKeyFromQt(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint32_t>('A' + (qtKey - Qt::Key_A));
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint32_t>('0' + (qtKey - Qt::Key_0));
  if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return VK_RETURN;
  if (qtKey == Qt::Key_Escape) return VK_ESCAPE;
  return 0;
}

WindowImplBase::WindowImplBase() : m_receiver(std::make_unique<MessageReceiver>(*this)) {}

WindowImplBase::~WindowImplBase() {
  if (m_host) {
    WindowHost* host = m_host;
    m_host = nullptr;
    m_pm.Init(nullptr);
    delete host;
  }
}

bool WindowImplBase::Create(WindowImplBase* parent, const QString& title) {
  if (m_host || m_destroyed) return false;
  m_host = new WindowHost(*this);
  if (parent && parent->GetHWND()) {
    m_host->setParent(parent->GetHWND(), m_host->windowFlags());
  }
  m_host->setWindowTitle(title);
  m_pm.Init(m_host);
  HandleMessage(WM_CREATE, 0, 0);
  if (!m_host) return false;
  QSize init = m_pm.GetInitSize();
  if (init.isEmpty()) init = QSize(400, 300);
  if (!m_pm.GetMinInfo().isEmpty()) m_host->setMinimumSize(m_pm.GetMinInfo());
  if (!m_pm.GetMaxInfo().isEmpty()) m_host->setMaximumSize(m_pm.GetMaxInfo());
  m_host->resize(init);
  m_pm.SetClientSize(m_host->size());
  return true;
}

void WindowImplBase::CenterWindow() {
  if (!m_host) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  m_host->move(area.center() - QPoint(m_host->width() / 2, m_host->height() / 2));
}

void WindowImplBase::ShowWindow(bool show) {
  if (m_host && show) ShowFirst(*m_host);
  else if (m_host) m_host->hide();
}

int WindowImplBase::ShowModal() {
  if (!m_host) return -1;
  ShowFirst(*m_host);
  if (g_quitPending) {
    g_quitPending = false;
    return 0;
  }
  QEventLoop loop;
  ModalLoops().push_back(&loop);
  if (m_host) loop.exec();
  std::erase(ModalLoops(), &loop);
  return m_result;
}

void WindowImplBase::Close(int result) {
  m_result = result;
  if (m_host) PostMessage(WM_CLOSE);
}

void WindowImplBase::PostMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
  QCoreApplication::postEvent(m_receiver.get(), new PostedMessageEvent(msg, wParam, lParam));
}

LRESULT WindowImplBase::SendMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
  if (!m_host) return 0;
  return HandleMessage(msg, wParam, lParam);
}

void WindowImplBase::PostQuitMessage(int) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        if (ModalLoops().empty()) {
          g_quitPending = true;
          return;
        }
        for (QEventLoop* loop : ModalLoops()) loop->exit(0);
      },
      Qt::QueuedConnection);
}

QWidget* WindowImplBase::GetHWND() const { return m_host; }

LRESULT WindowImplBase::HandleMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
  return DefHandleMessage(msg, wParam, lParam);
}

LRESULT WindowImplBase::OnNcHitTest(const QPoint& screenPt) {
  if (!m_host) return HTNOWHERE;
  QPoint pt = m_host->mapFromGlobal(screenPt);
  CControlUI* c = m_pm.FindControl(pt);
  bool clickable = c && c->IsClickable();
  return DefaultHitTest(pt, m_host->size(), m_pm.GetSizeBox(), m_pm.GetCaptionRect(), clickable);
}

LRESULT WindowImplBase::DefHandleMessage(uint32_t msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (m_pm.MessageHandler(msg, wParam, lParam, result)) return result;
  switch (msg) {
    case WM_CLOSE:
      if (m_host) m_host->Destroy();
      return 0;
    case WM_NCHITTEST:
      return OnNcHitTest(PointFromLParam(lParam));
    case WM_SYSCOMMAND:
      if (!m_host) return 0;
      if (wParam == SC_MAXIMIZE) m_host->MaximizeByCommand();
      else if (wParam == SC_MINIMIZE) m_host->showMinimized();
      else if (wParam == SC_RESTORE) m_host->showNormal();
      else if (wParam == SC_CLOSE) PostMessage(WM_CLOSE);
      return 0;
    default:
      return 0;
  }
}

void WindowImplBase::OnHostDestroyed() {
  m_host = nullptr;
  m_destroyed = true;
  m_pm.Init(nullptr);
  for (QEventLoop* loop : ModalLoops()) loop->exit(0);
  OnFinalMessage();
}

}  // namespace dui
