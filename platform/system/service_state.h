#pragma once
// Whether a system service runs.

#include <memory>
#include <string>

namespace platform {

struct Environment;

class IServiceState {
 public:
  virtual ~IServiceState() = default;
  virtual bool IsRunning(const std::string& name) = 0;
};

// The simulation when env.simDir is set, else the Linux backend: a service
// counts as running while a process of that name runs (its /proc comm, which
// the kernel cuts to 15 characters).
std::unique_ptr<IServiceState> CreateServiceState(const Environment& env);

}  // namespace platform
