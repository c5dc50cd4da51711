#pragma once
// Whether a system service runs.

#include <cerrno>
#include <memory>
#include <string>

#include "platform/core/result.h"

namespace platform {

struct Environment;

class IServiceState {
 public:
  virtual ~IServiceState() = default;
  virtual bool IsRunning(const std::string& name) = 0;
  // Whether the system knows the service at all; a backend that can only see
  // running services answers IsRunning.
  virtual bool Exists(const std::string& name) { return IsRunning(name); }
  // Asks the system to start (or resume) the service; an error when the
  // request was refused. Nothing waits for the service here.
  virtual Result<void> Start(const std::string& name) { return SysError{ENOTSUP, "start service " + name}; }
};

// The simulation when env.simDir is set, else the Linux backend: the tablet
// input services are uinput (tablet_input.h); any other service counts as
// running while a process of that name runs (its /proc comm, which the kernel
// cuts to 15 characters).
std::unique_ptr<IServiceState> CreateServiceState(const Environment& env);

}  // namespace platform
