/*
 * Works out sizes, positions, texts and choices for the device pages from plain values. The free
 * functions keep no state, so the same input gives the same result. NewDevTipTracker is the
 * exception: it remembers the last list and the time of the last check, so the order and timing of
 * its calls matter.
 */
#include "penpanel/pages/device/device_rules.h"

#include <algorithm>

namespace penpanel {

AppRowShape ComposeAppRow(int appCount, int step, int contentWidth) {
  AppRowShape shape;
  const int count = std::max(appCount, 0);
  shape.innerBoxShown = count > 0;
  shape.innerWidth = std::min(contentWidth, step * kAppsPerPage);
  shape.pagingButtons = count > kAppsPerPage;
  // Fills up the last page so that it can scroll fully into view: 8 apps leave 2 on the second
  // page, and with a step of 50 the space is (6 - 2) * 50 = 200.
  if (shape.pagingButtons && count % kAppsPerPage != 0)
    shape.trailingSpace = (kAppsPerPage - count % kAppsPerPage) * step;
  shape.addButton = count < kMaxApps;
  return shape;
}

int AppRowEndPosition(int appCount, int step) {
  const int pages = (std::max(appCount, 0) + kAppsPerPage - 1) / kAppsPerPage;
  return pages * kAppsPerPage * step;
}

std::vector<int> AppRowPagingSteps(int start, int page) {
  std::vector<int> steps;
  const int length = std::abs(page);
  const int tenth = length / kAppPagingSteps;
  const int sign = page < 0 ? -1 : 1;
  // A move shorter than ten has a tenth of zero, and the loop would never advance; it goes
  // straight to the final position.
  if (length > 0 && tenth > 0) {
    for (int moved = tenth; moved < length; moved += tenth) steps.push_back(start + sign * moved);
  }
  steps.push_back(start + page);
  return steps;
}

QString AppEntryName(const QString& path) {
  const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  QString name = path.mid(cut + 1);
  name.remove(QStringLiteral(".exe"));
  name.remove(QStringLiteral(".EXE"));
  return name;
}

QString NewDevTipTracker::Check(const QStringList& uuids, const QString& currentUuid, int64_t nowMs) {
  // The first check always looks: a start-up device list is a new list too.
  if (m_Checked && nowMs - m_LastMs <= kNewDevTipWindowMs) {
    // Time and list are updated even when the check stays silent, so a burst of updates extends
    // the quiet window: after checks at 0 and 300, one at 700 is still silent, being 400 after the
    // last.
    m_LastMs = nowMs;
    m_LastList = uuids;
    return {};
  }
  m_Checked = true;
  m_LastMs = nowMs;
  QString found;
  for (const QString& uuid : uuids) {
    if (uuid != currentUuid && !m_LastList.contains(uuid)) {
      found = uuid;
      break;
    }
  }
  m_LastList = uuids;
  return found;
}

void NewDevTipTracker::Reset() { *this = NewDevTipTracker(); }

int TipTextHeight(int textWidth, int lineHeight) {
  // A width of 343 gives one line and 344 already gives two; an empty text counts as one.
  const int lines = std::max(textWidth, 0) / kTipTextLineWidth + 1;
  return std::max(kTipTextMinHeight, lines * lineHeight);
}

std::vector<int> PensToShow(const std::vector<int>& known, int fallbackId) {
  std::vector<int> ids;
  for (int id : known) {
    if (IsValidPenId(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  if (ids.empty()) ids.push_back(IsValidPenId(fallbackId) ? fallbackId : 0);
  return ids;
}

int PenListHeight(int count, int entryHeight, int contentHeight) {
  if (count <= 0) return contentHeight;
  return std::min(kVisiblePens * entryHeight, contentHeight);
}

QString PenNameFromModel(const QString& modelName) {
  return modelName.mid(modelName.lastIndexOf(QLatin1Char('_')) + 1);
}

QString DevCountText(const QString& translatedPattern, int count) {
  QString text = translatedPattern;
  const QString n = QString::number(count);
  text.replace(QStringLiteral("%s"), n);
  text.replace(QStringLiteral("s%"), n);
  return QStringLiteral("(") + text + QStringLiteral(")");
}

int NextDevRowScroll(int current, int range) {
  const int end = std::max(range, 0);
  if (current >= end) return 0;
  return std::min(current + kDevRowPage, end);
}

}  // namespace penpanel
