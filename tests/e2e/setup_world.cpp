/*
 * Builds a throwaway system around a copy of the setup program and drives that copy from the test
 * process. The constructor prepares folders, X server and environment first, because started
 * programs inherit the environment as it stands at that moment. Control positions come from
 * building the same pages here, offscreen, and are then turned into root coordinates for clicks.
 * UsePayload rewrites the copy on disk, so it belongs before StartSetup.
 */
#include "tests/e2e/setup_world.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/local_mail.h"

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/system_paths.h"
#include "InstallUpdateUninstall/common/translation.h"
#include "InstallUpdateUninstall/common/tool_zip.h"
#include "InstallUpdateUninstall/pensetup/main_frame.h"
#include "InstallUpdateUninstall/pensetup/setup_state.h"
#include "foundation/zip_archive.h"
#include "foundation/buffer.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"

#include <QApplication>

#include <fstream>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Created on first use and never deleted, so it outlives every SetupWorld. argc and argv are
// static because QApplication keeps referring to them for its whole life.
QApplication& App() {
  static int argc = 1;
  static char name[] = "setup_e2e";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    const char* old = std::getenv("QT_QPA_PLATFORM");
    // Copied at once, since the setenv below may invalidate the pointer getenv returned.
    const std::string keep = old ? old : "";
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    auto* a = new QApplication(argc, argv);
    setenv("QT_QPA_PLATFORM", keep.c_str(), 1);
    return a;
  }();
  return *app;
}

}  // namespace

