// Penhost's side of the key records of EKeySetting.dt: its settings model
// loads the file, reads every key record into its ZKeyFunc, writes the record
// back in place and writes the whole document back once, under the file lock.
//   ekey_host_records <file>

#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/key_func.h"
#include "key_record_walk.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  penhost::settings::ZEKeyCfg cfg;
  if (!cfg.LoadEKeyCfg(argv[1])) return 3;
  cfg.SetStoredPath(argv[1]);
  int records = 0;
  cfg.SaveEKeyCfg([&](Json::Value& doc) {
    records = key_record_test::ForEachKeyRecord(doc, [](Json::Value& rec) {
      penhost::settings::ZKeyFunc func;
      penhost::settings::ParseKeyFunc(rec, func);
      rec = foundation::KeyFuncToJson(func);
    });
  });
  return records > 0 ? 0 : 4;
}
