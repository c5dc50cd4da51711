#pragma once
// The accordion both editors use: panels of a header option (48 pixels) and a
// body, one body open at a time. Each header carries the user datum
// {"Pannel": panel name, "Body": body name}; all headers share one option group.

#include <QString>

class QWidget;

namespace penpanel {

class ZControlUI;
class ZOptionUI;
class ZVBoxUI;

inline constexpr int kClosedPanelHeight = 48;
inline constexpr int kAccordionMs = 300;

// Sets both panels' fixed heights from + (to - from) * elapsed / duration on
// a monotonic clock, repainting `editor` (disabled meanwhile), until the
// duration has passed; then the end heights.
void AnimatePanelHeights(QWidget* editor, ZControlUI* a, int aFrom, int aTo, ZControlUI* b, int bFrom, int bTo,
                         int durationMs);

// Opens the header's panel inside `container` and closes the open one. The
// chosen panel takes its open height also when no other panel was open.
void ExpandAccordionPanel(QWidget* editor, ZVBoxUI* container, ZOptionUI* header, bool forceScroll, bool animate);

// The panel and body a header names.
ZVBoxUI* FindHeaderPanel(QWidget* container, const ZOptionUI* header);
ZVBoxUI* FindHeaderBody(QWidget* container, const ZOptionUI* header);

}  // namespace penpanel
