#include "penhost/settings/usage_records.h"

#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/path_text.h"
#include "platform/core/clock.h"

#include <chrono>
#include <vector>

namespace penhost::settings {

namespace {

const char* KindMember(int kind) {
  switch (kind) {
    case kUsageSKey: return "SKey";
    case kUsagePKey: return "PKey";
    case kUsageMKey: return "MKey";
    default: return "HKey";
  }
}

// The member `key` of `parent`, made an object when it is missing or of another type.
Json::Value& ObjectAt(Json::Value& parent, const std::string& key) {
  Json::Value& v = parent[key];
  if (!v.isObject()) v = Json::Value(Json::objectValue);
  return v;
}

}  // namespace

ZUsageRecords::ZUsageRecords(const ZEKeyCfg& cfg, PostJsonMailFn post, std::string serverMailName)
    : ZUsageRecords(cfg, std::move(post), [name = std::move(serverMailName)] { return name; }) {}

ZUsageRecords::ZUsageRecords(const ZEKeyCfg& cfg, PostJsonMailFn post, std::function<std::string()> serverMailName)
    : m_Cfg(cfg), m_Post(std::move(post)), m_ServerMailName(std::move(serverMailName)) {}

int64_t ZUsageRecords::Now() {
  auto since = platform::Clock().Now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

void ZUsageRecords::RecordDevConnect(const std::string& modelCode) {
  Json::Value settings;
  if (!m_Cfg.CopyDevEKeyCfg(modelCode, settings)) settings = Json::Value();
  std::lock_guard lock(m_Lock);
  Json::Value& record = ObjectAt(m_Doc, modelCode);
  record["EkCfg"] = std::move(settings);
  record["ConnectTime"] = Json::Int64(Now());
}

void ZUsageRecords::CountKeyUse(const std::string& modelCode, std::string_view appPath, int kind,
                                int keyIndex, int dialGroup) {
  std::string app(FileNameView(TrimView(appPath)));
  if (app.empty()) app = kAllAppName;
  std::lock_guard lock(m_Lock);
  Json::Value& apps = ObjectAt(ObjectAt(m_Doc, modelCode), "Record");
  Json::Value* keys = &ObjectAt(ObjectAt(apps, app), KindMember(kind));
  if (kind == kUsageMKey) keys = &ObjectAt(*keys, "Group" + std::to_string(dialGroup));
  Json::Value& counter = (*keys)["key" + std::to_string(keyIndex)];
  counter = Json::Int64((counter.isIntegral() ? counter.asInt64() : 0) + 1);
}

bool ZUsageRecords::BuildMail(const std::string& modelCode, Json::Value& mail) const {
  const Json::Value* record = m_Doc.find(modelCode.data(), modelCode.data() + modelCode.size());
  // A device whose keys were never pressed has nothing to report.
  if (!record || !record->isObject() || !record->isMember("Record")) return false;
  mail = Json::Value(Json::objectValue);
  mail["cmd"] = kCmdServerSubmitRecord;
  mail["data"]["Record"] = *record;
  mail["data"]["RDCode"] = modelCode;
  return true;
}

void ZUsageRecords::SendUsageRecord(const std::string& modelCode) {
  Json::Value mail;
  {
    std::lock_guard lock(m_Lock);
    if (!BuildMail(modelCode, mail)) return;
  }
  if (m_Post) m_Post(m_ServerMailName(), mail);
}

void ZUsageRecords::SendAllUsageRecords() {
  std::vector<Json::Value> mails;
  {
    std::lock_guard lock(m_Lock);
    for (const std::string& code : m_Doc.getMemberNames()) {
      Json::Value mail;
      if (BuildMail(code, mail)) mails.push_back(std::move(mail));
    }
  }
  if (!m_Post || mails.empty()) return;
  const std::string box = m_ServerMailName();
  for (const Json::Value& mail : mails) m_Post(box, mail);
}

void ZUsageRecords::RecordDevDisconnect(const std::string& modelCode) {
  Json::Value mail;
  bool send = false;
  {
    std::lock_guard lock(m_Lock);
    if (m_Doc.isMember(modelCode)) {
      ObjectAt(m_Doc, modelCode)["DisconnectTime"] = Json::Int64(Now());
      send = BuildMail(modelCode, mail);
      m_Doc.removeMember(modelCode);
    }
  }
  if (send && m_Post) m_Post(m_ServerMailName(), mail);
}

void ZUsageRecords::RemoveUsageRecord(const std::string& modelCode) {
  std::lock_guard lock(m_Lock);
  m_Doc.removeMember(modelCode);
}

Json::Value ZUsageRecords::Snapshot() const {
  std::lock_guard lock(m_Lock);
  return m_Doc;
}

}  // namespace penhost::settings
