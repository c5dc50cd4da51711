// vk.js as a user's disk may hold it, through Penpanel's virtual-keyboard
// store: parsed, every keyboard read (keys, texts, window geometry), key
// functions renumbered as after a delete, written back and read again.
// Nothing may crash, throw or loop; key counts stay those of the types.

#include <json/value.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "penpanel/base/base_state.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd_geometry.h"
#include "penpanel/model/panel_model.h"

using namespace penpanel;

namespace {

std::filesystem::path g_Dir;

void Check(bool ok) {
  if (!ok) std::abort();
}

void ReadModel(const QString& model) {
  std::vector<QString> ids;
  GetVKeyBoardIDs(model, ids);
  for (const QString& id : ids) {
    sVKeyBoard* board = FindVKeyBoard(model, id);
    Check(board != nullptr);
    Check(board->KeyCount() == VKeyCountOfType(board->LayoutType));
    for (int i = -1; i <= board->KeyCount(); ++i) {
      sKeyFunc key;
      if (board->GetKey(i, key)) KeyFuncText(key, model, false);
    }
    const sVKeyWndGeometry g = GetVKeyWndGeometry(model, id);
    Check(g.width > 0 && g.width <= 1000 && g.height > 0 && g.height <= 1000);
  }
  MakeDefaultVKeyBoardName(GetVKeyBoardList(model), 1);
  Json::Value funcs = VKeyBoardListToJson(GetVKeyBoardList(model));
  RenumberVKeyBoardFuncs(funcs, 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static penpanel::InstalledLogFile logFile;
  static penpanel::InstalledBaseState baseState;
  static penpanel::InstalledModel model;
  static penpanel::InstalledVKeyBoardStore keyboards;
  char tmpl[] = "/tmp/fuzz-panel-vk-XXXXXX";
  g_Dir = mkdtemp(tmpl);
  setenv("XDG_DATA_HOME", g_Dir.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = g_Dir / "input.js";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  ClearVKeyBoardStore();
  if (ParseVKeyBoardFile(QString::fromStdString(file.string()))) {
    // Read, save, and read what was saved.
    for (const QString& model : {QStringLiteral("NORVI_DEV07"), QStringLiteral("M")}) ReadModel(model);
    SaveVKeyBoardFile();
    ClearVKeyBoardStore();
    LoadVKeyBoardFile();
  }
  ReadModel(QStringLiteral("NORVI_DEV07"));
  ClearVKeyBoardStore();
  return 0;
}
