#pragma once
// The world of the installer's and uninstaller's end-to-end tests: a private
// X server, a system root in a temporary folder (every path the tool programs
// touch lies below it), and Pensetup copied into a folder of its own with
// logging switched on. Controls are found by name in the same pages built in
// this process, then clicked through XTest on the real program's window.

#include <sys/types.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/x_session.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace e2e {

inline constexpr int kWindowLimitMs = 20000;
inline constexpr int kInstallLimitMs = 60000;

class SetupWorld {
 public:
  SetupWorld();
  ~SetupWorld();  // a settings application the installer started is closed first
  // Sends the removal tool's close command to a running settings application and waits until it and its
  // driver are gone; true when none runs afterwards.
  bool CloseSettingsApp();

  bool Ready() const { return m_X && m_X->Ready(); }
  XSession& X() { return *m_X; }
  const std::filesystem::path& Root() const { return m_Root; }
  const std::filesystem::path& Dir() const { return m_Dir.path(); }
  std::vector<std::string> Env() const;

  // Starts the copy of Pensetup.
  std::unique_ptr<testing_support::ChildProcess> StartSetup();
  // The program folder an installation writes (system paths of the root).
  std::filesystem::path ProgramFolder() const;
  std::filesystem::path DataFolder() const;
  // Files below `dir`, relative, sorted.
  static std::set<std::string> FilesBelow(const std::filesystem::path& dir);
  // Entry names of the payload carried by Pensetup.
  std::set<std::string> PayloadEntries() const;
  // Pensetup's log so far.
  std::string SetupLog() const;

  // Rectangle of a named control of Pensetup's window, laid out here by the
  // same pages (the window's client coordinates).
  QRect SetupControl(const QString& name, int skin = 0, int page = 0);
  // Clicks the middle of a rectangle of window `w`.
  void ClickIn(const XWindowInfo& w, const QRect& rc);
  bool Shot(const XWindowInfo& w, const std::string& name);
  // What window `w` shows now (null when it cannot be read).
  QImage Grab(const XWindowInfo& w);
  // Waits until `w` shows more than one colour: it has been painted, so its
  // program handles input.
  bool WaitPainted(const XWindowInfo& w, int ms = kWindowLimitMs);
  // Waits until `w` shows something else than `before`.
  bool WaitChanged(const XWindowInfo& w, const QImage& before, int ms = kWindowLimitMs);
  // A running process of this user started from `exe`.
  static std::optional<pid_t> PidOf(const std::filesystem::path& exe);

 private:
  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Dir;
  std::optional<std::string> m_DataHome;  // XDG_DATA_HOME before this world
  std::filesystem::path m_Root;
  std::filesystem::path m_SetupDir;
  std::unique_ptr<XSession> m_X;
};

// Where the uninstaller's pages put their controls (fixed sizes only).
inline constexpr int kBottomButtonY = 279;   // y of the bottom push buttons' middle
inline constexpr int kUninstallYesX = 305;
inline constexpr int kUninstallNoX = 175;
inline constexpr int kCentreX = 241;

}  // namespace e2e
