#pragma once
// CPencheckApp: Pencheck's start-up. One instance at a time; with
// "[silent=1]" anywhere in its arguments (any case) it repairs without a
// window, else it shows its window until it is closed.

#include <QByteArray>

#include "pencheck/checks/silent_repair.h"

#include <string>
#include <vector>

namespace pencheck {

inline constexpr const char* kInstanceMutex = "PencheckApp@Instance";
using pencheck::kSilentSwitch;
inline constexpr const char* kSkinResourceType = "ZIP_SKIN";
inline constexpr int kSkinResourceId = 131;
inline constexpr const char* kIconResourceType = "ICON";
inline constexpr int kIconResourceId = 128;

// Whether the arguments ask for the silent repair.
bool IsSilentCommandLine(const std::vector<std::string>& args);

class CPencheckApp {
 public:
  // Runs the whole program; always false (the program then ends). `argc` and
  // `argv` are handed to the window toolkit when a window is shown.
  bool InitInstance(int& argc, char** argv);

 private:
  void ShowMainFrame();
  QByteArray m_skin;
};

}  // namespace pencheck
