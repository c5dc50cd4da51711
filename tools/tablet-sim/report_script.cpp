/*
 * Turns script text into timed steps and packs pen, key, ring and dial values into raw input
 * reports. ParseScript feeds lines to ParseScriptLine, which splits the words, sorts them into
 * named and plain numbers, checks their ranges and calls a report builder. The values stay 64 bits
 * wide until they are checked, and the builders rely on that. A line adds its steps only after all
 * its checks have passed.
 */
#include "tools/tablet-sim/report_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "protocol/tablet_report.h"

namespace tabletsim {
namespace {

using namespace protocol::report;

// Coordinates travel as two low bytes and a separate high byte, hence the 24-bit limit.
constexpr uint32_t kMax24Bit = 0xFFFFFF;
constexpr double kPi = 3.14159265358979323846;

// Bytes a builder does not set stay zero.
std::vector<uint8_t> Blank(uint8_t kind) {
  std::vector<uint8_t> r(kUsbReportSize, 0);
  r[0] = kReportId;
  r[1] = kind;
  return r;
}

// "key=value" words into a map; plain words stay in order in `plain`.
bool Options(const std::vector<std::string>& words, size_t from, std::map<std::string, int64_t>& named,
             std::vector<int64_t>& plain, std::string& error) {
  for (size_t i = from; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    int64_t v = 0;
    if (!ParseNumber(eq == std::string::npos ? words[i] : words[i].substr(eq + 1), v)) {
      error = "not a number: " + words[i];
      return false;
    }
    // A repeated key keeps its last value. Names are not checked here: the verbs look up the ones
    // they know and ignore the rest.
    if (eq == std::string::npos)
      plain.push_back(v);
    else
      named[words[i].substr(0, eq)] = v;
  }
  return true;
}

int64_t Get(const std::map<std::string, int64_t>& m, const char* key, int64_t def) {
  auto it = m.find(key);
  return it == m.end() ? def : it->second;
}

// Writes `error` only on failure. ParseScriptLine uses this inside its branch conditions, so a
// failed check falls through to the last branch, which passes the message on.
bool InRange(int64_t v, int64_t lo, int64_t hi, const char* what, std::string& error) {
  if (v >= lo && v <= hi) return true;
  error = std::string(what) + " out of range: " + std::to_string(v);
  return false;
}

bool PenFrom(const std::map<std::string, int64_t>& o, PenSample& s, std::string& error) {
  const int64_t x = Get(o, "x", 0), y = Get(o, "y", 0), p = Get(o, "p", 0);
  const int64_t tx = Get(o, "tx", 0), ty = Get(o, "ty", 0), b = Get(o, "button", 0), id = Get(o, "penid", 0);
  // Checked before the narrowing below: p=65536 would otherwise become pressure 0, a hover instead
  // of a contact.
  if (!InRange(x, 0, kMax24Bit, "x", error) || !InRange(y, 0, kMax24Bit, "y", error) ||
      !InRange(p, 0, 0xFFFF, "p", error) || !InRange(tx, -128, 127, "tx", error) ||
      !InRange(ty, -128, 127, "ty", error) || !InRange(b, 0, 3, "button", error) ||
      !InRange(id, 0, 255, "penid", error))
    return false;
  s = PenSample{static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint16_t>(p),
                static_cast<int8_t>(tx), static_cast<int8_t>(ty), static_cast<int>(b), static_cast<uint8_t>(id)};
  return true;
}

// Needs four coordinates and options already checked by the caller. It adds n + 11 steps: five
// hovers, n contacts, five hovers and the pen-out report, so 111 for the default n of 100.
void Stroke(const std::vector<int64_t>& at, const std::map<std::string, int64_t>& o, std::vector<ScriptStep>& steps) {
  const int points = static_cast<int>(Get(o, "n", kDefaultStrokePoints));
  const double peak = static_cast<double>(Get(o, "p", kDefaultStrokePressure));
  PenSample s;
  s.tiltX = static_cast<int8_t>(Get(o, "tx", 0));
  s.tiltY = static_cast<int8_t>(Get(o, "ty", 0));
  s.x = static_cast<uint32_t>(at[0]);
  s.y = static_cast<uint32_t>(at[1]);
  for (int i = 0; i < kStrokeHoverReports; ++i) steps.push_back({PenReport(s), 0});
  for (int i = 0; i < points; ++i) {
    // Runs from 0 to 1 with both ends included: n=3 gives 0, 0.5 and 1. A single point stays at
    // the start and avoids dividing by zero.
    const double t = points > 1 ? static_cast<double>(i) / (points - 1) : 0.0;
    s.x = static_cast<uint32_t>(std::lround(at[0] + (at[2] - at[0]) * t));
    s.y = static_cast<uint32_t>(std::lround(at[1] + (at[3] - at[1]) * t));
    // A swell that never reaches 0 inside the stroke, so every point is contact.
    s.pressure = static_cast<uint16_t>(std::max(1.0, peak * (0.3 + 0.7 * std::sin(kPi * t))));
    // With a peak of 6000 the pressure starts near 1800, reaches 6000 in the middle and falls back
    // to about 1800.
    steps.push_back({PenReport(s), 0});
  }
  // The position is still the last point, so the pen lifts where the line ended.
  s.pressure = 0;
  for (int i = 0; i < kStrokeHoverReports; ++i) steps.push_back({PenReport(s), 0});
  steps.push_back({PenOutReport(), 0});
}

}  // namespace

std::vector<uint8_t> PenReport(const PenSample& s) {
  static constexpr uint8_t kKinds[4] = {kKindPen, kKindPenButton1, kKindPenButton2, kKindPenButton3};
  // The button picks the kind and the lowest bit marks contact. The mask keeps the index inside
  // the table.
  std::vector<uint8_t> r = Blank(static_cast<uint8_t>(kKinds[s.button & 3] | (s.pressure > 0 ? 1 : 0)));
  // Low bytes first: x = 0x012345 puts 0x45 and 0x23 here and 0x01 in the high byte further down.
  r[kPenXLow] = static_cast<uint8_t>(s.x);
  r[kPenXLow + 1] = static_cast<uint8_t>(s.x >> 8);
  r[kPenYLow] = static_cast<uint8_t>(s.y);
  r[kPenYLow + 1] = static_cast<uint8_t>(s.y >> 8);
  r[kPenPressure] = static_cast<uint8_t>(s.pressure);
  r[kPenPressure + 1] = static_cast<uint8_t>(s.pressure >> 8);
  r[kPenXHigh] = static_cast<uint8_t>(s.x >> 16);
  r[kPenYHigh] = static_cast<uint8_t>(s.y >> 16);
  // Negative tilt goes out as two's complement, so -1 is sent as 0xFF.
  r[kPenTiltX] = static_cast<uint8_t>(s.tiltX);
  r[kPenTiltY] = static_cast<uint8_t>(s.tiltY);
  r[kPenId] = s.penId;
  return r;
}

std::vector<uint8_t> PenOutReport() { return Blank(kKindPenOut); }

std::vector<uint8_t> KeyMaskReport(uint32_t mask) {
  std::vector<uint8_t> r = Blank(kKindExpressKeys);
  // Lowest byte first: mask 0x104 gives 04 01 00 00.
  for (int i = 0; i < 4; ++i) r[kKeyMask + i] = static_cast<uint8_t>(mask >> (8 * i));
  return r;
}

std::vector<uint8_t> TouchRingReport(uint8_t position) {
  std::vector<uint8_t> r = Blank(kKindTouchRing);
  r[kRingPosition] = position;
  return r;
}

std::vector<uint8_t> DialReport(uint8_t number, uint8_t direction) {
  std::vector<uint8_t> r = Blank(kKindDial);
  r[kDialNumber] = number;
  r[kDialValue] = direction;
  return r;
}

// Accepts the text only if all of it is one number that fits; otherwise `out` is left alone. Base
// 0 reads "0x10" as 16 and, by the C rules, "010" as 8.
bool ParseNumber(const std::string& text, int64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  out = v;
  return true;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  // Without a '#', find gives npos and substr takes the whole line.
  std::istringstream in(line.substr(0, line.find('#')));
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

bool ParseScriptLine(const std::string& line, std::vector<ScriptStep>& steps, std::string& error) {
  const std::vector<std::string> words = SplitWords(line);
  // Blank and comment lines succeed without adding a step.
  if (words.empty()) return true;
  const std::string& verb = words[0];
  std::map<std::string, int64_t> named;
  std::vector<int64_t> plain;
  // Handled before Options, which would refuse "e0" and read "10" as decimal.
  if (verb == "report") {
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < words.size(); ++i) {
      int64_t v = 0;
      // The prefix makes "e0" 224. A word that brings its own "0x" fails, as does "1ff", which
      // exceeds one byte.
      if (!ParseNumber("0x" + words[i], v) || v < 0 || v > 0xFF) {
        error = "not a hex byte: " + words[i];
        return false;
      }
      bytes.push_back(static_cast<uint8_t>(v));
    }
    if (bytes.empty()) {
      error = "report without bytes";
      return false;
    }
    steps.push_back({bytes, 0});
    return true;
  }
  if (!Options(words, 1, named, plain, error)) return false;
  if (verb == "pen") {
    PenSample s;
    if (!PenFrom(named, s, error)) return false;
    steps.push_back({PenReport(s), 0});
  } else if (verb == "leave") {
    steps.push_back({PenOutReport(), 0});
  } else if (verb == "keys" && plain.size() == 1 && InRange(plain[0], 0, 0xFFFFFFFFll, "mask", error)) {
    steps.push_back({KeyMaskReport(static_cast<uint32_t>(plain[0])), 0});
  } else if (verb == "ring" && plain.size() == 1 && InRange(plain[0], 0, 255, "position", error)) {
    steps.push_back({TouchRingReport(static_cast<uint8_t>(plain[0])), 0});
  } else if (verb == "dial" && plain.size() == 2 && InRange(plain[0], 0, 255, "dial", error) &&
             InRange(plain[1], 0, 255, "direction", error)) {
    steps.push_back({DialReport(static_cast<uint8_t>(plain[0]), static_cast<uint8_t>(plain[1])), 0});
  } else if (verb == "stroke" && plain.size() == 4) {
    for (int64_t v : plain)
      if (!InRange(v, 0, kMax24Bit, "coordinate", error)) return false;
    // At least one point and a pressure of at least 1 keep the stroke in contact; the upper limit
    // on n bounds the steps one line can create.
    if (!InRange(Get(named, "n", kDefaultStrokePoints), 1, 100000, "n", error) ||
        !InRange(Get(named, "p", kDefaultStrokePressure), 1, 0xFFFF, "p", error) ||
        !InRange(Get(named, "tx", 0), -128, 127, "tx", error) || !InRange(Get(named, "ty", 0), -128, 127, "ty", error))
      return false;
    Stroke(plain, named, steps);
  } else if (verb == "wait" && plain.size() == 1 && InRange(plain[0], 0, 600000, "wait", error)) {
    // An empty report is what marks a pause, even for "wait 0".
    steps.push_back({{}, static_cast<uint32_t>(plain[0])});
  } else {
    // Keeps a range message from a branch above. The caller must therefore pass an empty `error`,
    // or its old text would be reported.
    if (error.empty()) error = "bad line: " + line;
    return false;
  }
  return true;
}

bool ParseScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Fresh for each line, as ParseScriptLine needs. Steps of earlier good lines stay in `steps`
    // on failure, so the caller must drop them.
    std::string why;
    if (!ParseScriptLine(line, steps, why)) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace tabletsim
