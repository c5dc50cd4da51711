/*
 * Converts key-function records and dial key lists between JSON and structs, and serialises a
 * whole settings document to its stored text. The functions share no state; each parser mirrors
 * one writer, so a member added to a record must go into both or it is lost on the next rewrite.
 */
#include "foundation/key_func_rec.h"

#include "foundation/json_helpers.h"

#include <json/writer.h>

namespace foundation {

namespace fj = foundation::json;

bool ParseKeyFunc(const Json::Value& obj, ZKeyFuncRec& out) {
  // The loop below only appends, so a reused record would otherwise keep its old codes.
  out.Keys.clear();
  // Read as 64 bits because flags above 2147483647 do not fit a signed int; -1 becomes 0xFFFFFFFF.
  out.EKFunc = static_cast<uint32_t>(fj::GetInt64(obj, "EKFunc") & 0xFFFFFFFF);
  out.mekIndex = fj::GetInt(obj, "mekIndex");
  // Only the low 16 bits survive: 65537 is kept as 1.
  out.CombKeyMask = static_cast<uint16_t>(fj::GetInt(obj, "CombKeyMask"));
  const Json::Value& keys = fj::Member(obj, "Keys");
  if (keys.isArray()) {
    for (const Json::Value& k : keys) out.Keys.push_back(fj::AsInt(k));
  }
  out.MouseKeyFun = fj::GetInt(obj, "MouseKeyFun");
  out.ModifyKeyForMouse = static_cast<uint16_t>(fj::GetInt(obj, "ModifyKeyForMouse"));
  out.ToolFun = fj::GetInt(obj, "ToolFun");
  out.Multimedia = fj::GetInt(obj, "Multimedia");
  out.ShowFunc = fj::GetInt(obj, "ShowFunc");
  out.KeyGroupNum = fj::GetInt(obj, "KeyGroupNum");
  out.VKeyBoardNum = fj::GetInt(obj, "VKeyBoardNum");
  out.PreciseV = fj::GetInt(obj, "PreciseV");
  out.ScrollV = fj::GetInt(obj, "ScrollV");
  out.Text = fj::GetString(obj, "Text");
  out.AppPath = fj::GetString(obj, "AppPath");
  out.CustomName = fj::GetString(obj, "CustomName");
  out.PluginAppPath = fj::GetString(obj, "PluginAppPath");
  out.PluginCmd = fj::GetString(obj, "PluginCmd");
  return true;
}

Json::Value KeyFuncToJson(const ZKeyFuncRec& rec) {
  Json::Value v(Json::objectValue);
  v["EKFunc"] = Json::UInt(rec.EKFunc);
  v["MouseKeyFun"] = rec.MouseKeyFun;
  v["ModifyKeyForMouse"] = Json::Int(rec.ModifyKeyForMouse);
  v["ToolFun"] = rec.ToolFun;
  v["Multimedia"] = rec.Multimedia;
  v["ShowFunc"] = rec.ShowFunc;
  v["PreciseV"] = rec.PreciseV;
  v["ScrollV"] = rec.ScrollV;
  v["KeyGroupNum"] = rec.KeyGroupNum;
  v["VKeyBoardNum"] = rec.VKeyBoardNum;
  v["mekIndex"] = rec.mekIndex;
  v["CombKeyMask"] = Json::Int(rec.CombKeyMask);
  // Stays null until the first append makes it an array; ParseKeyFunc reads that null back as no
  // keys.
  Json::Value keys;
  for (int32_t k : rec.Keys) keys.append(k);
  v["Keys"] = keys;
  v["Text"] = rec.Text;
  v["AppPath"] = rec.AppPath;
  v["CustomName"] = rec.CustomName;
  v["PluginAppPath"] = rec.PluginAppPath;
  v["PluginCmd"] = rec.PluginCmd;
  return v;
}

std::vector<uint8_t> KeyCodeBytes(const std::vector<int32_t>& keys) {
  std::vector<uint8_t> bytes;
  bytes.reserve(keys.size());
  // Drops the higher bits: 321 (0x141) gives 65 (0x41).
  for (int32_t k : keys) bytes.push_back(static_cast<uint8_t>(k));
  return bytes;
}

bool ParseMuxKeyList(const Json::Value& obj, ZMuxKeyListRec& out) {
  out = {};
  // The type is tested first because JsonCpp's isMember raises an error on an array or a plain
  // value.
  if (!obj.isObject() || !obj.isMember("ModifyKey")) return false;
  out.ModifyKey = fj::GetUInt(obj, "ModifyKey");
  const Json::Value& keys = fj::Member(obj, "Keys");
  if (keys.isArray()) {
    for (const Json::Value& k : keys) out.Keys.push_back(static_cast<uint8_t>(fj::AsInt(k)));
  }
  return true;
}

Json::Value MuxKeyListToJson(const ZMuxKeyListRec& list) {
  Json::Value v(Json::objectValue);
  v["ModifyKey"] = Json::UInt(list.ModifyKey);
  // Indexing creates "Keys" at the first code, so an empty list leaves the member out.
  for (uint8_t k : list.Keys) v["Keys"].append(Json::Int(k));
  return v;
}

std::string EKeySettingText(const Json::Value& doc) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  // With 16 digits 0.1 stays 0.1; 17 would give 0.10000000000000001.
  builder["precision"] = 16;
  std::string text = Json::writeString(builder, doc);
  // The zero counts in size(): an empty object gives three bytes.
  text.push_back('\0');
  return text;
}

}  // namespace foundation
