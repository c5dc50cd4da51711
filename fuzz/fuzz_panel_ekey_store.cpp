// EKeySetting.dt and one-device import files as a user's disk may hold them,
// through Penpanel's store: parsed, every record reader asked for the models
// the file names and a few fixed ones, written back, imported. Nothing may
// crash, throw or loop; the records' numbers stay in their ranges.

#include <json/value.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "penpanel/base/base_state.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/driverlink/device_section_file.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/driverlink/screen_map.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/vk_list_store.h"

using namespace penpanel;

namespace {

// Set once at start-up, before the first input; it holds both the data folder and each run's
// input.dt.
std::filesystem::path g_Dir;

// Unlike assert, this still stops the process when NDEBUG is defined.
void Check(bool ok) {
  if (!ok) std::abort();
}

// The model need not be in the loaded file: the readers also run for names without a record.
void ReadModel(const QString& model) {
  TabFuncCfg tab;
  // Brightness is held to 1..5 only when the load succeeds, while the dials and keys below are
  // walked either way.
  if (LoadTabFuncCfgOf(model, QString(), tab)) Check(tab.GetBrightness() >= 1 && tab.GetBrightness() <= 5);
  for (const auto& [name, dial] : tab.MKeys) {
    sMuxKeyCfg copy = dial;
    for (auto& [group, g] : copy.groups) Check(g.DefaultFuncIndex >= 0 && g.DefaultFuncIndex <= 3);
    copy.CurFuncText();
  }
  for (const auto& [name, key] : tab.HKeys) KeyFuncText(key, model, true);
  PenCfg pen;
  LoadPenCfgOf(model, 0, QString(), pen);
  // Checked whatever the load returned, so a PenCfg left at its defaults must meet these bounds
  // too.
  Check(pen.MouseSpeed >= 0 && pen.MaxPressSensitivity >= 1);
  ScreenMapCfg map;
  LoadScreenMapCfgOf(model, QString(), map);
  // tab and map are reused, so each application's load runs over values left by the one before.
  for (const QString& app : ListAppPathsOf(model)) {
    LoadTabFuncCfgOf(model, app, tab);
    LoadScreenMapCfgOf(model, app, map);
  }
  GetKeyGroupNameOf(model, QStringLiteral("x.exe"), 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static penpanel::InstalledLogFile logFile;
  static penpanel::InstalledBaseState baseState;
  static penpanel::InstalledModel model;
  static penpanel::InstalledDriverLinkContext linkContext;
  static penpanel::InstalledVKeyBoardStore keyboards;
  char tmpl[] = "/tmp/fuzz-panel-ekey-XXXXXX";
  // mkdtemp writes the final name into tmpl, which is why that is a writable array and not a
  // literal.
  g_Dir = mkdtemp(tmpl);
  setenv("XDG_DATA_HOME", g_Dir.c_str(), 1);
  setenv("PENSUITE_RUNTIME_DIR", (g_Dir / "run").c_str(), 1);
  std::filesystem::create_directories(g_Dir / "run");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = g_Dir / "input.dt";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // parser opens the file.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Drops the previous input's records, so a failure depends on the current bytes alone.
  ResetEKeyStore();
  const QString path = QString::fromStdString(file.string());
  if (ParseEKeySettingFile(path)) {
    int models = 0;
    for (const std::string& model : EKeyDocument().getMemberNames()) {
      // Bounds the time per input: of six names, four are read and the fifth ends the loop.
      if (++models > 4) break;
      ReadModel(QString::fromStdString(model));
    }
  }
  // Runs after a failed parse as well, as do the save and import.
  ReadModel(QStringLiteral("NORVI_DEV07"));
  SaveEKeySetting();
  // The same bytes now serve as a one-device import file, and the model is read again afterwards.
  ImportDeviceSection(QStringLiteral("NORVI_DEV07"), path);
  ReadModel(QStringLiteral("NORVI_DEV07"));
  return 0;
}
