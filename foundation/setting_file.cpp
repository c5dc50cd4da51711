#include "foundation/setting_file.h"

#include "foundation/json_helpers.h"
#include "foundation/sys_helpers.h"

namespace foundation::setting_file {
namespace {

const Json::Value &Value(const Json::Value &doc, const char *key) {
  return json::Member(doc, key);
}

Json::Value &Slot(Json::Value &doc, const char *key) {
  if (!doc.isObject())
    doc = Json::Value(Json::objectValue);
  return doc[key];
}

} // namespace

bool Read(const Json::Value &doc, const BoolKey &k) {
  if (k.rule == Rule::kLoose)
    return ReadLoose(doc, k);
  const Json::Value &v = Value(doc, k.key);
  return v.isBool() ? v.asBool() : k.def;
}

bool ReadLoose(const Json::Value &doc, const BoolKey &k) {
  return json::AsBool(Value(doc, k.key), k.def);
}

int Read(const Json::Value &doc, const IntKey &k) {
  const Json::Value &v = Value(doc, k.key);
  if (k.rule == Rule::kLoose)
    return json::AsInt(v, k.def);
  return v.isInt() ? v.asInt() : k.def;
}

std::string Read(const Json::Value &doc, const TextKey &k) {
  return json::AsString(Value(doc, k.key), k.def);
}

bool Read(const Json::Value &doc, const HotKeyKey &k, HotKey &out) {
  const Json::Value &obj = Value(doc, k.key);
  const bool counts = obj.isObject() && obj.isMember("Key");
  out = counts ? HotKey{json::GetBool(obj, "Shift"), json::GetBool(obj, "Ctrl"),
                        json::GetBool(obj, "Alt"), json::GetBool(obj, "Win"),
                        static_cast<uint8_t>(json::GetInt(obj, "Key") & 0xFF)}
               : k.def;
  return counts;
}

void Write(Json::Value &doc, const BoolKey &k, bool on) {
  Slot(doc, k.key) = on;
}
void WriteAsInt(Json::Value &doc, const BoolKey &k, bool on) {
  Slot(doc, k.key) = on ? 1 : 0;
}
void Write(Json::Value &doc, const IntKey &k, int value) {
  Slot(doc, k.key) = value;
}
void Write(Json::Value &doc, const TextKey &k, const std::string &text) {
  Slot(doc, k.key) = text;
}

void Write(Json::Value &doc, const HotKeyKey &k, const HotKey &value) {
  Json::Value obj(Json::objectValue);
  obj["Shift"] = value.shift;
  obj["Ctrl"] = value.ctrl;
  obj["Alt"] = value.alt;
  obj["Win"] = value.win;
  obj["Key"] = static_cast<int>(value.key);
  Slot(doc, k.key) = obj;
}

bool Load(const std::string &path, Json::Value &doc) {
  Json::Value read;
  const bool ok = ReadJsonFile(path, read, kJsonTextUtf8) && read.isObject();
  doc = ok ? read : Json::Value(Json::objectValue);
  return ok;
}

} // namespace foundation::setting_file
