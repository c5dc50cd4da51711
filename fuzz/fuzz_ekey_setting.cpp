// EKeySetting.dt as the user's disk may hold it: malformed, truncated or with
// members of the wrong type. It is loaded and every getter Penhost's pen path,
// key functions and dials call is asked for the models it names; the two
// write-backs then run on the same file. Nothing may crash or throw, and the
// values that feed divisions and tables stay in range.

#include <json/value.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "penhost/settings/dial_settings.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/key_func.h"
#include "penhost/settings/pen_settings.h"

namespace ps = penhost::settings;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// One file per fuzzing process, removed when it exits.
struct ScratchFile {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("fuzz_ekey_setting." + std::to_string(getpid()) + ".dt");
  ~ScratchFile() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

const std::filesystem::path& FilePath() {
  static const ScratchFile file;
  return file.path;
}

void AskEverything(ps::ZEKeyCfg& cfg, const std::string& code, const std::string& app) {
  ps::ZPenSettings pen(cfg);
  ps::ZDialSettings dial(cfg);
  ps::ZKeyFunc f;
  cfg.HasAppCfg(code, app);
  cfg.GetKeyCfgGroupNum(code);
  for (int kind : {ps::kKindHKey, ps::kKindSKey, 2, ps::kKindMKey, ps::kKindTouchKey})
    for (int key = 0; key < 3; ++key) cfg.GetKeyFunc(code, app, kind, key, f);
  cfg.GetCombKeyFunc(code, app, 3, f);
  Json::Value copy;
  cfg.CopyDevEKeyCfg(code, copy);
  cfg.IsTabFuncOptOn(code, ps::kKindHKey);
  cfg.IsMultimediaKeyOn(code);
  cfg.IsKeyFuncNoticeOn(code);
  cfg.GetScreenNum(code);
  cfg.GetAppPathList(code);

  std::vector<int> ids;
  pen.GetPenIDs(code, ids);
  ids.push_back(0);
  for (int id : ids) {
    std::vector<ps::ZCurvePoint> curve;
    pen.GetPenCurve(code, app, id, curve);
    pen.GetPenKeyFunc(code, app, id, 1, f);
    std::vector<uint32_t> table;
    constexpr uint32_t kMaximum = 8191;
    pen.BuildPressureCurve(code, id, app, kMaximum, table);
    for (uint32_t v : table) Check(v <= kMaximum);
  }
  pen.IsPenTiltOn(code);
  pen.IsPenPressureOn(code);
  pen.GetMouseSpeed(code);
  pen.GetMaxPressSensitivity(code);
  pen.GetRotateAngle(code);
  std::vector<int32_t> calibration;
  pen.GetCalibrateParam(code, calibration);
  ps::ZArea area;
  if (pen.GetTabletArea(code, area)) Check(area.right >= area.left && area.bottom >= area.top);
  pen.GetScreenMapArea(code, app, area);

  for (int d = 0; d < 2; ++d) {
    ps::ZMKeyState state;
    dial.GetMKeyState(code, app, d, state);
    dial.GetMKeyCurGroupIndex(code, app, d);
    dial.GetMKeyGroupKeyFunc(code, app, d, 0, 0, f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ps::ZEKeyCfgHooks hooks;
  // The file lock is not what is fuzzed here.
  hooks.withFileLock = [](const std::function<void()>& write) {
    write();
    return true;
  };
  ps::ZEKeyCfg cfg(std::move(hooks));
  cfg.SetStoredPath(FilePath());
  if (!cfg.LoadEKeyCfg(FilePath())) return 0;

  std::vector<std::string> codes{"ABC_T1"};
  std::vector<std::string> apps{"", "C:\\Apps\\Painter.exe"};
  {
    std::lock_guard lock(cfg.Mutex());
    const Json::Value& doc = cfg.Document();
    for (const std::string& name : doc.getMemberNames()) {
      if (codes.size() >= 4) break;
      codes.push_back(name);
    }
  }
  for (const std::string& code : codes) {
    for (const std::string& app : cfg.GetAppPathList(code)) {
      if (apps.size() >= 4) break;
      apps.push_back(app);
    }
    for (const std::string& app : apps) AskEverything(cfg, code, app);
  }
  const std::string& code = codes.back();
  cfg.SwitchScreenNum(code, 3);
  ps::ZDialSettings dial(cfg);
  int index = 0;
  dial.SetMKeyCurGroupIndex(code, apps.back(), 0, true, index, ps::kMaxFuncGroups);
  dial.SetMKeyCurGroupIndex(code, apps.back(), 1, false, index, 0);
  // The written file loads again.
  ps::ZEKeyCfg again;
  Check(again.LoadEKeyCfg(FilePath()));
  return 0;
}
