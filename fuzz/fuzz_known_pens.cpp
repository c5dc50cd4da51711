// The known-pens file (pen.json in the user's data folder) as a user's disk
// may hold it: loaded, looked up, changed and written back. Nothing may
// crash or throw, and what was written reads back.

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
#include "penpanel/base/app_dirs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/panel_model.h"

using namespace penpanel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static penpanel::InstalledLogFile logFile;
  static penpanel::InstalledBaseState baseState;
  static penpanel::InstalledModel model;
  char tmpl[] = "/tmp/fuzz-known-pens-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = [] {
    const std::filesystem::path folder = GetDataDir().toStdString();
    std::filesystem::create_directories(folder);
    return folder / kKnownPensFile;
  }();
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  LoadKnownPens();
  std::vector<int> ids;
  for (const char* model : {"NORVI_DEV01", "", "Pens"}) {
    GetKnownPenIds(model, ids);
    for (int id : ids) IsNewPen(model, id);
    IsNewPen(model, 0);
  }
  AddKnownPen("NORVI_DEV01", 7);
  if (IsNewPen("NORVI_DEV01", 7)) std::abort();
  RemoveKnownPen("NORVI_DEV01", 7);
  RemoveKnownPen("NORVI_DEV02", 1);
  if (!LoadKnownPens()) std::abort();  // the file written back is a valid document
  if (!IsNewPen("NORVI_DEV01", 7)) std::abort();
  return 0;
}
