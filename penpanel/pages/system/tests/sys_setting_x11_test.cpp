// The settings page in the running Penpanel on a private X server: hot keys
// typed into its editors are grabbed at once and pressed through XTest, with
// the conflict and reset rules; the options, the language list from the
// device, the update answers, the feedback mail and the hidden switch; the
// background worker opening the real Pencheck maximised; and screenshots of
// the page in both skins.

#include "penpanel/app/tests/panel_world.h"

#include "penpanel/app/main_window.h"
#include "penpanel/base/language.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/base/system_backends.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/net/server_proxy.h"
#include "penpanel/net/update_service.h"
#include "penpanel/pages/system/sys_setting_links.h"
#include "penpanel/pages/system/sys_setting_page.h"
#include "penpanel/pages/system/sys_setting_rows.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "tests/e2e/x_session.h"
#include "tests/e2e/x_test_main.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"
#include "platform/core/environment.h"
#include "tests/support/temp_dir.h"

#include <QLineEdit>

#include <QTest>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace penpanel::testing {
namespace {

Display* g_Dpy = nullptr;  // the user's hands

void Chord(std::initializer_list<KeySym> syms) {
  for (KeySym s : syms) XTestFakeKeyEvent(g_Dpy, XKeysymToKeycode(g_Dpy, s), True, CurrentTime);
  for (auto it = std::rbegin(syms); it != std::rend(syms); ++it)
    XTestFakeKeyEvent(g_Dpy, XKeysymToKeycode(g_Dpy, *it), False, CurrentTime);
  XSync(g_Dpy, False);
}


// A top-level window of a process, with the states it asked the window manager for.
struct ProgramWindow {
  unsigned long pid = 0;
  std::vector<std::string> states;
};

std::vector<unsigned long> WindowProperty(Window w, const char* name, Atom type) {
  std::vector<unsigned long> out;
  Atom actual;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(g_Dpy, w, XInternAtom(g_Dpy, name, False), 0, 64, False, type, &actual, &format, &n, &after,
                         &data) == Success && data && format == 32) {
    const auto* values = reinterpret_cast<unsigned long*>(data);
    out.assign(values, values + n);
  }
  if (data) XFree(data);
  return out;
}

// The mapped windows of the program at `exe`.
std::vector<ProgramWindow> WindowsOfProgram(const std::filesystem::path& exe) {
  std::vector<ProgramWindow> out;
  Window root = DefaultRootWindow(g_Dpy), parent = 0, *kids = nullptr;
  unsigned n = 0;
  XSync(g_Dpy, False);
  if (!XQueryTree(g_Dpy, root, &root, &parent, &kids, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(g_Dpy, kids[i], &a) || a.map_state != IsViewable) continue;
    const std::vector<unsigned long> pid = WindowProperty(kids[i], "_NET_WM_PID", XA_CARDINAL);
    std::error_code ec;
    if (pid.empty() || std::filesystem::read_symlink("/proc/" + std::to_string(pid[0]) + "/exe", ec) != exe) continue;
    ProgramWindow w{pid[0], {}};
    for (unsigned long atom : WindowProperty(kids[i], "_NET_WM_STATE", XA_ATOM)) {
      char* name = XGetAtomName(g_Dpy, atom);
      if (name) w.states.emplace_back(name);
      if (name) XFree(name);
    }
    out.push_back(std::move(w));
  }
  if (kids) XFree(kids);
  return out;
}

// The real desktop below a system root of the test's own (a writable uinput
// stand-in there), in place of the application's simulated one while it lives.
class RealDesktopBelow {
 public:
  explicit RealDesktopBelow(const std::filesystem::path& root)
      : m_AppBackends(TheSystemBackends()), m_Sim(qgetenv("PENSUITE_SIM_DIR")) {
    qunsetenv("PENSUITE_SIM_DIR");
    qputenv("PENSUITE_SYSTEM_ROOT", QByteArray::fromStdString(root.string()));
    m_Real.emplace(CreateSystemBackends(platform::FromEnvironment()));
  }
  ~RealDesktopBelow() {
    m_Real.reset();
    InstallSystemBackends(&m_AppBackends);
    qunsetenv("PENSUITE_SYSTEM_ROOT");
    qputenv("PENSUITE_SIM_DIR", m_Sim);
  }
  RealDesktopBelow(const RealDesktopBelow&) = delete;
  RealDesktopBelow& operator=(const RealDesktopBelow&) = delete;

