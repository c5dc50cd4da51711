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

// The simulation when env.simDir is set, else the X11 selection owner: the
// text stays on offer, served by a thread of the backend, until another
// client takes the selection or the backend goes.
std::unique_ptr<IClipboard> CreateClipboard(const Environment& env);

}  // namespace platform
