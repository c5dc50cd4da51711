#pragma once
// The JSON-driven file-sync command: copies folder trees and file lists and
// reports each file's outcome as text.

#include <json/value.h>

#include <QString>

namespace penpanel {

// A JSON array of sync commands (UTF-8 text); the results joined, each
// followed by three line breaks.
QString RunFileSyncCommands(const std::string& jsonText);
QString SyncFilesByJson(const Json::Value& cmd);

}  // namespace penpanel
