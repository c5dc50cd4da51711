#pragma once
// ZAppCfg: the fixed settings Penhost reads from "cfg/AppCfg.json" in the
// program folder's Res.rs, with the defaults that apply when a key is absent,
// and the process-wide injection switch the pen pipeline reads.

#include <json/value.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

#include "protocol/mailboxes.h"

namespace foundation {

inline constexpr const char* kResPackName = "Res.rs";
inline constexpr const char* kAppCfgEntry = "cfg/AppCfg.json";
using protocol::kDefaultCfgAppMail;
using protocol::kDefaultDriverMail;
using protocol::kDefaultServerMail;

class ZAppCfg {
 public:
  ZAppCfg() = default;
  ZAppCfg(const ZAppCfg&) = delete;
  ZAppCfg& operator=(const ZAppCfg&) = delete;

  // Reads and applies cfg/AppCfg.json of <programDir>/Res.rs (the running
  // executable's folder without an argument). A missing pack, entry or
  // unparsable text applies a null configuration: every key reads as absent.
  void Load();
  void Load(const std::filesystem::path& programDir);
  // Installs `value` and sets the injection switch from its "EnableInject".
  void Apply(Json::Value value);
  // The installed configuration, read without the lock: for a program that
  // applies it before its other threads start and never changes it afterwards.
  const Json::Value& Value() const { return m_Cfg; }

  // Read once, trimmed, the default when empty; the first non-empty result is
  // kept for the life of the process.
  std::string GetBrandName();
  std::string GetCfgAppMailName();
  std::string GetDriverMailName();
  std::string GetServerMailName();
  // As above, untrimmed and without default: stays unread while empty.
  std::string GetUIAppPath();
  // Read at every call; empty when absent.
  std::string GetLangName();

  // From the param of commands 1 and 4: "EnableInject" sets the injection
  // switch (false when absent); "UIAppPath" and "LangName" replace the
  // configuration's values (null when absent).
  void SetValues(const Json::Value& param);

  bool IsInjectEnabled() const { return m_InjectEnabled.load(); }
  void SetInjectEnabled(bool on) { m_InjectEnabled.store(on); }

 private:
  std::string GetCached(std::string& cache, const char* key, const char* def, bool trim);

  std::atomic<bool> m_InjectEnabled{false};
  std::mutex m_Lock;  // guards m_Cfg and the caches below
  Json::Value m_Cfg;
  std::string m_BrandName;
  std::string m_CfgAppMail;
  std::string m_DriverMail;
  std::string m_ServerMail;
  std::string m_UIAppPath;
};

// The process's configuration, created empty on first use and never destroyed
// (workers that read it may outlive the end of main()).
ZAppCfg& AppCfg();

}  // namespace foundation
