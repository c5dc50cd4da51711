#include "penhost/settings/ekey_cfg.h"

#include "foundation/json_helpers.h"
#include "foundation/key_func_rec.h"
#include "foundation/sys_helpers.h"
#include "penhost/settings/ekey_file_lock.h"
#include "penhost/settings/json_text.h"
#include "penhost/settings/path_text.h"
#include "platform/core/file_io.h"

#include <string>

namespace penhost::settings {

namespace fj = foundation::json;

namespace {

const Json::Value* ObjectMember(const Json::Value& obj, const std::string& key) {
  const Json::Value& v = fj::Member(obj, key.c_str());
  return v.isObject() ? &v : nullptr;
}

std::string KeyName(int index) { return "key" + std::to_string(index); }

ZEKeyCfgHooks WithDefaultFileLock(ZEKeyCfgHooks hooks) {
  if (!hooks.withFileLock)
    hooks.withFileLock = [](const std::function<void()>& write) { return WithEKeyFileLock(write); };
  return hooks;
}

}  // namespace

ZEKeyCfg::ZEKeyCfg(ZEKeyCfgHooks hooks) : m_Hooks(WithDefaultFileLock(std::move(hooks))) {}

void ZEKeyCfg::Log(std::string_view line) const {
  if (m_Hooks.log) m_Hooks.log(line);
}

bool ZEKeyCfg::LoadEKeyCfg(const std::filesystem::path& path) {
  std::lock_guard lock(m_Lock);
  ++m_Generation;
  m_AppSections.clear();
  m_Doc = Json::Value();
  if (path.empty()) return false;
  Json::Value parsed;
  if (!foundation::ReadJsonFile(path.string(), parsed, foundation::kJsonTextUtf8)) {
    Log("EKeySetting.dt not loaded, missing or not JSON: " + path.string());
    return false;
  }
  if (!parsed.isObject()) {
    Log("EKeySetting.dt not loaded, its root is no object: " + path.string());
    return false;
  }
  m_Doc = std::move(parsed);
  return true;
}

void ZEKeyCfg::SetStoredPath(const std::filesystem::path& path) {
  std::lock_guard lock(m_Lock);
  m_StoredPath = path;
}

std::filesystem::path ZEKeyCfg::StoredPath() const {
  std::lock_guard lock(m_Lock);
  return m_StoredPath;
}

void ZEKeyCfg::ReloadEKeyCfg() {
  std::lock_guard lock(m_Lock);
  LoadEKeyCfg(m_StoredPath);
}

uint64_t ZEKeyCfg::Generation() const {
  std::lock_guard lock(m_Lock);
  return m_Generation;
}

// Penpanel may have saved since our last load, and it writes under the same
// file lock: so under that lock the file is read again, only our own change is
// patched into it, and the result replaces the file whole. Our document gets
// the same patch. Only a file that cannot be read is replaced by our document.
void ZEKeyCfg::SaveEKeyCfg(const std::function<void(Json::Value& doc)>& patch) {
  std::lock_guard lock(m_Lock);
  ++m_Generation;
  m_AppSections.clear();
  patch(m_Doc);
  if (m_StoredPath.empty()) {
    Log("EKeySetting.dt not written back: no file path yet");
    return;
  }
  bool written = false;
  auto write = [&] {
    Json::Value fresh;
    std::string text;
    if (foundation::ReadJsonFile(m_StoredPath.string(), fresh, foundation::kJsonTextUtf8) && fresh.isObject()) {
      patch(fresh);
      text = foundation::EKeySettingText(fresh);
    } else {
      text = foundation::EKeySettingText(m_Doc);
    }
    written = platform::ReplaceFileAtomically(m_StoredPath, text).ok();
  };
  const bool locked = m_Hooks.withFileLock(write);
  if (!locked)
    Log("EKeySetting.dt not written back: its file lock was not had");
  else if (!written)
    Log("EKeySetting.dt not written back: cannot replace " + m_StoredPath.string());
}

const Json::Value* ZEKeyCfg::DeviceSection(std::string_view modelCode) const {
  std::lock_guard lock(m_Lock);
  return ObjectMember(m_Doc, UpperAscii(modelCode));
}

const Json::Value* ZEKeyCfg::FindAppSection(const Json::Value& doc, std::string_view modelCode,
                                            std::string_view appPath) {
  const Json::Value* section = ObjectMember(doc, UpperAscii(modelCode));
  if (!section || appPath.empty()) return section;
  const std::string_view title = FileTitleView(appPath);
  const Json::Value& apps = fj::Member(*section, "Apps");
  if (!apps.isArray()) return section;
  for (Json::ArrayIndex i = 0; i < apps.size(); ++i) {
    const Json::Value& entry = apps[i];
    if (!entry.isObject()) continue;
    std::string_view entryTitle = FileTitleView(TrimView(StringView(fj::Member(entry, "AppPath"))));
    if (foundation::EqualsNoCaseAscii(entryTitle, title)) return &entry;
  }
  return section;
}

// The pen path asks this for every sample; the walk through "Apps" is done once per application.
const Json::Value* ZEKeyCfg::FindAppCfg(std::string_view modelCode, std::string_view appPath) const {
  std::lock_guard lock(m_Lock);
  m_KeyScratch.assign(modelCode).push_back('\n');
  m_KeyScratch.append(appPath);
  auto it = m_AppSections.find(m_KeyScratch);
  if (it != m_AppSections.end()) return it->second;
  const Json::Value* section = FindAppSection(m_Doc, modelCode, appPath);
  m_AppSections.emplace(m_KeyScratch, section);
  return section;
}

bool ZEKeyCfg::HasAppCfg(std::string_view modelCode, std::string_view appPath) const {
  std::lock_guard lock(m_Lock);
  std::string app = TrimBlanks(appPath);
  const Json::Value* section = DeviceSection(modelCode);
  if (app.empty() || !section) return false;
  return FindAppSection(m_Doc, modelCode, app) != section;
}

int ZEKeyCfg::GetKeyCfgGroupNum(std::string_view modelCode) const {
  std::lock_guard lock(m_Lock);
  const Json::Value* section = DeviceSection(modelCode);
  return section ? fj::GetInt(*section, "KeyCfgGroupNum") : 0;
}

bool ZEKeyCfg::GetKeyFunc(std::string_view modelCode, std::string_view appPath, int kind,
                          int keyIndex, ZKeyFunc& out) const {
  std::lock_guard lock(m_Lock);
  const Json::Value* section = FindAppCfg(modelCode, appPath);
  if (!section) return false;
  const Json::Value* map = nullptr;
  if (kind == kKindHKey || kind == kKindSKey) {
    // The group number is always the device's, also inside an application entry.
    std::string group = std::to_string(GetKeyCfgGroupNum(modelCode));
    const Json::Value& keyGroup = fj::Member(fj::Member(*section, "KeyGroup"), group.c_str());
    map = &fj::Member(keyGroup, kind == kKindHKey ? "HKeys" : "SKeys");
  } else if (kind == kKindTouchKey) {
    map = &fj::Member(*section, "TouchHKeys");
  } else {
    return false;
  }
  const Json::Value* record = ObjectMember(*map, KeyName(keyIndex));
  return record && ParseKeyFunc(*record, out);
}

bool ZEKeyCfg::GetCombKeyFunc(std::string_view modelCode, std::string_view appPath,
                              uint64_t keyMask, ZKeyFunc& out) const {
  std::lock_guard lock(m_Lock);
  const Json::Value* section = FindAppCfg(modelCode, appPath);
  if (!section) return false;
  const Json::Value* record = ObjectMember(fj::Member(*section, "CombKeys"), std::to_string(keyMask));
  return record && ParseKeyFunc(*record, out);
}

bool ZEKeyCfg::CopyDevEKeyCfg(std::string_view modelCode, Json::Value& out) const {
  std::lock_guard lock(m_Lock);
  const Json::Value* section = DeviceSection(TrimBlanks(modelCode));
  if (!section) return false;
  out = *section;
  return true;
}

int ZEKeyCfg::TabOpt(std::string_view modelCode, uint32_t bit) const {
  std::lock_guard lock(m_Lock);
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return 0;
  const Json::Value& opts = fj::Member(*section, "TabFuncOpts");
  if (!opts.isNumeric()) return -1;  // no options stored
  return static_cast<int>(static_cast<uint32_t>(fj::AsInt64(opts)) & bit);
}

int ZEKeyCfg::IsTabFuncOptOn(std::string_view modelCode, int kind) const {
  uint32_t bit = kind == kKindHKey ? kTabOptHKeys
               : kind == kKindSKey ? kTabOptSKeys
               : kind == kKindMKey ? kTabOptMKeys
                                   : 0;
  int v = TabOpt(modelCode, bit);
  return v < 0 ? 1 : v;  // without stored options every kind is on
}

int ZEKeyCfg::IsMultimediaKeyOn(std::string_view modelCode) const {
  int v = TabOpt(modelCode, kTabOptMultimedia);
  return v < 0 ? 0 : v;
}

int ZEKeyCfg::IsTouchKeyOn(std::string_view modelCode) const {
  int v = TabOpt(modelCode, kTabOptTouchKeys);
  return v < 0 ? 0 : v;
}

int ZEKeyCfg::IsKeyFuncNoticeOn(std::string_view modelCode) const {
  int v = TabOpt(modelCode, kTabOptKeyFuncNotice);
  return v < 0 ? 0 : v;
}

int ZEKeyCfg::GetScreenNum(std::string_view modelCode) const {
  std::lock_guard lock(m_Lock);
  const Json::Value* section = DeviceSection(modelCode);
  return section ? fj::GetInt(*section, "ScreenNum") : kScreenNumAll;
}

bool ZEKeyCfg::SwitchScreenNum(std::string_view modelCode, int count) {
  std::lock_guard lock(m_Lock);
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return false;
  if (count <= 1) return false;
  int current = fj::GetInt(*section, "ScreenNum");
  const std::string code = UpperAscii(modelCode);
  // A stored index at or past the count (a monitor was unplugged) wraps like
  // the last one, so the key never gets stuck on a screen that is gone.
  int next = current < 0 ? 0 : current + 1;
  if (next >= count) next = code.find(kPenDisplayMarker) != std::string::npos ? 0 : kScreenNumAll;
  SaveEKeyCfg([&](Json::Value& doc) {
    if (doc.isObject() && doc.isMember(code) && doc[code].isObject()) doc[code]["ScreenNum"] = next;
  });
  return true;
}

std::vector<std::string> ZEKeyCfg::GetAppPathList(std::string_view modelCode) const {
  std::lock_guard lock(m_Lock);
  std::vector<std::string> paths;
  const Json::Value* section = DeviceSection(modelCode);
  if (!section) return paths;
  const Json::Value& apps = fj::Member(*section, "Apps");
  if (!apps.isArray()) return paths;
  for (Json::ArrayIndex i = 0; i < apps.size(); ++i) {
    std::string path = TrimBlanks(fj::GetString(apps[i], "AppPath"));
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace penhost::settings
