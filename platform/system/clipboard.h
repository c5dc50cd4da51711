#pragma once
// Putting text on the desktop's clipboard.

#include <memory>
#include <string>

#include "platform/core/result.h"

namespace platform {

struct Environment;

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Replaces the clipboard's contents with `utf8`; an error when it could not.
  virtual Result<void> SetText(const std::string& utf8) = 0;
};

// The simulation when env.simDir is set, else the Linux backend. Serving an
// X11 selection needs a window and an event loop that outlive the call, which
// a driver process without windows does not have: that backend reports false.
std::unique_ptr<IClipboard> CreateClipboard(const Environment& env);

}  // namespace platform
