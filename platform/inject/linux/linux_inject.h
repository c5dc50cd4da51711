#pragma once
// The Linux injection backends.

#include <memory>

#include "platform/inject/input_injector.h"
#include "platform/inject/pointer_injector.h"
#include "platform/inject/virtual_digitizer.h"

namespace platform {

class IDisplays;

// XTest on the X display of $DISPLAY; null when there is no display or it
// lacks the XTEST extension.
std::unique_ptr<IInputInjector> CreateXTestInputInjector();
// uinput keyboard, relative mouse and absolute pointer, created at first use.
// Without a desktop to ask, the cursor cannot be read or placed.
std::unique_ptr<IInputInjector> CreateUinputInputInjector();
// Input through `uinput`; the cursor and the held keys asked of the X display
// behind `x` (the XTest backend), which sees the user's keyboards too.
std::unique_ptr<IInputInjector> CreateUinputWithXCursor(std::unique_ptr<IInputInjector> uinput,
                                                        std::unique_ptr<IInputInjector> x);
// The digitizer's pen on uinput, sized after the desktop `displays` report;
// Open fails when /dev/uinput is not writable.
std::unique_ptr<IVirtualDigitizer> CreateUinputDigitizer(std::unique_ptr<IDisplays> displays);
// Pointer records on a uinput pen spanning the virtual desktop in pixels, as
// `displays` report it at Init.
std::unique_ptr<IPointerInjector> CreateUinputPointerInjector(std::unique_ptr<IDisplays> displays);

}  // namespace platform
