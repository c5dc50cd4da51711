#pragma once
// ZUsageRecords: per connected device, how often each key was pressed per
// application, when the device came and went and a copy of its settings;
// handed to Penfetch by local mail when the device goes or Penhost stops.

#include <json/value.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace penhost::settings {

class ZEKeyCfg;

inline constexpr int kCmdServerSubmitRecord = 761317;
inline constexpr const char* kAllAppName = "AllApp";

// Key kinds of CountKeyUse.
inline constexpr int kUsageHKey = 0;
inline constexpr int kUsageSKey = 1;
inline constexpr int kUsagePKey = 2;
inline constexpr int kUsageMKey = 3;

// Posts a JSON mail (code 666) to the named mailbox; fire and forget.
using PostJsonMailFn = std::function<void(const std::string& mailName, const Json::Value& mail)>;

class ZUsageRecords {
 public:
  // `serverMailName` is the configuration's "Mail_Server".
  ZUsageRecords(const ZEKeyCfg& cfg, PostJsonMailFn post, std::string serverMailName);
  // The name asked at each send: the configuration may be read after this is made.
  ZUsageRecords(const ZEKeyCfg& cfg, PostJsonMailFn post, std::function<std::string()> serverMailName);

  void RecordDevConnect(const std::string& modelCode);
  void CountKeyUse(const std::string& modelCode, std::string_view appPath, int kind, int keyIndex,
                   int dialGroup);
  void RecordDevDisconnect(const std::string& modelCode);
  void SendUsageRecord(const std::string& modelCode);
  void SendAllUsageRecords();
  void RemoveUsageRecord(const std::string& modelCode);

  Json::Value Snapshot() const;  // a copy of the whole usage document

 private:
  static int64_t Now();
  bool BuildMail(const std::string& modelCode, Json::Value& mail) const;  // under m_Lock

  const ZEKeyCfg& m_Cfg;
  const PostJsonMailFn m_Post;
  const std::function<std::string()> m_ServerMailName;
  mutable std::mutex m_Lock;  // guards m_Doc; never held while mail is posted
  Json::Value m_Doc{Json::objectValue};
};

}  // namespace penhost::settings
