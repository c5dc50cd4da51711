#include "penpanel/base/json_cmd_arg.h"

#include "foundation/cmdline_json.h"
#include "foundation/json_helpers.h"
#include "penpanel/base/string_util.h"

#include <QCoreApplication>
#include <QStringList>

namespace penpanel {
namespace {

constexpr const char* kBlockStart = "Json=";
constexpr const char* kBlockEnd = "JsonEnd";

}  // namespace

QString MakeJsonCmdArg(QString json) {
  return StdToQString(foundation::WrapCmdLineJson(QStringToStd(json)));
}

bool ParseJsonCmdArgText(const QString& arg, Json::Value& out) {
  const int start = arg.indexOf(QString(kBlockStart));
  const int end = arg.indexOf(QString(kBlockEnd));
  if (start < 0 || end < 0) return false;
  const int from = start + static_cast<int>(qstrlen(kBlockStart));
  QString text = end > from ? arg.mid(from, end - from) : QString();
  text.replace(QStringLiteral("\\@"), QStringLiteral("\""));
  out = Json::Value();
  return foundation::json::Parse(QStringToStd(text), out);
}

bool ParseJsonCmdArg(Json::Value& out) {
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) return false;
  return ParseJsonCmdArgText(args.at(1), out);
}

}  // namespace penpanel
