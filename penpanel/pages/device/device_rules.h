#pragma once
// The arithmetic and decisions of the device pages, free of widgets: the
// per-application row's composition and paging, the new-device tip, the
// selector's selection mark, the pen list and the device list's count text
// and paging.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace penpanel {

// Per-application row.
inline constexpr int kAppsPerPage = 6;
inline constexpr int kMaxApps = 18;
inline constexpr int kAppSpacing = 8;
inline constexpr int kAppPagingSteps = 10;

struct AppRowShape {
  bool pagingButtons = false;  // "ZButtonUI_Left" and "ZButtonUI_Right"
  bool innerBoxShown = false;
  int innerWidth = 0;          // fixed width of the inner box
  int trailingSpace = 0;       // space after the last entry
  bool addButton = false;      // "ZButtonUI_AddApp"
};
// `step` is one entry's width plus the spacing; `contentWidth` the inner box's
// content width before the trailing space.
AppRowShape ComposeAppRow(int appCount, int step, int contentWidth);
// The scroll position that shows the row's last page (the box clamps it).
int AppRowEndPosition(int appCount, int step);
// Positions of one page move from `start` by `page` (negative: left): the
// intermediate steps of a tenth of the page, then the final position.
std::vector<int> AppRowPagingSteps(int start, int page);
// The entry's text: the file name of the path without ".exe" / ".EXE".
QString AppEntryName(const QString& path);

// Device selector: the entry index of the n-th device (spacers count).
inline int SelectionMarkIndex(int deviceIndex) { return 2 * deviceIndex; }

// New-device tip.
inline constexpr int64_t kNewDevTipWindowMs = 499;
inline constexpr int kTipTextLineWidth = 344;
inline constexpr int kTipTextMinHeight = 18;

class NewDevTipTracker {
 public:
  // The UUID the tip should announce after a device-list update, or empty.
  QString Check(const QStringList& uuids, const QString& currentUuid, int64_t nowMs);
  void Reset();

 private:
  QStringList m_LastList;
  int64_t m_LastMs = 0;
  bool m_Checked = false;
};
// Height of the tip's text label for a text of that width and line height.
int TipTextHeight(int textWidth, int lineHeight);

// Pen list. Penhost's pen id is one byte; ids outside it get no entry.
inline constexpr int kMaxPenId = 255;
inline constexpr int kPenEntryCount = kMaxPenId + 1;
inline constexpr int kVisiblePens = 3;
inline bool IsValidPenId(int id) { return id >= 0 && id <= kMaxPenId; }
// The known ids in order without invalid ones and repeats; when none is left,
// the fallback id, else 0.
std::vector<int> PensToShow(const std::vector<int>& known, int fallbackId);
int PenListHeight(int count, int entryHeight, int contentHeight);
inline bool PenSeparatorShown(int count) { return count >= 2; }
inline bool PenRemoveCrossShown(int knownCount, bool entered) { return knownCount >= 2 && entered; }
// The part of a pen model name after its last "_".
QString PenNameFromModel(const QString& modelName);

// Device list.
inline constexpr int kDevRowPage = 626;
inline constexpr int kDevCellsBeforePaging = 3;
// "(" + translated "共%s台" + ")" with the count in place of "%s" and "s%".
QString DevCountText(const QString& translatedPattern, int count);
// The row's next scroll position for a toggle click: forward by one page
// until the end of the range, then back to the start.
int NextDevRowScroll(int current, int range);

}  // namespace penpanel
