/*
 * Loads lists of program names from a JSON document and matches a window's caption and its
 * executable's title against them. Entries are trimmed and lower-cased on loading and the compared
 * text is lower-cased too, so ASCII case does not matter. The class lists are tried in a fixed
 * order and the first match decides. Until something is loaded, a program has class none and keeps
 * its buttons.
 */
#include "penhost/wintab/app_rules.h"

#include "foundation/json_helpers.h"
#include "foundation/path_helpers.h"
#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"

namespace penhost::wintab {
namespace {

void ReadList(const Json::Value& doc, const char* key, std::vector<std::string>& list) {
  const Json::Value& arr = foundation::json::Member(doc, key);
  if (!arr.isArray()) return;
  for (Json::ArrayIndex i = 0; i < arr.size(); ++i) {
    const Json::Value& item = arr[i];
    if (!item.isString()) continue;
    std::string entry = foundation::ToLowerAscii(foundation::TrimBlanks(item.asString()));
    // An empty entry would be a prefix of every name and class every program.
    if (!entry.empty()) list.push_back(std::move(entry));
  }
}

}  // namespace

void ZWintabAppRules::LoadWintabAppRules(const std::string& path) {
  if (m_Loaded) return;
  Json::Value doc;
  if (foundation::ReadJsonFile(path, doc, foundation::kJsonTextUtf8)) LoadFromJson(doc);
  // Set after a failed read as well, so a missing file is not tried again.
  m_Loaded = true;
}

// ReadList appends, so a second call adds to the lists instead of replacing them. A call also
// turns a later LoadWintabAppRules into a no-op.
void ZWintabAppRules::LoadFromJson(const Json::Value& doc) {
  ReadList(doc, "SAI", m_Sai);
  ReadList(doc, "SAI2", m_Sai2);
  ReadList(doc, "SmoothDraw3", m_SmoothDraw3);
  ReadList(doc, "PS", m_Ps);
  ReadList(doc, "Disable_pkButtons", m_NoButtons);
  m_Loaded = true;
}

int ZWintabAppRules::ClassifyWintabApp(std::string_view caption, std::string_view exePath,
                                       std::string& tracedText) const {
  std::string text(foundation::TrimBlanks(caption.substr(0, kMaxWindowTextChars)));
  std::string title = foundation::GetFileTitleOfPath(exePath);
  // A window known by its executable's title is judged by the title tests
  // alone: "sai2" must not pass as a caption beginning with "sai".
  const bool byTitle = text.empty() || foundation::EqualsNoCaseAscii(text, "openCanvas");
  if (byTitle) text = title;
  tracedText = text;
  text = byTitle ? std::string() : foundation::ToLowerAscii(text);
  title = foundation::ToLowerAscii(title);
  const auto textBegins = [&](const std::string& e) { return !byTitle && text.starts_with(e); };

  for (const auto& e : m_Sai) {
    // The title must equal the entry here, while the last two lists accept a prefix. With the
    // entry "sai", the title "sai2" does not match and goes on to the next list.
    if (textBegins(e) || title == e) return kAppClassSai;
  }
  for (const auto& e : m_Sai2) {
    if (textBegins(e) || title == e) return kAppClassSai2;
  }
  for (const auto& e : m_SmoothDraw3) {
    if (textBegins(e) || title.starts_with(e)) return kAppClassSmoothDraw3;
  }
  for (const auto& e : m_Ps) {
    if (textBegins(e) || title.starts_with(e)) return kAppClassPs;
  }
  return kAppClassNone;
}

bool ZWintabAppRules::IsButtonsDisabledApp(std::string_view exePath) const {
  const std::string title = foundation::ToLowerAscii(foundation::GetFileTitleOfPath(exePath));
  for (const auto& e : m_NoButtons) {
    if (title.starts_with(e)) return true;
  }
  return false;
}

}  // namespace penhost::wintab
