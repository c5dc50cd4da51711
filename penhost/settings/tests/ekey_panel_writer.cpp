// Penpanel's side of EKeySetting.dt for the lock tests: takes the store's lock
// object "LOCK_EKCONFG", reads the file, announces itself, waits for the go
// signal, then writes its snapshot with one member added and lets go.
//   ekey_panel_writer <file> <member> <value> <ready file> <go file>

#include "foundation/key_func_rec.h"
#include "foundation/sys_helpers.h"
#include "penpanel/base/lock_obj.h"
#include "platform/core/file_io.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  const std::filesystem::path file = argv[1], ready = argv[4], go = argv[5];
  penpanel::ZLockObj lock;
  QString name = "LOCK_EKCONFG";
  if (!lock.Open(name, false) || !lock.Lock(-1)) return 3;
  Json::Value doc;
  foundation::ReadJsonFile(file.string(), doc, foundation::kJsonTextUtf8);
  std::ofstream(ready) << "locked";
  for (int i = 0; i < 60000 && !std::filesystem::exists(go); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  doc[argv[2]] = argv[3];
  const bool written = platform::ReplaceFileAtomically(file, foundation::EKeySettingText(doc)).ok();
  lock.Unlock();
  return written ? 0 : 4;
}
