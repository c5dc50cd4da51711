#pragma once
// The simulated injection sink. Every injected event is appended as one
// compact JSON line to <sim folder>/injected.jsonl, written in one write:
//   {"ev":"key","batch":B,"vk":V,"scan":S,"flags":F,"extra":E}
//   {"ev":"mouse","batch":B,"dx":X,"dy":Y,"data":D,"flags":F,"extra":E}
//       B numbers the SendInput calls of this process from 1, so the inputs
//       of one call share it; flags are the KEYEVENTF_/MOUSEEVENTF_ values
//   {"ev":"cursor","x":X,"y":Y}                     SetCursorPos, pixels
//   {"ev":"vm","report":"400a05..."}                one digitizer report, all
//                                                   65 bytes as lower-case hex
//   {"ev":"pointer","flags":F,"x":X,"y":Y,"penFlags":P,"penMask":M,
//    "pressure":Q,"tiltX":TX,"tiltY":TY,"pc":C}    one pointer record
// Every line also ends with "monoUs":T, the moment it was recorded on
// CLOCK_MONOTONIC in microseconds (one clock for all processes, so latency
// can be measured against it). Lines of several processes interleave whole;
// each line ends with '\n'. Past "injectedLimit" bytes (default 8 MiB) the
// file is renamed to injected.jsonl.1, replacing the previous one, and a new
// file starts, so the two hold the latest lines and stay bounded.
//
// The simulated desktop behind it is read from <sim folder>/inject.json when
// the seams are made (every member optional):
//   {"swapButtons": false, "cursor": [x, y], "digitizer": true, "pointer": true,
//    "desktop": [left, top, right, bottom], "injectedLimit": bytes}
// "digitizer" false: no virtual digitizer is present; "pointer" false: pointer
// injection cannot be initialised; "desktop" is the virtual desktop in pixels
// over which absolute moves land (default 0, 0, 1920, 1080). The cursor
// follows SetCursorPos and the injected mouse moves; key state follows the
// injected keys. "keyboardMouse": "x11" sends keyboard and mouse input to the
// real X display of $DISPLAY through XTest (when it can be opened) while the
// devices, the desktop files, the digitizer and pointer injection stay
// simulated: so a test sees the pen move a real X pointer.

#include <filesystem>
#include <memory>

#include "platform/inject/inject_seams.h"

namespace platform {

inline constexpr const char* kSimInjectedFile = "injected.jsonl";
inline constexpr const char* kSimInjectConfigFile = "inject.json";

InjectSeams CreateSimInjectSeams(const std::filesystem::path& simDir);

}  // namespace platform
