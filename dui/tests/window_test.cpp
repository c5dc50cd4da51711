// A kit window offscreen: messages posted from another thread, message
// filters, the modal loop's ends, maximise handling, keys and mouse clicks
// reaching the named controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <thread>

#include "dui/layout.h"
#include "dui/tool_controls.h"
#include "dui/window.h"
#include "dui/tests/qt_app.h"

namespace dui {
namespace {

constexpr uint32_t kMsgStep = WM_USER + 1;

class Filter : public IMessageFilterUI {
 public:
  LRESULT MessageHandler(uint32_t msg, WPARAM w, LPARAM, bool& handled) override {
    if (msg == kMsgStep) {
      steps.push_back(static_cast<int>(w));
      handled = w == 99;
    }
    return 7;
  }
  std::vector<int> steps;
};

class TestWindow : public WindowImplBase {
 public:
  QString GetWindowClassName() const override { return "TestWindow"; }
  LRESULT HandleMessage(uint32_t msg, WPARAM w, LPARAM l) override {
    messages.push_back(msg);
    if (msg == WM_CREATE) {
      m_pm.SetInitSize(480, 320);
      m_pm.SetMinInfo(480, 320);
      m_pm.SetMaxInfo(480, 320);
      m_pm.SetCaptionRect(QMargins(0, 0, 0, 320));
      auto* root = new CVerticalLayoutUI;
      root->Add(new CControlUI);
      auto* ok = CreateButton("ok", "OK", 100, 32, 0xffffffff, -1);
      root->Add(ok);
      m_pm.AttachDialog(root);
      m_pm.AddNotifier(this);
      m_pm.AddMessageFilter(&filter);
      return 0;
    }
    if (msg == WM_SYSCOMMAND && w == SC_MAXIMIZE) return 0;  // swallowed
    if (msg == WM_KEYDOWN) keys.push_back(static_cast<uint32_t>(w));
    if (msg == kMsgStep && w == 100) {
      // arrives after the filter saw it and did not handle it
      PostQuitMessage();
    }
    return DefHandleMessage(msg, w, l);
  }
  void Notify(TNotifyUI& msg) override { clicks.push_back(msg.sType + ":" + msg.pSender->GetName()); }
  void OnFinalMessage() override { finalSeen = true; }

  Filter filter;
  std::vector<uint32_t> messages;
  std::vector<uint32_t> keys;
  QStringList clicks;
  bool finalSeen = false;
};

class DuiWindow : public ::testing::Test {
 protected:
  void SetUp() override { dui_test::App(); }
};

TEST_F(DuiWindow, PostedMessagesFromAnotherThreadReachFiltersThenTheWindow) {
  TestWindow w;
  ASSERT_TRUE(w.Create(nullptr, "t"));
  EXPECT_EQ(w.messages.front(), WM_CREATE);
  EXPECT_EQ(w.GetHWND()->size(), QSize(480, 320));
  std::thread worker([&w] {
    for (int i = 1; i <= 3; ++i) w.PostMessage(kMsgStep, i, 0);
    w.PostMessage(kMsgStep, 99, 0);  // handled by the filter
    w.PostMessage(kMsgStep, 100, 0);
  });
  EXPECT_EQ(w.ShowModal(), 0);
  worker.join();
  EXPECT_EQ(w.filter.steps, (std::vector<int>{1, 2, 3, 99, 100}));
  EXPECT_TRUE(w.IsWindow());  // the quit message ends the loop, the window stays
}

TEST_F(DuiWindow, CloseDestroysAndEndsTheLoopWithItsResult) {
  TestWindow w;
  ASSERT_TRUE(w.Create(nullptr, "t"));
  QTimer::singleShot(0, [&w] { w.Close(5); });
  EXPECT_EQ(w.ShowModal(), 5);
  EXPECT_FALSE(w.IsWindow());
  EXPECT_TRUE(w.finalSeen);
  EXPECT_NE(std::find(w.messages.begin(), w.messages.end(), WM_DESTROY), w.messages.end());
  w.PostMessage(kMsgStep, 1, 0);  // dropped: no window
  QApplication::processEvents();
  EXPECT_TRUE(w.filter.steps.empty());
}

TEST_F(DuiWindow, QuitPostedBeforeTheLoopEndsItAtOnce) {
  TestWindow w;
  ASSERT_TRUE(w.Create(nullptr, "t"));
  WindowImplBase::PostQuitMessage();
  QApplication::processEvents();
  EXPECT_EQ(w.ShowModal(), 0);
}

TEST_F(DuiWindow, SwallowedMaximiseKeepsTheSize) {
  TestWindow w;
  ASSERT_TRUE(w.Create(nullptr, "t"));
  w.ShowWindow();
  w.GetHWND()->setWindowState(Qt::WindowMaximized);
  QApplication::processEvents();
  EXPECT_FALSE(w.GetHWND()->isMaximized());
  EXPECT_EQ(w.GetHWND()->size(), QSize(480, 320));
}

TEST_F(DuiWindow, KeysAndClicksReachTheWindow) {
  TestWindow w;
  ASSERT_TRUE(w.Create(nullptr, "t"));
  w.ShowWindow();
  QWidget* host = w.GetHWND();
  QKeyEvent y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, "y");
  QApplication::sendEvent(host, &y);
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(host, &shift);
  EXPECT_EQ(w.keys, (std::vector<uint32_t>{'Y'}));

  CControlUI* ok = w.GetPaintManager().FindControl("ok");
  ASSERT_NE(ok, nullptr);
  const QPoint c = ok->GetPos().center();
  // over the button: client; over the background: caption (drag), no click
  EXPECT_EQ(w.SendMessage(WM_NCHITTEST, 0, MakePointLParam(host->mapToGlobal(c))), HTCLIENT);
  EXPECT_EQ(w.SendMessage(WM_NCHITTEST, 0, MakePointLParam(host->mapToGlobal(QPoint(5, 5)))), HTCAPTION);
  QMouseEvent press(QEvent::MouseButtonPress, c, host->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, c, host->mapToGlobal(c), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(host, &press);
  QApplication::sendEvent(host, &release);
  EXPECT_EQ(w.clicks, QStringList({"click:ok"}));
}

}  // namespace
}  // namespace dui
