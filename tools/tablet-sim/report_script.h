#pragma once
// Input reports of the simulated tablet (layout: protocol/tablet_report.h)
// and the script lines that make them.
//
// A script is one step per line ('#' starts a comment):
//   report <hex bytes...>                 one raw report, e.g. "report 08 80 10 00 ..."
//   pen x=<n> y=<n> [p=<n>] [tx=<n>] [ty=<n>] [button=0|1|2|3] [penid=<n>]
//                                         a pen report; p > 0 is contact
//   leave                                 the pen leaves the sensing range (kind 0x00)
//   keys <mask>                           express-key mask (kind 0xE0), 0 = all up
//   ring <position>                       touch ring (kind 0xF0), 0 = released
//   dial <number from 1> <direction>      dial turn (kind 0xF1)
//   stroke <x0> <y0> <x1> <y1> [n=<points>] [p=<peak pressure>] [tx=..] [ty=..]
//                                         hover in, a pressed line with a pressure
//                                         swell, lift, leave
//   wait <ms>                             a pause
// Numbers are decimal or 0x-hex. Reports are sent one per tick of the rate.

#include <cstdint>
#include <string>
#include <vector>

namespace tabletsim {

inline constexpr int kDefaultStrokePoints = 100;
inline constexpr int kDefaultStrokePressure = 6000;
inline constexpr int kStrokeHoverReports = 5;

struct PenSample {
  uint32_t x = 0;  // 24-bit
  uint32_t y = 0;
  uint16_t pressure = 0;
  int8_t tiltX = 0;
  int8_t tiltY = 0;
  int button = 0;  // 0 none, 1 and 2 barrel, 3 the third
  uint8_t penId = 0;
};

std::vector<uint8_t> PenReport(const PenSample& sample);
std::vector<uint8_t> PenOutReport();
std::vector<uint8_t> KeyMaskReport(uint32_t mask);
std::vector<uint8_t> TouchRingReport(uint8_t position);
std::vector<uint8_t> DialReport(uint8_t number, uint8_t direction);

struct ScriptStep {
  std::vector<uint8_t> report;  // empty for a pause
  uint32_t waitMs = 0;
};

// Appends the steps of one line. False with `error` naming the fault.
bool ParseScriptLine(const std::string& line, std::vector<ScriptStep>& steps, std::string& error);
// Every line of a script text; false at the first bad line ("line 3: ...").
bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

// "a=1 b=0x10 word" helpers shared with the command reader.
bool ParseNumber(const std::string& text, int64_t& out);
std::vector<std::string> SplitWords(const std::string& line);

}  // namespace tabletsim
