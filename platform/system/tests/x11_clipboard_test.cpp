// The X11 clipboard against a private X server, with the test as the other
// client: it pastes (asks for CLIPBOARD) and takes the selection itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/environment.h"
#include "platform/system/clipboard.h"
#include "tests/support/private_x_server.h"

// Last: Xlib's macros clash with the headers above.
#include "tests/support/x_selection.h"

namespace platform {
namespace {

using testing_support::AskSelection;

class X11ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (m_Server.name().empty()) GTEST_SKIP() << "no Xvfb to start";
    m_Dpy = XOpenDisplay(m_Server.name().c_str());
    ASSERT_NE(m_Dpy, nullptr);
    m_Window = XCreateSimpleWindow(m_Dpy, DefaultRootWindow(m_Dpy), 0, 0, 10, 10, 0, 0, 0);
    m_Clipboard = CreateClipboard(Environment{});
  }
  void TearDown() override {
    m_Clipboard.reset();
    if (m_Dpy) XCloseDisplay(m_Dpy);
  }

  std::string Paste(const char* target = "UTF8_STRING") {
    const auto answer = AskSelection(m_Dpy, m_Window, "CLIPBOARD", target);
    if (!answer) return "<no answer>";
    if (answer->refused) return "<refused>";
    return answer->bytes;
  }

  testing_support::PrivateXServer m_Server;
  Display* m_Dpy = nullptr;
  Window m_Window = 0;
  std::unique_ptr<IClipboard> m_Clipboard;
};

TEST_F(X11ClipboardTest, ServesTheTextInEachTargetItNames) {
  const std::string text = "Grüße, 世界\n\ttab";
  ASSERT_TRUE(m_Clipboard->SetText(text).ok());
  EXPECT_NE(XGetSelectionOwner(m_Dpy, XInternAtom(m_Dpy, "CLIPBOARD", False)), 0u);

  const auto targets = AskSelection(m_Dpy, m_Window, "CLIPBOARD", "TARGETS");
  ASSERT_TRUE(targets);
  EXPECT_EQ(targets->type, "ATOM");
  EXPECT_EQ(targets->atoms, (std::vector<std::string>{"TARGETS", "TIMESTAMP", "UTF8_STRING", "STRING"}));

  const auto utf8 = AskSelection(m_Dpy, m_Window, "CLIPBOARD", "UTF8_STRING");
  ASSERT_TRUE(utf8 && !utf8->refused);
  EXPECT_EQ(utf8->type, "UTF8_STRING");
  EXPECT_EQ(utf8->bytes, text);

  // Latin-1, one "?" per character beyond it.
  const auto latin1 = AskSelection(m_Dpy, m_Window, "CLIPBOARD", "STRING");
  ASSERT_TRUE(latin1 && !latin1->refused);
  EXPECT_EQ(latin1->type, "STRING");
  EXPECT_EQ(latin1->bytes, "Gr\xFC\xDF" "e, ??\n\ttab");

  const auto stamp = AskSelection(m_Dpy, m_Window, "CLIPBOARD", "TIMESTAMP");
  ASSERT_TRUE(stamp && !stamp->refused);
  EXPECT_EQ(stamp->type, "INTEGER");
  EXPECT_EQ(Paste("image/png"), "<refused>");
}

TEST_F(X11ClipboardTest, EachTextReplacesTheLastAndAnotherOwnerEndsTheOffer) {
  ASSERT_TRUE(m_Clipboard->SetText("first").ok());
  EXPECT_EQ(Paste(), "first");
  ASSERT_TRUE(m_Clipboard->SetText("second").ok());
  EXPECT_EQ(Paste(), "second");
  ASSERT_TRUE(m_Clipboard->SetText("").ok());
  EXPECT_EQ(Paste(), "");

  // Another client copies: it owns CLIPBOARD now, and our offer is gone.
  const Atom clipboard = XInternAtom(m_Dpy, "CLIPBOARD", False);
  XSetSelectionOwner(m_Dpy, clipboard, m_Window, CurrentTime);
  XSync(m_Dpy, False);
  EXPECT_EQ(XGetSelectionOwner(m_Dpy, clipboard), m_Window);
  ASSERT_TRUE(m_Clipboard->SetText("third").ok()) << "taken back by the next text";
  EXPECT_NE(XGetSelectionOwner(m_Dpy, clipboard), m_Window);
  EXPECT_EQ(Paste(), "third");
}

// A requestor window that is gone before the answer is an X error for the
// owner, not the end of its process; the next paste is served.
TEST_F(X11ClipboardTest, OutlivesARequestorThatVanished) {
  ASSERT_TRUE(m_Clipboard->SetText("still here").ok());
  for (int i = 0; i < 20; ++i) {
    const Window gone = XCreateSimpleWindow(m_Dpy, DefaultRootWindow(m_Dpy), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(m_Dpy, XInternAtom(m_Dpy, "CLIPBOARD", False), XInternAtom(m_Dpy, "UTF8_STRING", False),
                      XInternAtom(m_Dpy, "P", False), gone, CurrentTime);
    XDestroyWindow(m_Dpy, gone);
  }
  XSync(m_Dpy, False);
  EXPECT_EQ(Paste(), "still here");
}

TEST_F(X11ClipboardTest, RefusesWhatItCannotOffer) {
  // More than one request can carry (Xvfb: 16 MiB with big requests).
  const std::string huge(17u << 20, 'a');
  const Result<void> tooLong = m_Clipboard->SetText(huge);
  ASSERT_FALSE(tooLong.ok());
  EXPECT_NE(tooLong.error().Text().find("more than one X request carries"), std::string::npos)
      << tooLong.error().Text();
  ASSERT_TRUE(m_Clipboard->SetText("small").ok()) << "the refusal leaves the backend working";
  EXPECT_EQ(Paste(), "small");

  unsetenv("DISPLAY");  // the server restores it
  const Result<void> noDisplay = CreateClipboard(Environment{})->SetText("x");
  ASSERT_FALSE(noDisplay.ok());
  EXPECT_EQ(noDisplay.error().Text(), "no X display to hold the clipboard");
}

}  // namespace
}  // namespace platform