SetupWorld::SetupWorld() : m_Root(m_Dir.path() / "root"), m_SetupDir(m_Dir.path() / "setup") {
  fs::create_directories(m_Root);
  fs::create_directories(m_SetupDir);
  fs::copy_file(testing_support::BinPath("pensetup"), m_SetupDir / "pensetup");
  std::ofstream(m_SetupDir / "LogConfig.txt") << "1";
  m_X = std::make_unique<XSession>(m_Dir.path() / "xvfb.log");
  // this process lays pages out offscreen; the programs it starts inherit
  // the private display (inherited variables win over added ones)
  App();
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  // Without a ready server DISPLAY stays as inherited, and Ready() returns false.
  if (m_X->Ready()) setenv("DISPLAY", m_X->Name().c_str(), 1);
  setenv("PENSUITE_SYSTEM_ROOT", m_Root.c_str(), 1);
  // the settings application the finish button starts keeps its user data with the test
  if (const char* old = std::getenv("XDG_DATA_HOME")) m_DataHome = old;
  setenv("XDG_DATA_HOME", (m_Dir.path() / "panel-home").c_str(), 1);
  // a desktop in another language: its folder is the one user-dirs.dirs names
  fs::create_directories(m_Root / "home/.config");
  std::ofstream(m_Root / "home/.config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n";
  // this process reads the same system tree as the programs
  tools::InstallSystemPaths(tools::MakeSystemPaths(m_Root, tools::SystemPathsFromEnvironment().systemWide));
}

SetupWorld::~SetupWorld() {
  // Runs while the display and the temporary folder still exist: members are destroyed only after
  // this body, m_X first and m_Dir later.
  CloseSettingsApp();
  unsetenv("PENSUITE_SYSTEM_ROOT");
  // m_DataHome is optional so that a variable that was unset is removed again instead of being
  // left empty.
  if (m_DataHome)
    setenv("XDG_DATA_HOME", m_DataHome->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

// Works by mailbox existence, not by pid. Without the panel's mailbox it returns true at once and
// does not look at the driver. The result of the send is not used: what counts is that both
// mailboxes vanish, which also covers an application that ended by itself. The two waits of 20000
// ms follow each other, so a hanging application can hold the caller for about 40 seconds.
bool SetupWorld::CloseSettingsApp() {
  constexpr const char* kPanelMail = "NORVI_CfgAppMail";
  constexpr const char* kDriverMail = "NORVI_DriverMail";
  if (!foundation::ZLocalMail::IsMailExist(kPanelMail)) return true;
  foundation::ZLocalMail closer(1u << 20);
  testing_support::WaitUntil([&] { return closer.SendMail(kPanelMail, R"({"cmd":760001})", 666) == "Success"; },
                             20000);
  return testing_support::WaitUntil(
      [&] { return !foundation::ZLocalMail::IsMailExist(kPanelMail) && !foundation::ZLocalMail::IsMailExist(kDriverMail); },
      20000);
}

std::vector<std::string> SetupWorld::Env() const {
  return {"PENSUITE_SYSTEM_ROOT=" + m_Root.string(), "DISPLAY=" + (m_X ? m_X->Name() : std::string()),
          "QT_QPA_PLATFORM=xcb"};
}

// Builds two zips in memory: an inner one from the given pairs, and an outer one that repeats the
// entries of the copy with the inner zip in place of the payload. If no entry has the payload's
// name, nothing is replaced.
void SetupWorld::UsePayload(const std::vector<std::pair<std::string, std::string>>& payload) {
  const fs::path copy = m_SetupDir / "pensetup";
  foundation::ZipWriter zip;
  zip.CreateMemory();
  for (const auto& [name, bytes] : payload) zip.Add(name, bytes, {});
  zip.Close();
  const std::string payloadZip = zip.MemoryBytes();
  // A program's resources are the last zip appended to it: a new one with
  // the same entries but the payload goes after the built one.
  foundation::ZipReader built;
  // A failed ASSERT only leaves this void function, and the caller goes on. The copy is still
  // unchanged then, because appending to it is the last step.
  ASSERT_TRUE(built.OpenFile(copy));
  foundation::ZipWriter resources;
  resources.CreateMemory();
  const std::string payloadEntry =
      std::string(tools::kPayloadResourceType) + "/" + std::to_string(tools::kPayloadResourceId);
  for (size_t i = 0; i < built.Entries().size(); ++i) {
    std::string bytes;
    ASSERT_TRUE(built.Read(i, bytes, 1ull << 32)) << built.Entries()[i].name;
    const std::string& name = built.Entries()[i].name;
    resources.Add(name, name == payloadEntry ? payloadZip : bytes, {});
  }
  resources.Close();
  // Append mode keeps the executable in front of the new zip. The temporary stream closes at the
  // end of the statement, so the file is complete on return. Linux refuses to write to a program
  // that is running, so no process may be using the copy.
  std::ofstream(copy, std::ios::binary | std::ios::app) << resources.MemoryBytes();
}

// The caller owns the process, and destroying the result kills a setup that still runs. Output of
// several runs collects in the same file, since ChildProcess opens it for appending.
std::unique_ptr<testing_support::ChildProcess> SetupWorld::StartSetup() {
  return std::make_unique<testing_support::ChildProcess>(m_SetupDir / "pensetup", std::vector<std::string>{}, Env(),
                                                         m_Dir.path() / "pensetup.out");
}

// Loads the suite configuration before asking for the base folder and project name; DataFolder
// does no such loading.
fs::path SetupWorld::ProgramFolder() const {
  tools::LoadSuiteConfig(testing_support::BinPath("pensetup").string(), setup::kConfigResourceId);
  return fs::path(setup::ZMainFrame::InstallBase()) / tools::GetProjectName();
}

fs::path SetupWorld::DataFolder() const {
  return fs::path(tools::Paths().localAppData) / tools::GetBrandName() / "data";
}

// A file bin/tool below `dir` is listed as "bin/tool"; empty folders leave no trace. A missing
// `dir` gives an empty set, and an error during the walk ends it with what was found so far.
std::set<std::string> SetupWorld::FilesBelow(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_directory()) out.insert(fs::relative(it->path(), dir).string());
  }
  return out;
}

// Reads the built program, not the copy, so a payload set by UsePayload does not show here. An
// empty set also stands for a missing resource or an unreadable zip.
std::set<std::string> SetupWorld::PayloadEntries() const {
  std::set<std::string> out;
  foundation::ZBuffer payload;
  if (tools::LoadResourceToBuffer(testing_support::BinPath("pensetup").string(), tools::kPayloadResourceType,
                                  tools::kPayloadResourceId, payload) <= 0) {
    return out;
  }
  foundation::ZipReader zip;
  if (!zip.OpenMemory(payload.Data(), payload.Size())) return out;
  for (const foundation::ZipEntryInfo& e : zip.Entries()) {
    // Names ending in a slash are folder entries. Dropping them leaves the same form FilesBelow
    // returns, so the two sets can be compared.
    if (!e.name.empty() && e.name.back() != '/') out.insert(e.name);
  }
  return out;
}

std::string SetupWorld::SetupLog() const {
  // stamped names: in name order the runs follow each other
  std::set<fs::path> files;
  // While there is no Log folder the loop has no entries and the result is empty, so the log can
  // be polled from the start.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(m_SetupDir / "Log", ec)) files.insert(e.path());
  std::string all;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    // A new stream per file: inserting an empty file's buffer sets failbit, which would block
    // later insertions into a shared stream.
    std::stringstream ss;
    ss << in.rdbuf();
    all += ss.str();
  }
  return all;
}

