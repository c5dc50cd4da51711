#pragma once
// The two routines by which Penpanel reads JSON files from disk.

#include <json/value.h>

#include <QByteArray>
#include <QString>

namespace penpanel {

inline constexpr int kJsonGbk = 0;
inline constexpr int kJsonUtf8 = 1;
inline constexpr int kJsonUtf16 = 2;  // any value other than 0 and 1

bool ReadFileBytes(const QString& path, QByteArray& out);
// A UTF-8 byte-order mark wins over `encoding`; the text ends at its first NUL.
bool ParseJsonText(const QByteArray& bytes, Json::Value& out, int encoding);
// Turns "\" into "/" in the caller's path, reads and parses.
bool ReadJsonFile(QString& path, Json::Value& out, int encoding);

}  // namespace penpanel
