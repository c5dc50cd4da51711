#pragma once
// IKeyShell: what key functions ask of the desktop besides input: opening a
// program, file or web address, locking the session, the task manager,
// starting a plug-in program and the clipboard. Programs always start with
// argument vectors, never through a shell.

#include <memory>
#include <string>
#include <vector>

namespace platform {
class IClipboard;
struct Environment;
}  // namespace platform

namespace penhost::keys {

class IKeyShell {
 public:
  virtual ~IKeyShell() = default;
  // Opens `target` as the desktop opens a file, program or address.
  virtual bool OpenWithShell(const std::string& target) = 0;
  virtual bool LockSession() = 0;
  virtual bool OpenTaskManager() = 0;
  // Starts `program` with `args`; `error` gets the errno value on failure.
  virtual bool StartProgram(const std::string& program, const std::vector<std::string>& args,
                            int& error) = 0;
  virtual bool SetClipboardText(const std::string& text) = 0;
};

// The simulation when env.simDir is set (every request appended as a JSON
// line to <sim folder>/shell.jsonl, see sim_key_shell.cpp), else the desktop;
// clipboard texts go to `clipboard`, which outlives the shell.
std::unique_ptr<IKeyShell> CreateKeyShell(const platform::Environment& env, platform::IClipboard& clipboard);

}  // namespace penhost::keys
