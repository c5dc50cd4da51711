#pragma once
// Text conversions between Qt strings, UTF-8, wide strings and GBK, number
// texts, and small split and replace helpers. Stateless; any thread.

#include <json/value.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace penpanel {

std::string QStringToStd(const QString& s);    // all UTF-8 bytes
QString StdToQString(const std::string& s);    // UTF-8 up to the first NUL
std::wstring Utf8ToWide(const std::string& s);
std::wstring Utf8ToWideSkipBom(const char* text);
std::string WideToUtf8(const std::wstring& s);
std::string RecodeUtf8(const std::string& s);
std::string RecodeUtf8Text(const char* text);
std::string RecodeUtf8SkipBom(const char* text);
std::string WideToGbk(const std::wstring& s);  // empty without a GBK codec
std::wstring GbkToWide(const std::string& s);
QString JsonToStyledQString(const Json::Value& v);
Json::Value ParseJsonWide(const std::wstring& s);

QString Int64ToQString(int64_t v);
QString FloatToQString(float v, int mode);
float QStringToFloat(const QString& s);
QString ReplaceEachChar(QString text, const QString& set, const QString& replacement);
void ReplaceAllStd(std::string& text, const std::string& find, const std::string& replacement);
std::vector<QString> SplitString(const QString& text, const QString& separator);

}  // namespace penpanel
