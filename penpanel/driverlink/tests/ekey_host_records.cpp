// Penhost's side of the key and dial records of EKeySetting.dt: its settings
// model loads the file, reads every key record into its ZKeyFunc and every
// full dial record into its ZMKeyState, writes each back in place and writes
// the whole document back once, under the file lock.
//   ekey_host_records <file> [dial records expected]

#include "penhost/settings/dial_state.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/key_func.h"
#include "key_record_walk.h"

#include <string>

namespace {

// Each member of every "MKeys" object that Penhost reads as a dial record.
int ThroughDialRecords(Json::Value& v) {
  if (!v.isObject() && !v.isArray()) return 0;
  int count = 0;
  if (v.isObject() && v.isMember("MKeys") && v["MKeys"].isObject()) {
    for (Json::Value& rec : v["MKeys"]) {
      penhost::settings::ZMKeyState state;
      if (!penhost::settings::ParseMKeyState(rec, state)) continue;
      rec = foundation::MKeyStateToJson(state);
      ++count;
    }
  }
  for (Json::Value& child : v) count += ThroughDialRecords(child);
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  penhost::settings::ZEKeyCfg cfg;
  if (!cfg.LoadEKeyCfg(argv[1])) return 3;
  cfg.SetStoredPath(argv[1]);
  int records = 0, dials = 0;
  cfg.SaveEKeyCfg([&](Json::Value& doc) {
    records = key_record_test::ForEachKeyRecord(doc, [](Json::Value& rec) {
      penhost::settings::ZKeyFunc func;
      penhost::settings::ParseKeyFunc(rec, func);
      rec = foundation::KeyFuncToJson(func);
    });
    dials = ThroughDialRecords(doc);
  });
  if (argc == 3 && dials != std::stoi(argv[2])) return 5;
  return records > 0 ? 0 : 4;
}
