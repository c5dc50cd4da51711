/*
 * Classifies a client-area point as a hit-test code, and translates such a code into a press
 * action with the window edges that a resize drags. DefaultHitTest yields codes and MapHitTest
 * reads them; neither keeps state, and each code the first can return has its own case in the
 * second.
 */
#include "dui/hit_test.h"

namespace dui {

HitTestAction MapHitTest(LRESULT code) {
  switch (code) {
    case HTCLIENT:
      return {PressAction::Client, {}};
    case HTCAPTION:
      return {PressAction::Move, {}};
    case HTLEFT:
      return {PressAction::Resize, Qt::LeftEdge};
    case HTRIGHT:
      return {PressAction::Resize, Qt::RightEdge};
    case HTTOP:
      return {PressAction::Resize, Qt::TopEdge};
    case HTBOTTOM:
      return {PressAction::Resize, Qt::BottomEdge};
    case HTTOPLEFT:
      return {PressAction::Resize, Qt::TopEdge | Qt::LeftEdge};
    case HTTOPRIGHT:
      return {PressAction::Resize, Qt::TopEdge | Qt::RightEdge};
    case HTBOTTOMLEFT:
      return {PressAction::Resize, Qt::BottomEdge | Qt::LeftEdge};
    case HTBOTTOMRIGHT:
      return {PressAction::Resize, Qt::BottomEdge | Qt::RightEdge};
    default:
      return {PressAction::None, {}};
  }
}

LRESULT DefaultHitTest(const QPoint& pt, const QSize& client, const QMargins& sizeBox, const QMargins& caption,
                       bool overControl) {
  const bool left = pt.x() < sizeBox.left();
  // Coordinates start at 0, hence the >=: with a width of 100 and a right border of 4, x from 96
  // to 99 counts.
  const bool right = pt.x() >= client.width() - sizeBox.right();
  const bool top = pt.y() < sizeBox.top();
  const bool bottom = pt.y() >= client.height() - sizeBox.bottom();
  // Corners go before single edges because a corner point passes both tests; otherwise (2, 3)
  // inside a 5-pixel border would give HTTOP.
  if (top && left) return HTTOPLEFT;
  if (top && right) return HTTOPRIGHT;
  if (bottom && left) return HTBOTTOMLEFT;
  if (bottom && right) return HTBOTTOMRIGHT;
  if (top) return HTTOP;
  if (bottom) return HTBOTTOM;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  const bool inCaption = pt.x() >= caption.left() && pt.x() < client.width() - caption.right() &&
                         pt.y() >= caption.top() && pt.y() < caption.bottom();
  if (inCaption && !overControl) return HTCAPTION;
  return HTCLIENT;
}

}  // namespace dui