 private:
  SystemBackends& m_AppBackends;
  QByteArray m_Sim;
  std::optional<InstalledSystemBackends> m_Real;
};

class SysSettingWorld : public PanelWorld {
 protected:
  ZSysSettingPage* OpenPage() {
    Window()->slideMs = 0;
    Window()->ShowWnd();
    Window()->ShowSettingPage(true);
    PumpEvents();
    return Window()->findChild<ZSysSettingPage*>();
  }
  template <class T>
  T* Find(const char* name) {
    return Window()->findChild<T*>(QLatin1String(name));
  }
  static void Bus(const char* name, const Json::Value& payload = Json::Value()) {
    CmdMsgParam param;
    param.jsParam = payload;
    DispatchCmdMsg(QString::fromLatin1(name), param);
    PumpEvents();
  }
  static void Type(ZEditUI* edit, Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(edit->GetEditor(), key, mods);
  }
};

TEST(HotKeyCapture, KeySequenceRevealsAfterControlAndSixLetters) {
  const auto feed = [](QString& buffer, const char* keys) {
    bool matched = false;
    for (const char* k = keys; *k; ++k) matched = FeedKeySequence(buffer, *k == '^' ? 17u : static_cast<unsigned>(*k));
    return matched;
  };
  struct Row {
    const char* what;
    const char* keys;  // '^' is Ctrl
    bool matched;
  };
  const Row rows[] = {
      {"Ctrl then the six letters", "^WBQKM" "Z", true},
      {"the thirteen letters typed out", "CONTROLWBQKMZ", true},
      {"other letters fill the buffer without a match", "^AAAAAAWBQKMZ", false},
      {"Ctrl starts again", "^AAAAAA^WBQKMZ", true},
      {"a further key after a match still matches while full", "^WBQKMZA", true},
  };
  for (const Row& r : rows) {
    QString buffer;
    EXPECT_EQ(feed(buffer, r.keys), r.matched) << r.what;
    EXPECT_LE(buffer.size(), kKeySequenceLimit) << r.what;
  }
}

