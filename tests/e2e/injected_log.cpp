/*
 * Turns the simulation's log of injected events into lists, counts and short texts that tests can
 * compare. Every query reads the file again from its start, so a caller can poll while the log
 * still grows. InputCount and InputText count the same key and mouse events, which lets a count
 * taken earlier serve as the starting point of a later text.
 */
#include "tests/e2e/injected_log.h"

#include <cstdio>
#include <fstream>

#include "foundation/json_helpers.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace e2e {
namespace {

constexpr const char* kInjectedFile = "injected.jsonl";
constexpr unsigned kKeyExtended = 0x1;  // KEYEVENTF_EXTENDEDKEY
constexpr unsigned kKeyUp = 0x2;        // KEYEVENTF_KEYUP

namespace json = foundation::json;

std::vector<Json::Value> ReadLines(const std::filesystem::path& simDir) {
  std::ifstream in(simDir / kInjectedFile);
  std::vector<Json::Value> out;
  for (std::string line; std::getline(in, line);) {
    Json::Value v;
    // A line that is only half written does not parse and is left out; a later call sees it whole.
    // A missing file gives an empty list.
    if (json::Parse(line, v) && v.isObject()) out.push_back(std::move(v));
  }
  return out;
}

bool IsInput(const Json::Value& v) {
  const std::string ev = json::GetString(v, "ev");
  return ev == "key" || ev == "mouse";
}

std::string Hex(unsigned v) {
  char b[16];
  std::snprintf(b, sizeof b, "%X", v);
  return b;
}

std::string InputItem(const Json::Value& v) {
  const unsigned flags = json::GetUInt(v, "flags", 0);
  if (json::GetString(v, "ev") == "key") {
    // Code 0xBB with flags 0x3 becomes "KBBeu": extended comes before up.
    std::string t = "K" + Hex(json::GetUInt(v, "vk", 0));
    if (flags & kKeyExtended) t += 'e';
    if (flags & kKeyUp) t += 'u';
    return t;
  }
  std::string t = "M" + Hex(flags);
  if (const int data = json::GetInt(v, "data", 0); data != 0) t += ":" + std::to_string(data);
  return t;
}

}  // namespace

std::vector<Json::Value> Injected(const std::filesystem::path& simDir, const std::string& ev) {
  std::vector<Json::Value> out;
  for (Json::Value& v : ReadLines(simDir))
    if (json::GetString(v, "ev") == ev) out.push_back(std::move(v));
  return out;
}

size_t InputCount(const std::filesystem::path& simDir) {
  size_t n = 0;
  for (const Json::Value& v : ReadLines(simDir)) n += IsInput(v) ? 1 : 0;
  return n;
}

std::string InputText(const std::filesystem::path& simDir, size_t from) {
  std::string text;
  size_t index = 0;
  int64_t batch = -1;
  for (const Json::Value& v : ReadLines(simDir)) {
    // The index moves for key and mouse events only, since other kinds leave the test early;
    // `from` = 2 drops the first two inputs.
    if (!IsInput(v) || index++ < from) continue;
    const int64_t b = json::GetInt64(v, "batch", -1);
    // Items K11, K41, K11u with batches 7, 7, 8 give "K11 K41 | K11u".
    if (!text.empty()) text += b == batch ? " " : " | ";
    batch = b;
    text += InputItem(v);
  }
  return text;
}

std::string KeyConfigCommand(const std::filesystem::path& ekeyFile, const std::string& senderMail) {
  Json::Value cmd1(Json::objectValue);
  cmd1["cmd"] = 1;
  cmd1["SenderMailName"] = senderMail;
  cmd1["param"]["EKeyCfgFilePath"] = ekeyFile.string();
  cmd1["param"]["UIAppPath"] = "";
  cmd1["param"]["LangName"] = "";
  cmd1["param"]["EnableInject"] = false;
  return json::ToCompact(cmd1);
}

bool PenUntil(testing_support::TabletSimProcess& sim, const std::filesystem::path& simDir, const std::string& ev,
              int limitMs, size_t after, const std::string& id) {
  return testing_support::WaitUntil(
      [&] {
        // Checked before sending, so no sample goes out when enough events are there already;
        // otherwise each poll sends one more.
        if (Injected(simDir, ev).size() > after) return true;
        sim.Send("pen " + id + " x=20000 y=12500 p=0");
        return false;
      },
      limitMs);
}

}  // namespace e2e
