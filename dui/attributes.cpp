#include "dui/attributes.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace dui {

std::optional<DWORD> ParseColor(const QString& text) {
  QString t = text.trimmed();
  if (t.startsWith('#')) {
    t = t.mid(1);
  } else if (t.startsWith("0x", Qt::CaseInsensitive)) {
    t = t.mid(2);
  }
  if (t.isEmpty() || t.size() > 8) return std::nullopt;
  bool ok = false;
  uint32_t v = t.toUInt(&ok, 16);
  if (!ok) return std::nullopt;
  // six digits carry no alpha: opaque
  if (t.size() <= 6) v |= 0xff000000u;
  return v;
}

std::optional<QMargins> ParseRectValues(const QString& text) {
  const QStringList parts = text.split(',');
  int v[4] = {0, 0, 0, 0};
  bool any = false;
  for (int i = 0; i < 4 && i < parts.size(); ++i) {
    bool ok = false;
    int n = parts[i].trimmed().toInt(&ok);
    if (ok) {
      v[i] = n;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return QMargins(v[0], v[1], v[2], v[3]);
}

std::optional<QSize> ParseSize(const QString& text) {
  auto m = ParseRectValues(text);
  if (!m) return std::nullopt;
  return QSize(m->left(), m->top());
}

bool ParseBool(const QString& text) { return text.trimmed().compare("true", Qt::CaseInsensitive) == 0; }

namespace {

// Reads `key='value'` pairs; returns false when the text is not in that form.
bool ForEachPair(const QString& text, const std::function<void(const QString&, const QString&)>& fn) {
  int i = 0;
  const int n = text.size();
  bool found = false;
  while (i < n) {
    while (i < n && text[i].isSpace()) ++i;
    if (i >= n) break;
    int eq = text.indexOf('=', i);
    if (eq < 0) return found;
    QString key = text.mid(i, eq - i).trimmed();
    int q = eq + 1;
    while (q < n && text[q].isSpace()) ++q;
    if (q >= n || text[q] != '\'') return false;
    int end = text.indexOf('\'', q + 1);
    if (end < 0) return false;
    fn(key, text.mid(q + 1, end - q - 1));
    found = true;
    i = end + 1;
  }
  return found;
}

QRect RectFromMargins(const QMargins& m) { return RectFromLTRB(m.left(), m.top(), m.right(), m.bottom()); }

}  // namespace

ImageAttr ParseImageAttr(const QString& text) {
  ImageAttr a;
  if (text.trimmed().isEmpty()) return a;
  if (!text.contains('=')) {
    a.file = text.trimmed();
    a.valid = true;
    return a;
  }
  bool ok = ForEachPair(text, [&a](const QString& key, const QString& value) {
    if (key == "file" || key == "res") {
      a.file = value;
    } else if (key == "source") {
      if (auto m = ParseRectValues(value)) a.source = RectFromMargins(*m);
    } else if (key == "corner") {
      if (auto m = ParseRectValues(value)) a.corner = *m;
    } else if (key == "dest") {
      if (auto m = ParseRectValues(value)) a.dest = RectFromMargins(*m);
    } else if (key == "fade") {
      a.fade = std::clamp(value.toInt(), 0, 255);
    }
  });
  a.valid = ok && !a.file.isEmpty();
  return a;
}

}  // namespace dui
