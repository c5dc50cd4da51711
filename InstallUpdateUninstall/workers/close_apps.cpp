/*
 * Finds and ends the suite's running programs before its files are touched. The marked window gets
 * a polite close request, and whatever matches by name, owner and folder is killed. Both ways then
 * poll until the target is gone or the time is up, and running out of time is not reported to the
 * caller.
 */
#include "InstallUpdateUninstall/workers/close_apps.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "InstallUpdateUninstall/common/suite_config.h"
#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "foundation/text_convert.h"
#include "platform/system/process.h"
#include "platform/system/process_list.h"
#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

namespace workers {
namespace fs = std::filesystem;

namespace {

constexpr auto kPoll = std::chrono::milliseconds(10);

// Tests the condition before the clock, so with 0 ms it is evaluated once and nothing sleeps.
template <class Pred>
void WaitWhile(Pred pred, uint32_t ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (pred() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(kPoll);
}

bool Listed(const std::vector<std::string>& names, const std::string& exe) {
  std::string lower = foundation::ToLowerAscii(exe);
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return foundation::ToLowerAscii(n) == lower; });
}

bool InFolders(const std::vector<std::string>& folders, const std::string& image) {
  if (image.empty()) return false;
  std::error_code ec;
  fs::path dir = fs::path(image).parent_path();
  return std::any_of(folders.begin(), folders.end(), [&](const std::string& f) {
    // Compares the folders themselves and not their spelling, so a path through a link matches.
    // Just the direct parent counts: /a/x64/app does not match /a. A folder that cannot be
    // examined gives an error and counts as no match.
    return !f.empty() && fs::equivalent(dir, f, ec);
  });
}

}  // namespace

std::vector<uint32_t> FindProgramsByName(const std::vector<std::string>& names, const std::vector<std::string>& folders) {
  std::vector<uint32_t> out;
  uint32_t self = platform::CurrentPid();
  uint32_t me = platform::CurrentUid();
  for (const auto& p : platform::ListProcesses()) {
    const auto ownedByMe = [&] {
      const platform::Result<uint32_t> uid = platform::GetProcessUid(p.pid);
      return uid && *uid == me;
    };
    // The name comes first, so owner and path are queried just for processes that already match
    // it.
    if (p.pid != self && Listed(names, p.exeName) && ownedByMe() &&
        InFolders(folders, platform::GetProcessImagePath(p.pid))) {
      out.push_back(p.pid);
    }
  }
  return out;
}

bool CloseMarkedWindow(uint32_t waitMs) {
  platform::WindowHandle wnd = platform::FindWindowByProp(tools::GetWndMarkName(), tools::GetWndMarkValue());
  if (wnd == 0) return false;
  platform::PostMessage(wnd, platform::WM_CLOSE, 0, 0);
  WaitWhile([wnd] { return platform::IsWindow(wnd); }, waitMs);
  return true;
}

int EndProgramsByName(const std::vector<std::string>& names, const std::vector<std::string>& folders,
                      uint32_t waitMs) {
  // The list is taken once: a program started afterwards is neither killed nor waited for.
  std::vector<uint32_t> pids = FindProgramsByName(names, folders);
  for (uint32_t pid : pids) (void)platform::KillProcess(pid);
  WaitWhile([&] {
    return std::any_of(pids.begin(), pids.end(), [](uint32_t pid) {
      // An ended child of ours stays a zombie until collected: that counts as gone.
      return platform::IsProcessAlive(pid) && !platform::GetProcessImagePath(pid).empty();
    });
  }, pids.empty() ? 0 : waitMs);
  // Counts the processes found, including one that outlasted the wait.
  return static_cast<int>(pids.size());
}

}  // namespace workers
