#pragma once
// ZEKeyCfg: Penhost's copy of the user's device settings (EKeySetting.dt),
// one JSON document under one recursive lock, with the section choice, the
// key-function and tablet-option getters and the write-back of the two values
// the device itself changes (screen number, dial group).
//
// Lock order: the document lock (Mutex()) first, then the cross-process file
// lock that Penpanel's store also takes, only around the file write.

#include "penhost/settings/key_func.h"

#include <json/value.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace penhost::settings {

// Name of the cross-process lock of the file, as Penpanel's store opens it.
inline constexpr const char* kEKeyCfgLockName = "ZLockObj_20230228:LOCK_EKCONFG";

// TabFuncOpts bits tested by Penhost.
inline constexpr uint32_t kTabOptHKeys = 0x1;
inline constexpr uint32_t kTabOptSKeys = 0x2;
inline constexpr uint32_t kTabOptMKeys = 0x4;
inline constexpr uint32_t kTabOptMultimedia = 0x10;
inline constexpr uint32_t kTabOptTouchKeys = 0x20;
inline constexpr uint32_t kTabOptKeyFuncNotice = 0x100;

// Key kinds of GetKeyFunc and IsTabFuncOptOn.
inline constexpr int kKindHKey = 0;
inline constexpr int kKindSKey = 1;
inline constexpr int kKindMKey = 3;
inline constexpr int kKindTouchKey = 4;

inline constexpr int kScreenNumAll = -1;  // the whole desktop
inline constexpr const char* kPenDisplayMarker = "_M";  // model codes of pen displays

// Services the settings model needs from the process, chosen by its owner.
struct ZEKeyCfgHooks {
  std::function<void(std::string_view)> log;  // one log line; none = silent
  // Runs `write` while holding the cross-process file lock; false when the
  // lock could not be had (nothing ran). None = WithEKeyFileLock, the lock
  // Penpanel's store takes (ekey_file_lock.h).
  std::function<bool(const std::function<void()>& write)> withFileLock;
};

class ZEKeyCfg {
 public:
  explicit ZEKeyCfg(ZEKeyCfgHooks hooks = {});

  // Reads `path` into the document; the document is empty when that fails.
  bool LoadEKeyCfg(const std::filesystem::path& path);
  // The path of command 1: stored for reloads and write-backs.
  void SetStoredPath(const std::filesystem::path& path);
  std::filesystem::path StoredPath() const;
  void ReloadEKeyCfg();
  // Applies `patch` to the document and writes it to the stored path (see .cpp).
  void SaveEKeyCfg(const std::function<void(Json::Value& doc)>& patch);

  // The document lock; the getters take it themselves, callers that keep a
  // section pointer hold it across their use.
  std::recursive_mutex& Mutex() const { return m_Lock; }
  // Grows with every load and every write-back, so the readers' caches can tell theirs is stale.
  uint64_t Generation() const;

  // The document and its sections, valid while the caller holds Mutex(). Null when missing.
  const Json::Value& Document() const { return m_Doc; }
  const Json::Value* DeviceSection(std::string_view modelCode) const;
  const Json::Value* FindAppCfg(std::string_view modelCode, std::string_view appPath) const;
  static const Json::Value* FindAppSection(const Json::Value& doc, std::string_view modelCode,
                                           std::string_view appPath);

  bool HasAppCfg(std::string_view modelCode, std::string_view appPath) const;
  int GetKeyCfgGroupNum(std::string_view modelCode) const;
  bool GetKeyFunc(std::string_view modelCode, std::string_view appPath, int kind, int keyIndex,
                  ZKeyFunc& out) const;
  bool GetCombKeyFunc(std::string_view modelCode, std::string_view appPath, uint64_t keyMask,
                      ZKeyFunc& out) const;
  bool CopyDevEKeyCfg(std::string_view modelCode, Json::Value& out) const;
  int IsTabFuncOptOn(std::string_view modelCode, int kind) const;
  int IsMultimediaKeyOn(std::string_view modelCode) const;
  int IsTouchKeyOn(std::string_view modelCode) const;
  int IsKeyFuncNoticeOn(std::string_view modelCode) const;
  int GetScreenNum(std::string_view modelCode) const;
  // The screen-switch key: the next of `monitorCount` monitors (refreshed by
  // the caller), written back. False with one monitor or no device section.
  bool SwitchScreenNum(std::string_view modelCode, int monitorCount);
  std::vector<std::string> GetAppPathList(std::string_view modelCode) const;

  void Log(std::string_view line) const;

 private:
  int TabOpt(std::string_view modelCode, uint32_t bit) const;

  const ZEKeyCfgHooks m_Hooks;
  mutable std::recursive_mutex m_Lock;  // guards everything below
  Json::Value m_Doc;
  std::filesystem::path m_StoredPath;
  uint64_t m_Generation = 0;
  // Section choice per model and application, dropped with each generation.
  mutable std::unordered_map<std::string, const Json::Value*> m_AppSections;
  mutable std::string m_KeyScratch;
};

}  // namespace penhost::settings
