#pragma once
// The least of the virtual-keyboard layout store the driver link needs: each
// model's list of keyboards as vk.js holds it, read from and written to the
// data folder, replaced whole on import and restore. GUI thread only.

#include <json/value.h>

#include <QString>

namespace penpanel {

inline constexpr const char* kVKeyBoardFile = "vk.js";

// Reads the user's vk.js, copied from data.rs when it cannot be read.
bool LoadVKeyBoardFile();
// Writes every model's list (styled JSON; an empty list as null).
bool SaveVKeyBoardFile();
void ClearVKeyBoardStore();
// The model's list as a JSON array (empty when it has none).
Json::Value GetVKeyBoardList(const QString& modelCode);
// Replaces the model's list by the keyboard objects of `list` (null: empty).
void SetVKeyBoardList(const QString& modelCode, const Json::Value& list);
// The list in the export form: null when empty.
Json::Value VKeyBoardListToJson(const Json::Value& list);
// "CustomName" of the keyboard at `index` (a negative index counts as 0).
bool GetVKeyBoardCustomName(const QString& modelCode, int index, QString& name);

}  // namespace penpanel