// Needs the application object before any page is built, and the skin before the frame is created.
// A frame that cannot be created or an unknown name gives a null rectangle, which callers should
// check before clicking.
QRect SetupWorld::SetupControl(const QString& name, int skin, int page) {
  App();
  const std::string setupExe = testing_support::BinPath("pensetup").string();
  tools::LoadSuiteConfig(setupExe, setup::kConfigResourceId);
  tools::LoadTranslationTable(setupExe, setup::kLangResourceId, testing_support::BinPath("").string());
  setup::ApplySkinSetting(skin);
  setup::ZInstallObj worker(setupExe);
  setup::ZMainFrame frame(worker);
  if (!frame.Create(nullptr, {})) return {};
  frame.ShowPage(page);
  dui::CControlUI* c = frame.GetPaintManager().FindControl(name);
  return c ? c->GetPos() : QRect();
}

// A window at (100, 50) and a rectangle at (10, 20) of 80x30 give the centre (49, 34) and a click
// at (149, 84). The position in `w` dates from its lookup, so a window that has moved since must
// be looked up again.
void SetupWorld::ClickIn(const XWindowInfo& w, const QRect& rc) {
  const QPoint c = rc.center();
  m_X->Click(w.x + c.x(), w.y + c.y());
}

bool SetupWorld::Shot(const XWindowInfo& w, const std::string& name) {
  return m_X->Screenshot(w, ScreensDir() / (name + ".png"));
}

// Each call overwrites the same file; the returned image is already loaded and stays valid.
QImage SetupWorld::Grab(const XWindowInfo& w) {
  const fs::path file = m_Dir.path() / "grab.png";
  return m_X->Screenshot(w, file) ? QImage(QString::fromStdString(file.string())) : QImage();
}

bool SetupWorld::WaitPainted(const XWindowInfo& w, int ms) {
  return testing_support::WaitUntil([&] { return Painted(Grab(w)); }, ms);
}

// Take `before` ahead of the action that should change the window, or the change may already be in
// it. An unreadable grab counts as unchanged.
bool SetupWorld::WaitChanged(const XWindowInfo& w, const QImage& before, int ms) {
  return testing_support::WaitUntil(
      [&] {
        const QImage now = Grab(w);
        return !now.isNull() && now != before;
      },
      ms);
}

// Compares the link target exactly, so `exe` must be absolute and free of symlinks. Once the file
// is deleted, Linux appends a suffix to the target and the process no longer matches.
std::optional<pid_t> SetupWorld::PidOf(const fs::path& exe) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Links of other users' processes usually cannot be read, and processes may end during the
    // scan; both are skipped.
    std::error_code lec;
    const fs::path image = fs::read_symlink(e.path() / "exe", lec);
    if (!lec && image == exe) return static_cast<pid_t>(std::stol(name));
  }
  return std::nullopt;
}

}  // namespace e2e
