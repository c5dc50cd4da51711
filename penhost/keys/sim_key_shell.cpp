// The simulated desktop of the key functions: every request is appended to
// <sim folder>/shell.jsonl as one JSON line and succeeds:
//   {"open": "<target>"}                      OpenWithShell
//   {"lock": true}                            LockSession
//   {"taskmgr": true}                         OpenTaskManager
//   {"start": "<program>", "args": [...]}     StartProgram
// The clipboard is the simulated desktop's (clipboard.jsonl).

#include <json/value.h>

#include <mutex>

#include "penhost/keys/desktop_key_shell.h"
#include "platform/system/clipboard.h"
#include "platform/system/sim/sim_files.h"

namespace penhost::keys {
namespace {

class SimKeyShell final : public IKeyShell {
 public:
  SimKeyShell(std::filesystem::path file, platform::IClipboard& clipboard)
      : m_File(std::move(file)), m_Clipboard(clipboard) {}

  bool OpenWithShell(const std::string& target) override {
    Json::Value line(Json::objectValue);
    line["open"] = target;
    return Append(line);
  }
  bool LockSession() override {
    Json::Value line(Json::objectValue);
    line["lock"] = true;
    return Append(line);
  }
  bool OpenTaskManager() override {
    Json::Value line(Json::objectValue);
    line["taskmgr"] = true;
    return Append(line);
  }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                    int& error) override {
    Json::Value line(Json::objectValue);
    line["start"] = program;
    Json::Value& list = line["args"] = Json::Value(Json::arrayValue);
    for (const std::string& a : args) list.append(a);
    error = 0;
    return Append(line);
  }
  bool SetClipboardText(const std::string& text) override { return m_Clipboard.SetText(text).ok(); }

 private:
  bool Append(const Json::Value& line) {
    std::lock_guard lock(m_Lock);
    return platform::sim::AppendJsonLine(m_File, line).ok();
  }

  std::mutex m_Lock;  // keeps this process's lines in call order
  const std::filesystem::path m_File;
  platform::IClipboard& m_Clipboard;
};

}  // namespace

std::unique_ptr<IKeyShell> CreateSimKeyShell(const std::filesystem::path& simDir, platform::IClipboard& clipboard) {
  return std::make_unique<SimKeyShell>(simDir / kSimShellFile, clipboard);
}

}  // namespace penhost::keys
