#include "platform/system/linux/x_errors.h"

#include <X11/Xlib.h>

#include <mutex>

namespace platform::x11 {
namespace {

thread_local unsigned long tXErrors = 0;

int CountXError(Display*, XErrorEvent*) {
  ++tXErrors;
  return 0;
}

}  // namespace

void CountXErrors() {
  static std::once_flag handlerSet;
  std::call_once(handlerSet, [] { XSetErrorHandler(&CountXError); });
}

unsigned long XErrorsOnThisThread() { return tXErrors; }

}  // namespace platform::x11
