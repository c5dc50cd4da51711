/*
 * Reads JSON values without the exceptions jsoncpp throws on a type mismatch. The Get functions
 * look a key up through Member and hand the result to an As function; a missing key arrives there
 * as a null value, which no As function converts, so the default comes back. Parse and the two
 * writers turn text into values and back, with one reader kept per thread.
 */
#include "platform/core/json_util.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cmath>
#include <limits>
#include <memory>

namespace platform::json {

const Json::Value& Member(const Json::Value& obj, const char* key) {
  return Member(obj, std::string_view(key));
}

const Json::Value& Member(const Json::Value& obj, std::string_view key) {
  // Static, so the returned reference stays valid after the call; a found member is instead a
  // reference into obj and lasts no longer than it does.
  static const Json::Value kNull;
  if (!obj.isObject()) return kNull;
  const Json::Value* found = obj.find(key.data(), key.data() + key.size());
  return found ? *found : kNull;
}

const Json::Value& Element(const Json::Value& arr, Json::ArrayIndex i) {
  static const Json::Value kNull;
  if (!arr.isArray() || i >= arr.size()) return kNull;
  return arr[i];
}

bool IsIntegral(const Json::Value& v) {
  if (v.isInt64() || v.isUInt64()) return true;
  return v.isDouble() && std::isfinite(v.asDouble()) && std::trunc(v.asDouble()) == v.asDouble();
}

int64_t AsInt64(const Json::Value& v, int64_t def) {
  if (v.isInt64()) return v.asInt64();
  if (v.isUInt64()) return static_cast<int64_t>(v.asUInt64());
  if (v.isDouble()) {
    double d = v.asDouble();
    // Keeps the cast inside the int64_t range, about 9.22e18, since converting a double outside it
    // is undefined: 1e300 gives def. What passes is cut toward zero, 2.5 to 2.
    if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return def;
    return static_cast<int64_t>(d);
  }
  if (v.isBool()) return v.asBool() ? 1 : 0;
  return def;
}

int AsInt(const Json::Value& v, int def) {
  if (!v.isNumeric() && !v.isBool()) return def;
  int64_t x = AsInt64(v, def);
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
    return static_cast<int>(static_cast<uint32_t>(x));  // keep the low 32 bits, as a cast would
  return static_cast<int>(x);
}

double AsDouble(const Json::Value& v, double def) {
  if (v.isNumeric()) return v.asDouble();
  if (v.isBool()) return v.asBool() ? 1.0 : 0.0;
  return def;
}

bool AsBool(const Json::Value& v, bool def) {
  if (v.isBool()) return v.asBool();
  // Compared as a double, so 0.5 counts as true instead of being cut to 0 first.
  if (v.isNumeric()) return v.asDouble() != 0.0;
  return def;
}

std::string AsString(const Json::Value& v, const std::string& def) {
  return v.isString() ? v.asString() : def;
}

int GetInt(const Json::Value& obj, const char* key, int def) { return AsInt(Member(obj, key), def); }
int64_t GetInt64(const Json::Value& obj, const char* key, int64_t def) {
  return AsInt64(Member(obj, key), def);
}
uint32_t GetUInt(const Json::Value& obj, const char* key, uint32_t def) {
  const Json::Value& v = Member(obj, key);
  if (!v.isNumeric() && !v.isBool()) return def;
  // A negative number wraps modulo 2^32: -1 gives 4294967295.
  return static_cast<uint32_t>(AsInt64(v, def));
}
double GetDouble(const Json::Value& obj, const char* key, double def) {
  return AsDouble(Member(obj, key), def);
}
bool GetBool(const Json::Value& obj, const char* key, bool def) { return AsBool(Member(obj, key), def); }
std::string GetString(const Json::Value& obj, const char* key, const std::string& def) {
  return AsString(Member(obj, key), def);
}

namespace {
// Making a reader costs more than parsing a small document; one per thread
// (a reader is not shared: it keeps its state while it parses).
Json::CharReader& ThreadReader() {
  thread_local const std::unique_ptr<Json::CharReader> reader = [] {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
  }();
  return *reader;
}
}  // namespace

bool Parse(std::string_view text, Json::Value& out) {
  if (text.empty()) return false;
  Json::CharReader& reader = ThreadReader();
  // Filled in place of out, which thus keeps its old value when parsing fails.
  Json::Value value;
  std::string errors;
  // jsoncpp reports bad syntax through its return value but throws when the text nests too deep.
  try {
    if (!reader.parse(text.data(), text.data() + text.size(), &value, &errors)) return false;
  } catch (const std::exception&) {
    return false;
  }
  out = std::move(value);
  return true;
}

std::string ToStyled(const Json::Value& v) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "\t";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, v);
}

std::string ToCompact(const Json::Value& v) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, v);
}

}  // namespace platform::json
