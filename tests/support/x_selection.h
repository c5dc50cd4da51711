#pragma once
// An X client asking for a selection as an application does on paste:
// ConvertSelection into a property of its own window, then the owner's
// answer read back. Include it after gtest (Xlib's macros clash with it).

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <climits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct SelectionAnswer {
  bool refused = false;            // the owner answered with no property
  std::string type;                // the property's type, by name
  std::string bytes;               // format 8 data as it came
  std::vector<std::string> atoms;  // type ATOM: the names
};

inline std::string AtomName(Display* d, Atom atom) {
  if (atom == 0) return {};
  char* name = XGetAtomName(d, atom);
  std::string text = name ? name : "";
  if (name) XFree(name);
  return text;
}

// Asks the owner of `selection` for it as `target` on behalf of `window`;
// nullopt when no answer came within `limitMs`. Other events stay queued.
inline std::optional<SelectionAnswer> AskSelection(Display* d, Window window, const char* selection,
                                                   const char* target, int limitMs = 5000) {
  const Atom property = XInternAtom(d, "PENSUITE_TEST_PASTE", False);
  XDeleteProperty(d, window, property);
  XConvertSelection(d, XInternAtom(d, selection, False), XInternAtom(d, target, False), property, window,
                    CurrentTime);
  XFlush(d);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  XEvent ev;
  while (!XCheckTypedWindowEvent(d, window, SelectionNotify, &ev)) {
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  SelectionAnswer answer;
  if (ev.xselection.property == 0) {
    answer.refused = true;
    return answer;
  }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, window, ev.xselection.property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                     &count, &after, &data);
  answer.type = AtomName(d, type);
  if (data && format == 8) answer.bytes.assign(reinterpret_cast<const char*>(data), count);
  if (data && format == 32 && type == XA_ATOM) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);  // Xlib gives format 32 as longs
    for (unsigned long i = 0; i < count; ++i) answer.atoms.push_back(AtomName(d, atoms[i]));
  }
  if (data) XFree(data);
  return answer;
}

}  // namespace testing_support
