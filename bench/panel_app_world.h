#pragma once
// The world the benches of the real penpanel run in: a private Xvfb, runtime
// folder, program folder (penpanel, penhost and the packs), a simulated
// desktop with tablet-sim serving it, and the floor program (bench/qt_floor)
// the figures are compared with, run on the same X server.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/program_folder.h"
#include "tests/e2e/x_session.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

using XDisplay = struct _XDisplay;

namespace bench {

inline constexpr int kLimitMs = 20000;
inline constexpr int kMainWindowMinWidth = 900;

class PanelAppWorld {
 public:
  PanelAppWorld();
  ~PanelAppWorld();
  bool Ready() const { return m_X->Ready() && m_Dpy; }

  // Starts penpanel with a user data folder of its own: a first start (the
  // feature guide comes up) or the start of an installation that ran before.
  std::unique_ptr<testing_support::ChildProcess> StartPanel(bool firstStart);
  // Starts bench/qt_floor with these arguments.
  std::unique_ptr<testing_support::ChildProcess> StartFloor(const std::vector<std::string>& args);
  // A second start: the running penpanel shows or hides its window.
  void ToggleMainWindow();
  // Asks penpanel to end and waits for it.
  void Close(testing_support::ChildProcess& panel);

  // Whether a top-level window of the process, at least `minWidth` wide, is
  // mapped and its middle shows something drawn (mapped comes before painted).
  bool Painted(pid_t pid, int minWidth);
  bool Mapped(pid_t pid, int minWidth) { return WindowOf(pid, minWidth).has_value(); }
  std::optional<e2e::XWindowInfo> WindowOf(pid_t pid, int minWidth);
  // Saves the process's window at least `minWidth` wide to the build's screens/ folder.
  bool Shoot(pid_t pid, int minWidth, const std::string& pngName);
  // A left click at root coordinates (x, y) through XTest.
  void Click(int x, int y);
  // Presses the keys together through XTest, then lets them go in reverse order.
  void Chord(const std::vector<unsigned long>& keysyms);

  // A tablet plugged into the simulated desktop (Penhost sees it at its next scan).
  testing_support::TabletSimProcess& Tablets() { return *m_Tablets; }
  const std::filesystem::path& Dir() const { return m_Dir.path(); }

 private:
  testing_support::TempDir m_Dir;
  testing_support::ScopedRuntimeDir m_Runtime;
  std::unique_ptr<e2e::ProgramFolder> m_Programs;
  std::unique_ptr<e2e::XSession> m_X;
  XDisplay* m_Dpy = nullptr;  // our own connection: XTest and pixel probes
  std::unique_ptr<testing_support::TabletSimProcess> m_Tablets;
  int m_Run = 0;
};

// The figure of a run beside its floor's.
void PrintBesideFloor(const char* what, double value, double floor, const char* unit);

}  // namespace bench
