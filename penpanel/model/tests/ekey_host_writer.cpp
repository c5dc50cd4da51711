// Penhost's side of EKeySetting.dt for the two-writer test: its own settings
// model writes "ScreenNum" of one model back `count` times, as the screen-switch
// key does, each under the file lock both programs take.
//   ekey_host_writer <file> <model> <count>

#include "penhost/settings/ekey_cfg.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  penhost::settings::ZEKeyCfg cfg;
  if (!cfg.LoadEKeyCfg(argv[1])) return 3;
  cfg.SetStoredPath(argv[1]);
  const std::string model = argv[2];
  const int count = std::atoi(argv[3]);
  for (int i = 1; i <= count; ++i) cfg.SaveEKeyCfg([&](Json::Value& doc) { doc[model]["ScreenNum"] = i; });
  return 0;
}
