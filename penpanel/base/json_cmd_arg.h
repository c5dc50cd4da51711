#pragma once
// The Json= command-line block: "Json=", a JSON text whose double quotes are
// written as "\@", then "JsonEnd", passed as one argument.

#include <json/value.h>

#include <QString>

namespace penpanel {

// The suite's writer: besides the quotes it escapes what would make the block
// ambiguous (foundation/cmdline_json.h), so any JSON text comes back whole.
QString MakeJsonCmdArg(QString json);
// Reads the block from one argument text; false without "Json=" or "JsonEnd".
bool ParseJsonCmdArgText(const QString& arg, Json::Value& out);
// The same for the process's first command-line argument.
bool ParseJsonCmdArg(Json::Value& out);

}  // namespace penpanel
