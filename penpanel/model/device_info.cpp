/*
 * Turns the tablet information JSON into a DeviceInfo and keeps such records in a set keyed by
 * trimmed UUID. FromJson fills the record that the other DeviceInfo methods read, choosing a
 * display name by language or finding a multimedia key or dial type. ZDevSet stores and hands out
 * copies, so a later change to a caller's record does not reach the set.
 */
#include "penpanel/model/device_info.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/language.h"

#include <QDebug>

namespace penpanel {
namespace {

namespace fj = foundation::json;

QString Text(const Json::Value& v, const char* key) { return QString::fromStdString(fj::GetString(v, key)); }

// Cuts a name at its first parenthesis: "Pad 12(B)" becomes "Pad 12". A name without one is
// returned whole.
QString BeforeParen(const QString& s) {
  const int at = s.indexOf(QChar('('));
  return at < 0 ? s : s.left(at);
}

}  // namespace

void DeviceInfo::FromJson(const Json::Value& info) {
  *this = DeviceInfo();
  maxX = fj::GetInt(info, "maxX");
  maxY = fj::GetInt(info, "maxY");
  maxP = fj::GetInt(info, "maxP");
  hkeyNum = fj::GetInt(info, "hbtnNum");
  skeyNum = fj::GetInt(info, "sbtnNum");
  penKeyNum = fj::GetInt(info, "pbtnNum");
  const std::pair<const char*, uint32_t> flags[] = {
      {"bMonitor", kCapMonitor},       {"bOSD", kCapOSD},           {"bLCD", kCapLCD},
      {"bDormant", kCapDormant},       {"bBluetooth", kCapBluetooth}, {"bBattery", kCapBattery},
      {"bMultimedia", kCapMultimedia}, {"bIsTouchHKey", kCapTouchHKey}, {"bIsTouchMonitor", kCapTouchMonitor}};
  for (const auto& [key, bit] : flags) {
    if (fj::GetBool(info, key)) caps |= bit;
  }
  bluetoothConnected = fj::GetBool(info, "BluetoothConnected");
  rdCodeRaw = Text(info, "sRDCodeOrg");
  modelCode = Text(info, "sDevType");
  penType = Text(info, "sPenType");
  firmware = Text(info, "sDevVer");
  uuid = Text(info, "UUID");
  const Json::Value& dials = fj::Member(info, "MKeyCfg");
  if (dials.isArray()) {
    dialNum = static_cast<int32_t>(dials.size());
    for (const Json::Value& d : dials) dialTypes.push_back(fj::GetInt(d, "MKeyType"));
  }
  multimedia = fj::Member(info, "Multimedia");
  productName = BeforeParen(Text(info, "sProductName"));
  productNameAbroad = BeforeParen(Text(info, "sProductName_Abroad"));
}

// CN and TCN prefer productName and other languages productNameAbroad. When the preferred name is
// empty the other one is used, so the result is empty only if both are.
QString DeviceInfo::DisplayName() const {
  const QString lang = GetLanguage();
  const bool chinese = lang == QLatin1String("CN") || lang == QLatin1String("TCN");
  const QString& first = chinese ? productName : productNameAbroad;
  const QString& second = chinese ? productNameAbroad : productName;
  return first.isEmpty() ? second : first;
}

bool DeviceInfo::GetMultimediaKeyFuncType(int keyCode, int& funcType) const {
  if (!multimedia.isObject()) return false;
  // The count comes from the JSON, so the cap keeps a damaged value from running the loop for
  // long. A negative count means no keys.
  const int count = std::min(fj::GetInt(multimedia, "KeyCount"), 256);
  for (int n = 0; n < count; ++n) {
    const Json::Value& key = fj::Member(multimedia, "Key" + std::to_string(n));
    if (key.isObject() && fj::GetInt(key, "KeyCode", -1) == keyCode) {
      funcType = fj::GetInt(key, "FuncType");
      return true;
    }
  }
  return false;
}

int32_t DeviceInfo::DialType(int index) const {
  return index >= 0 && static_cast<size_t>(index) < dialTypes.size() ? dialTypes[index] : 0;
}

// Refuses a blank UUID or a model code under 7 characters: 6 fail, 7 pass. A UUID already in the
// set also returns false and keeps its first record, so RemoveDev must come before an update.
bool ZDevSet::AddDev(const DeviceInfo& info) {
  const QString key = info.uuid.trimmed();
  if (key.isEmpty()) return false;
  if (info.modelCode.size() < kMinModelCodeLength) {
    qDebug().noquote() << "ZDevSet::AddDev Error Info  sDevType=:" + info.modelCode;
    return false;
  }
  return m_Devs.emplace(key, info).second;
}

bool ZDevSet::FindDev(const QString& uuid, DeviceInfo& out) const {
  auto it = m_Devs.find(uuid.trimmed());
  if (it == m_Devs.end()) return false;
  out = it->second;
  return true;
}

void ZDevSet::RemoveDev(const QString& uuid) { m_Devs.erase(uuid.trimmed()); }

QStringList ZDevSet::Keys() const {
  QStringList out;
  for (const auto& entry : m_Devs) out << entry.first;
  return out;
}

}  // namespace penpanel
