// The tuning files of the program folder as Penhost reads them:
// WintabMapMode.ini (by the driver and by the Wintab server's application
// rules) and DisableWinInk.cfg, each fed the same bytes, then asked the
// questions the driver asks.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "penhost/settings/tuning_files.h"
#include "penhost/wintab/app_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace penhost;
  static const fuzz::ScratchDir scratch("fuzz_tuning_files");
  const auto ini = scratch.Write(settings::kWintabMapModeFile, data, size);
  const settings::ZWintabMapMode mode = settings::LoadWintabMapModeIni(scratch.path());
  for (const char* app : {"C:\\Apps\\DrawboardPDF.exe", "", "/usr/bin/krita"}) {
    settings::IsNeedSetCursorPosPath(mode.NeedSetCursorPos, app, true);
    settings::IsNeedSetCursorPosPath(mode.NeedSetCursorPos, app, false);
  }

  settings::ZWinInkDisabledApps ink(scratch.Write(settings::kDisableWinInkFile, data, size));
  ink.IsWinInkDisabledApp("photoshop");
  ink.IsWinInkDisabledApp("");

  wintab::ZWintabAppRules rules;
  rules.LoadWintabAppRules(ini.string());
  std::string traced;
  rules.ClassifyWintabApp("SAI - Untitled", "C:\\Program Files\\SAI\\sai.exe", traced);
  rules.ClassifyWintabApp("", "", traced);
  rules.IsButtonsDisabledApp("C:\\x\\Photoshop.exe");
  return 0;
}