TEST_F(SysSettingWorld, HotKeysTypedOnThePageWorkAtOnceThroughTheXServer) {
  ASSERT_TRUE(StartPanel());
  ZSysSettingPage* page = OpenPage();
  ASSERT_TRUE(page && page->isVisible());
  auto* show = Find<ZEditUI>("ZSysSettingPage_ZEditUI_ShowDriver");
  auto* change = Find<ZEditUI>("ZSysSettingPage_ZEditUI_ChangeScr");
  ASSERT_TRUE(show && change);
  EXPECT_EQ(show->GetText(), "Ctrl+Alt+T") << "the default registered and shown at start-up";
  EXPECT_EQ(change->GetText(), "Ctrl+Alt+H");

  // A letter alone and a modifier alone change nothing.
  Type(show, Qt::Key_J, Qt::NoModifier);
  Type(show, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(show->GetText(), "Ctrl+Alt+T");
  // Ctrl+Shift+K is taken, stored and grabbed at once.
  Type(show, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(show->GetText(), "Ctrl+Shift+K");
  bool shift = false, ctrl = false, alt = false, win = false;
  int key = 0;
  ASSERT_TRUE(GetShowWndHotKey(shift, ctrl, alt, win, key));
  EXPECT_TRUE(ctrl && shift && !alt && !win);
  EXPECT_EQ(key, 'K');
  const int toggles = m_Bus->Count("ShowCfgWnd");
  Chord({XK_Control_L, XK_Shift_L, XK_k});
  EXPECT_TRUE(WaitBus("ShowCfgWnd", toggles + 1));
  Chord({XK_Control_L, XK_Alt_L, XK_t});
  PumpEvents(300);
  EXPECT_EQ(m_Bus->Count("ShowCfgWnd"), toggles + 1) << "the old combination is released";

  // The other editor cannot take the same combination.
  OpenPage();
  Type(change, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(change->GetText(), QString::fromUtf8(kHotKeyConflictText));
  ASSERT_FALSE(GetChangeScrHotKey(shift, ctrl, alt, win, key) && key == 'K') << "the refused combination was stored";
  // Ctrl+F5 is a combination of its own.
  Type(change, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_EQ(change->GetText(), "Ctrl+F5");
  const int switches = m_Bus->Count("HotKeySwitchDisplay");
  Chord({XK_Control_L, XK_F5});
  EXPECT_TRUE(WaitBus("HotKeySwitchDisplay", switches + 1));

  // Reset brings both defaults back, registered and stored.
  page->OnBtnClicked(Find<ZButton>("ZSysSettingPage_ZButtonUI_ResetHotKey"));
  EXPECT_EQ(show->GetText(), "Ctrl+Alt+T");
  EXPECT_EQ(change->GetText(), "Ctrl+Alt+H");
  EXPECT_EQ(GetShowWndHotKey(shift, ctrl, alt, win, key) ? key : 0, 84);
  EXPECT_EQ(GetChangeScrHotKey(shift, ctrl, alt, win, key) ? key : 0, 72);
  Chord({XK_Control_L, XK_Alt_L, XK_h});
  EXPECT_TRUE(WaitBus("HotKeySwitchDisplay", switches + 2));
}

TEST_F(SysSettingWorld, TheWorkerOpensPencheckMaximised) {
  ASSERT_TRUE(StartPanel());
  const std::filesystem::path pencheck = ProgramDir() / kPencheckProgram;
  std::filesystem::copy_file(testing_support::BinPath("pencheck"), pencheck,
                             std::filesystem::copy_options::overwrite_existing);
  // The Pencheck the worker started goes with the test, whatever the outcome.
  struct EndPencheck {
    std::filesystem::path exe;
    ~EndPencheck() {
      std::error_code ec;
      for (const platform::ProcessEntry& p : platform::ListProcesses())
        if (std::filesystem::equivalent(platform::GetProcessImagePath(p.pid), exe, ec)) (void)platform::KillProcess(p.pid);
    }
  } endPencheck{pencheck};
  TheUser().PostOpenPencheck();
  std::vector<ProgramWindow> windows;
  // Pencheck looks through every process's mapped files before it shows: slow on a busy machine.
  ASSERT_TRUE(PumpUntil([&] { return !(windows = WindowsOfProgram(pencheck)).empty(); }, 60000))
      << "no Pencheck window; Pencheck processes:" << [&] {
           std::string pids;
           std::error_code ec;
           for (const platform::ProcessEntry& p : platform::ListProcesses())
             if (std::filesystem::equivalent(platform::GetProcessImagePath(p.pid), pencheck, ec))
               pids += " " + std::to_string(p.pid);
           return pids.empty() ? std::string(" none") : pids;
         }();
  const std::vector<std::string>& states = windows[0].states;
  const auto has = [&](const char* state) { return std::find(states.begin(), states.end(), state) != states.end(); };
  EXPECT_TRUE(has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ"))
      << "asked for: " << ::testing::PrintToString(states);
  EXPECT_EQ(windows.size(), 1u) << "one window, shown once";
}

TEST_F(SysSettingWorld, OptionsLanguagesUpdatesMailAndTheHiddenSwitch) {
  ASSERT_TRUE(StartPanel());
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  ZSysSettingPage* page = OpenPage();
  ASSERT_TRUE(page);
  ASSERT_TRUE(WaitBus("UpdateSysSettingPage"));
  PumpEvents();

  // The languages the device offers.
  auto* combo = Find<ZCombUI>("ZSysSettingPage_ZCombUI_Language");
  ASSERT_TRUE(combo);
  std::vector<LanguageItem> offered;
  GetSupportedLanguages(GetDevLangs(kWorldModel), offered);
  ASSERT_GE(offered.size(), 2u);
  EXPECT_EQ(combo->GetList() ? combo->GetList()->GetItemCount() : -1, static_cast<int>(offered.size()));
  auto* langTip = Find<ZLabelUI>("ZSysSettingPage_ZLableUI_LangTip");
  const QString running = GetLanguage();
  int other = -1, same = -1;
  for (int i = 0; i < static_cast<int>(offered.size()); ++i)
    (offered[i].name.compare(running, Qt::CaseInsensitive) == 0 ? same : other) = i;
  ASSERT_GE(other, 0);
  // A click opens the list tall enough for every language (at most 300 px); a click on one chooses it.
  page->findChild<ZBoxUI*>("ZSysSettingPage_ZVBoxUI_Content")->SetVScrollPos(10000);
  PumpEvents(20);
  QTest::mouseClick(combo, Qt::LeftButton);
  PumpEvents(20);
  ZListUI* list = combo->GetList();
  ASSERT_TRUE(combo->IsDropDownVisible());
  EXPECT_EQ(list->height(), std::min(list->GetContentHeight(), 300));
  EXPECT_GT(list->height(), 0);
  EXPECT_EQ(list->width(), combo->width());
  EXPECT_TRUE(combo->checked) << "the open list shows the upward arrow";
  QWidget* entry = combo->GetItem(other);
  ASSERT_TRUE(entry && entry->isVisible());
  QTest::mouseClick(entry, Qt::LeftButton);
  PumpEvents(20);
  EXPECT_FALSE(combo->IsDropDownVisible());
  EXPECT_TRUE(langTip->IsVisible());
  EXPECT_EQ(GetSettingLanguage(), offered[other].name);
  page->OnItemSelected(combo, other);
  EXPECT_TRUE(langTip->IsVisible());
  EXPECT_EQ(GetSettingLanguage(), offered[other].name);
  if (same >= 0) {
    page->OnItemSelected(combo, same);
    EXPECT_FALSE(langTip->IsVisible());
  }

  // The theme tip shows while the stored skin differs from the running one.
  auto* skinTip = Find<ZLabelUI>("ZSysSettingPage_ZLableUI_SkinTip");
  Find<ZOptionUI>("Skin_Dark")->SetSelected(true, true);
  EXPECT_EQ(GetSkin(), 1);
  EXPECT_TRUE(skinTip->IsVisible());
  Find<ZOptionUI>("Skin_Light")->SetSelected(true, true);
  EXPECT_EQ(GetSkin(), 0);
  EXPECT_FALSE(skinTip->IsVisible());

  // Check boxes are stored at once.
  // The usage upload is on until the user turns it off, and the data switch shows it on;
  // "ShareAndCheckData", which nothing reads, is kept in step.
  EXPECT_TRUE(IsEnableFeedback());
  EXPECT_TRUE(Find<ZOptionUI>("ZSysSettingPage_ZOptionUI_ShareData")->IsSelected());
  EXPECT_TRUE(IsShareAndCheckData());
  Find<ZOptionUI>("ZSysSettingPage_ZOptionUI_ShareData")->SetSelected(true, true);
  EXPECT_TRUE(IsShareAndCheckData());
  EXPECT_TRUE(IsEnableFeedback());
  Find<ZOptionUI>("ZSysSettingPage_ZOptionUI_ShareData")->SetSelected(false, true);
  EXPECT_FALSE(IsShareAndCheckData());
  EXPECT_FALSE(IsEnableFeedback()) << "the usage upload follows the user's switch";
  page->UpdatePage();
  EXPECT_FALSE(Find<ZOptionUI>("ZSysSettingPage_ZOptionUI_ShareData")->IsSelected());
  // The user's own entry needs no rights; restarting elevated does not exist here, so no button offers it.
  EXPECT_TRUE(Find<ZOptionUI>("ZSysSettingPage_ZOptionUI_StartUp")->isEnabled());
  EXPECT_FALSE(Find<ZButton>("ZSysSettingPage_ZButtonUI_Admin")->IsVisible());

  // Only the page's own update answers reach its status label.
  auto* status = Find<ZLabelUI>("ZSysSettingPage_ZLableUI_VersionStatu");
  Json::Value answer(Json::objectValue);
  answer["SenderID"] = Json::Int64(Window()->RequesterId());
  Bus("AppNotNeedUpdate", answer);
  EXPECT_TRUE(status->text.isEmpty());
  answer["SenderID"] = Json::Int64(page->RequesterId());
  Bus("AppNotNeedUpdate", answer);
  EXPECT_EQ(status->text, QStringLiteral("软件已是最新版本"));
  // A check that cannot reach the update server says it failed (the start-up's update service).
  TheUser().SetUpdateService(std::make_unique<ZUpdateService>());
  ZServerProxy::GetInstance()->SetUpdateListUrl(QStringLiteral("http://127.0.0.1:1/list.xml"));
  QTest::mouseClick(Find<ZButton>("ZSysSettingPage_ZButtonUI_CheckUpdate"), Qt::LeftButton);
  EXPECT_TRUE(PumpUntil([&] { return status->text != QStringLiteral("软件已是最新版本"); }));
  EXPECT_EQ(status->text, Translate(QStringLiteral("检查更新失败")));
  ZServerProxy::GetInstance()->SetUpdateListUrl(QString());
  TheUser().SetUpdateService(nullptr);
  page->ScrollToTop();
  PumpEvents();
  EXPECT_TRUE(Shoot(page, "sys_setting_page_update_failed"));
  Bus("ShowAppNeedUpdateDot");
  EXPECT_TRUE(Find<ZControlUI>("ZSysSettingPage_ZControlUI_RedDot")->IsVisible());

  // The feedback mail: one body parameter, whatever the device's texts hold.
  m_Desktop.openedUrls.clear();
  page->OnBtnClicked(Find<ZButton>("ZSysSettingPage_ZButtonUI_Profeedback"));
  ASSERT_EQ(m_Desktop.openedUrls.size(), 1);
  const QString mail = m_Desktop.openedUrls[0].toString(QUrl::FullyEncoded);
  const QString head = QStringLiteral("mailto:?to=") + QLatin1String(kServiceMailbox) + QStringLiteral("&subject=&body=");
  ASSERT_TRUE(mail.startsWith(head)) << mail.toStdString();
  const QString body = mail.mid(head.size());
  EXPECT_FALSE(body.contains('&') || body.contains('#') || body.contains('?')) << body.toStdString();
  const QString text = QUrl::fromPercentEncoding(body.toLatin1());
  EXPECT_TRUE(text.contains(QStringLiteral("设备型号：") + CurrentDevice().rdCodeRaw + QStringLiteral("<br/>\n")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("驱动软件版本：") + ZSysSettingPage::GetVersionText()));
  EXPECT_EQ(FeedbackMailUrl("a&cc=x#y").mid(head.size()), "a%26cc%3Dx%23y");

  // Ctrl and the six letters on the page: no pointer injection here, so the switch stays hidden.
  SetVisibleEnableInject(true);
  page->setFocus();
  QTest::keyClick(page, Qt::Key_Control, Qt::ControlModifier);
  for (Qt::Key k : {Qt::Key_W, Qt::Key_B, Qt::Key_Q, Qt::Key_K, Qt::Key_M, Qt::Key_Z}) QTest::keyClick(page, k);
  EXPECT_FALSE(Find<ZOptionUI>("ZSysSettingPage_COptionUI_EnableJect")->IsVisible());
  EXPECT_FALSE(IsVisibleEnableInject()) << "the visibility is stored";

  // On the real desktop pointer injection goes through uinput: with it writable (a stand-in below a
  // system root of the test's own) the same keys show the switch, and turned on it is stored, so the
  // driver's command 1 carries "EnableInject": true from then on.
  testing_support::TempDir root;
  std::filesystem::create_directories(root.path() / "dev");
  std::ofstream(root.path() / "dev/uinput") << "";
  {
    RealDesktopBelow real(root.path());
    QTest::keyClick(page, Qt::Key_Control, Qt::ControlModifier);
    for (Qt::Key k : {Qt::Key_W, Qt::Key_B, Qt::Key_Q, Qt::Key_K, Qt::Key_M, Qt::Key_Z}) QTest::keyClick(page, k);
    auto* inject = Find<ZOptionUI>("ZSysSettingPage_COptionUI_EnableJect");
    EXPECT_TRUE(inject->IsVisible());
    EXPECT_TRUE(IsVisibleEnableInject());
    inject->SetSelected(true, true);  // what the user's click does
    EXPECT_TRUE(IsEnableInject());
  }
}

// Every stored choice of the page: the user's click stores it in its key of
// Setting.json (or the autostart entry), and a refresh shows what is stored,
// whoever stored it.
TEST_F(SysSettingWorld, EveryChoiceStoresAndShowsItsValue) {
  // The simulated desktop's autostart list, as a desktop with one has it.
  std::filesystem::create_directories(SimDir() / "autostart");
  ASSERT_TRUE(StartPanel());
  ZSysSettingPage* page = OpenPage();
  ASSERT_TRUE(page);
  // The injection switch is read back only while it shows: pointer injection through a writable
  // uinput (a stand-in below a system root of the test's own), and the switch revealed.
  testing_support::TempDir root;
  std::filesystem::create_directories(root.path() / "dev");
  std::ofstream(root.path() / "dev/uinput") << "";
  RealDesktopBelow real(root.path());
  SetVisibleEnableInject(true);
  page->UpdatePage();
  ASSERT_TRUE(Find<ZOptionUI>(kInjectRow.name)->IsVisible());
  struct Case {
    const OptionRow& row;
    bool (*stored)();
  };
  const Case cases[] = {
      {kAutoUpdateRow, &IsAutoInstallUpdate},
      {kShareDataRow, &IsEnableFeedback},
      {kStartUpRow, &IsAutoStart},
      {kInjectRow, &IsEnableInject},
  };
  ASSERT_EQ(std::size(cases), OptionRows().size()) << "a row without a case";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.name);
    auto* option = Find<ZOptionUI>(c.row.name);
    ASSERT_TRUE(option);
    for (int round = 0; round < 2; ++round) {
      const bool on = !option->IsSelected();
      option->OnClicked();
      EXPECT_EQ(c.stored(), on) << "the click stores the choice";
      EXPECT_EQ(c.row.get(), on) << "the row reads back what it wrote";
      c.row.set(!on);
      page->UpdatePage();
      EXPECT_EQ(option->IsSelected(), !on) << "the page shows the stored value";
    }
  }
  EXPECT_EQ(IsShareAndCheckData(), IsEnableFeedback()) << "kept in step with the data switch";

  for (const SkinRow& skin : SkinRows()) {
    SCOPED_TRACE(skin.name);
    auto* option = Find<ZOptionUI>(skin.name);
    ASSERT_TRUE(option);
    option->OnClicked();
    EXPECT_EQ(GetSkin(), skin.skin);
    for (const SkinRow& other : SkinRows()) {
      SetSkin(other.skin);
      page->UpdatePage();
      EXPECT_EQ(option->IsSelected(), &other == &skin) << "stored " << other.name;
    }
  }
}

class SysSettingScreens : public SysSettingWorld, public ::testing::WithParamInterface<int> {};

TEST_P(SysSettingScreens, PageTopAndEnd) {
  const int skin = GetParam();
  ASSERT_TRUE(StartPanel(skin));
  ASSERT_TRUE(PlugTablet()) << DriverLog();
  ZSysSettingPage* page = OpenPage();
  ASSERT_TRUE(WaitBus("UpdateSysSettingPage"));
  PumpEvents();
  const std::string name = skin ? "sys_setting_page_dark" : "sys_setting_page_light";
  EXPECT_TRUE(Shoot(page, name));
  page->findChild<ZBoxUI*>("ZSysSettingPage_ZVBoxUI_Content")->SetVScrollPos(10000);
  PumpEvents();
  EXPECT_TRUE(Shoot(page, name + "_end"));
  EXPECT_TRUE(Shoot(Window(), name + "_window"));
  // Without the administrator button its row leaves no gap: the links follow the options after
  // the two small spaces and the section gap.
  {
    const QWidget* startUp = Find<ZOptionUI>("ZSysSettingPage_ZOptionUI_StartUp");
    const QWidget* privacy = Find<ZButton>("ZSysSettingPage_ZButtonUI_Privacy");
    const int gap = privacy->mapTo(page, QPoint(0, 0)).y() - startUp->mapTo(page, QPoint(0, startUp->height())).y();
    EXPECT_LE(gap, 8 + 8 + 40 + 20) << "the options and the links are " << gap << " px apart";
  }
}

INSTANTIATE_TEST_SUITE_P(Skins, SysSettingScreens, ::testing::Values(0, 1));

}  // namespace
}  // namespace penpanel::testing

int main(int argc, char** argv) {
  return e2e::RunOnPrivateX(argc, argv, [](e2e::XSession& session, const std::filesystem::path&) {
    penpanel::testing::g_Dpy = XOpenDisplay(session.Name().c_str());
    const int rc = RUN_ALL_TESTS();
    XCloseDisplay(penpanel::testing::g_Dpy);
    return rc;
  });
}

