#include "penpanel/base/string_util.h"

#include "foundation/json_helpers.h"

#include <QTextCodec>

#include <cstdio>
#include <cstring>

namespace penpanel {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

std::string UpToNul(const std::string& s) { return std::string(s.c_str()); }

std::wstring UpToNul(const std::wstring& s) { return std::wstring(s.c_str()); }

QTextCodec* Codec(const char* name) { return QTextCodec::codecForName(name); }

const char* SkipBom(const char* text) {
  return std::strncmp(text, kUtf8Bom, 3) == 0 ? text + 3 : text;
}

}  // namespace

std::string QStringToStd(const QString& s) {
  const QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

QString StdToQString(const std::string& s) { return QString::fromUtf8(s.c_str()); }

std::wstring Utf8ToWide(const std::string& s) {
  return UpToNul(QString::fromUtf8(s.c_str()).toStdWString());
}

std::wstring Utf8ToWideSkipBom(const char* text) {
  if (!text) return {};
  return Utf8ToWide(SkipBom(text));
}

std::string WideToUtf8(const std::wstring& s) {
  return QStringToStd(QString::fromStdWString(UpToNul(s)));
}

std::string RecodeUtf8(const std::string& s) { return QStringToStd(QString::fromUtf8(s.data(), static_cast<int>(s.size()))); }

std::string RecodeUtf8Text(const char* text) { return text ? QStringToStd(QString::fromUtf8(text)) : std::string(); }

std::string RecodeUtf8SkipBom(const char* text) { return text ? RecodeUtf8Text(SkipBom(text)) : std::string(); }

std::string WideToGbk(const std::wstring& s) {
  QTextCodec* gbk = Codec("GBK");
  if (!gbk) return {};
  const QByteArray b = gbk->fromUnicode(QString::fromStdWString(UpToNul(s)));
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

std::wstring GbkToWide(const std::string& s) {
  QTextCodec* gbk = Codec("GBK");
  if (!gbk) return {};
  return gbk->toUnicode(UpToNul(s).c_str()).toStdWString();
}

QString JsonToStyledQString(const Json::Value& v) {
  return StdToQString(foundation::json::ToStyled(v));
}

Json::Value ParseJsonWide(const std::wstring& s) {
  Json::Value v;
  foundation::json::Parse(WideToUtf8(s), v);
  return v;
}

QString Int64ToQString(int64_t v) { return QString::number(static_cast<qlonglong>(v)); }

QString FloatToQString(float v, int mode) {
  char buf[64];
  std::snprintf(buf, sizeof buf, mode > 0 ? "%.3f" : "%f", static_cast<double>(v));
  // Whatever the locale put after the integer digits becomes a point.
  size_t i = 0;
  while (buf[i] >= '0' && buf[i] <= '9') ++i;
  if (i > 0 && buf[i] != '\0') buf[i] = '.';
  return QString::fromLatin1(buf);
}

float QStringToFloat(const QString& s) {
  bool ok = false;
  const float f = s.toFloat(&ok);
  return ok ? f : 0.0f;
}

QString ReplaceEachChar(QString text, const QString& set, const QString& replacement) {
  for (const QChar c : set) text.replace(c, replacement, Qt::CaseSensitive);
  return text;
}

void ReplaceAllStd(std::string& text, const std::string& find, const std::string& replacement) {
  if (find.empty()) return;
  for (size_t pos = text.find(find); pos != std::string::npos;
       pos = text.find(find, pos + replacement.size())) {
    text.replace(pos, find.size(), replacement);
  }
}

std::vector<QString> SplitString(const QString& text, const QString& separator) {
  if (text.isEmpty()) return {};
  if (separator.isEmpty()) return {text};
  std::vector<QString> out;
  for (const QString& piece : text.split(separator, Qt::KeepEmptyParts)) out.push_back(piece);
  return out;
}

}  // namespace penpanel
