#pragma once
// Type-checked access to JSON from files and peers. jsoncpp throws when a value
// is read as the wrong type; these helpers never do: a missing member or one of
// another type gives the caller's default.

#include <json/value.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::json {

const Json::Value& Member(const Json::Value& obj, const char* key);  // null when absent or obj is no object
const Json::Value& Member(const Json::Value& obj, std::string_view key);  // the same, for keys that are views
const Json::Value& Element(const Json::Value& arr, Json::ArrayIndex i);  // null when out of range

bool IsIntegral(const Json::Value& v);  // an int, an unsigned or a real without fraction

int GetInt(const Json::Value& obj, const char* key, int def = 0);
int64_t GetInt64(const Json::Value& obj, const char* key, int64_t def = 0);
uint32_t GetUInt(const Json::Value& obj, const char* key, uint32_t def = 0);
double GetDouble(const Json::Value& obj, const char* key, double def = 0.0);
bool GetBool(const Json::Value& obj, const char* key, bool def = false);
std::string GetString(const Json::Value& obj, const char* key, const std::string& def = {});

// The same rules for a value itself.
int AsInt(const Json::Value& v, int def = 0);
int64_t AsInt64(const Json::Value& v, int64_t def = 0);
double AsDouble(const Json::Value& v, double def = 0.0);
bool AsBool(const Json::Value& v, bool def = false);
std::string AsString(const Json::Value& v, const std::string& def = {});

// Parses UTF-8 JSON without throwing; false for empty or invalid text.
bool Parse(std::string_view text, Json::Value& out);
// Indented ("styled") and compact text.
std::string ToStyled(const Json::Value& v);
std::string ToCompact(const Json::Value& v);

}  // namespace platform::json
