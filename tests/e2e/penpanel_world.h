#pragma once
// The world the end-to-end tests run the real penpanel in: a private X server,
// runtime folder, program folder (penpanel and penhost with the packs and the
// log switch), user data folder and simulated desktop, and tablet-sim serving
// the simulated tablets. Penpanel starts Penhost itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/program_folder.h"
#include "tests/e2e/x_session.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace e2e {

inline constexpr int kPanelLimitMs = 20000;
inline constexpr const char* kPanelModel = "NORVI_DEV07";
// The main window is 1000 x 670; the tray icon's window is far smaller.
inline constexpr int kMainWindowMinWidth = 900;

class PenpanelWorld : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts build/bin/penpanel from the program folder; `first` false writes the
  // user settings of an installation that ran before (no feature guide).
  std::unique_ptr<testing_support::ChildProcess> StartPenpanel(const std::string& outName = "penpanel.out");
  void MarkNotFirstStart(int skin = 0);
  // Presses the keys together through XTest, then lets them go in reverse order.
  void Chord(const std::vector<unsigned long>& keysyms);
  // Presses and releases mouse button `button` at (x, y) through XTest.
  void ClickButton(int x, int y, unsigned button);
  // The tray host's window while it holds an icon; nullopt without a tray host.
  std::optional<XWindowInfo> TrayHostWindow();
  // Whether a window's middle shows something drawn (a window is mapped before it is painted).
  bool IsPainted(const XWindowInfo& w);
  // Saves the shown main window to the build's screens/ once it is painted
  // (and, given an earlier shot's name, once it differs from that one).
  bool ShootMainWindow(pid_t pid, const std::string& pngName, const std::string& unlikePng = {});
  // What a started penpanel printed.
  std::string Output(const std::string& outName = "penpanel.out") const;
  std::vector<std::string> Env() const;

  // Penhost processes started from our program folder.
  std::vector<uint32_t> PenhostPids() const;
  // Every Penpanel log of the user's log folder, oldest first.
  std::string PanelLog() const;
  bool WaitPanelLog(const std::string& text, int count = 1, int limitMs = kPanelLimitMs) const;
  // The main window when it is mapped.
  std::optional<XWindowInfo> MainWindowOf(pid_t pid);
  bool WaitMainWindow(pid_t pid, bool shown, int limitMs = kPanelLimitMs);

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  const std::filesystem::path m_SimDir = m_Dir.path() / "sim";
  const std::filesystem::path m_Home = m_Dir.path() / "home";  // the data home (XDG_DATA_HOME)
  // Chosen by a derived fixture before SetUp: the real desktop backends (no
  // simulated world, no tablet-sim) with a private HOME and system root, and
  // whether a tray host runs.
  bool m_RealDesktop = false;
  bool m_WithTrayHost = true;
  const std::filesystem::path m_UserHome = m_Dir.path() / "user";
  const std::filesystem::path m_SystemRoot = m_Dir.path() / "root";
  ProgramFolder m_Programs{{"penpanel", "penhost"}};
  std::unique_ptr<XSession> m_X;
  XDisplay* m_Dpy = nullptr;  // our own connection, for XTest and the tray host
  std::unique_ptr<testing_support::ChildProcess> m_TrayHost;
  std::unique_ptr<testing_support::TabletSimProcess> m_Sim;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_SavedEnv;
};

int CountOf(const std::string& text, const std::string& what);

}  // namespace e2e
