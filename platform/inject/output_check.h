#pragma once
// Whether this desktop can take the pen driver's output: the simulated sink,
// a writable /dev/uinput, or an X display with the XTEST extension.

namespace platform {

struct Environment;

struct PenOutputCheck {
  bool simulated = false;
  bool uinputWritable = false;
  bool xtest = false;
  bool Available() const { return simulated || uinputWritable || xtest; }
};

PenOutputCheck CheckPenOutput(const Environment& env);

}  // namespace platform
