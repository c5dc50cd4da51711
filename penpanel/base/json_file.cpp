#include "penpanel/base/json_file.h"

#include "penpanel/base/string_util.h"

#include <QFile>
#include <QTextCodec>

#include <json/reader.h>

#include <memory>

namespace penpanel {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

std::string TextAsUtf8(const QByteArray& bytes, int encoding) {
  if (bytes.startsWith(kUtf8Bom)) return std::string(bytes.constData() + 3);
  if (encoding == kJsonUtf8) return std::string(bytes.constData());
  if (encoding == kJsonGbk) return WideToUtf8(GbkToWide(std::string(bytes.constData())));
  // UTF-16 (host order, as the files are written); ends at the first NUL unit.
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
  const int nul = text.indexOf(QChar(0));
  if (nul >= 0) text.truncate(nul);
  return QStringToStd(text);
}

}  // namespace

bool ReadFileBytes(const QString& path, QByteArray& out) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  out = file.readAll();
  return true;
}

bool ParseJsonText(const QByteArray& bytes, Json::Value& out, int encoding) {
  if (bytes.isEmpty()) return false;
  const std::string text = TextAsUtf8(bytes, encoding);
  Json::CharReaderBuilder builder;
  builder["collectComments"] = true;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  try {
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
  } catch (const std::exception&) {
    return false;  // a too-deep document
  }
}

bool ReadJsonFile(QString& path, Json::Value& out, int encoding) {
  path.replace(QChar('\\'), QChar('/'));
  QByteArray bytes;
  return ReadFileBytes(path, bytes) && ParseJsonText(bytes, out, encoding);
}

}  // namespace penpanel
