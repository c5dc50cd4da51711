#pragma once
// What a hit-test code means for a mouse press on a frameless window: move
// the window, resize it at some edges, or hand the press to the controls.

#include "dui/ui_defs.h"

#include <QMargins>
#include <QPoint>
#include <QRect>

namespace dui {

enum class PressAction { Client, Move, Resize, None };

struct HitTestAction {
  PressAction action;
  Qt::Edges edges;  // for Resize
};

HitTestAction MapHitTest(LRESULT code);

// The kit's standard hit test of a skinned window (client point): a sizing
// border of `sizeBox` at the edges, the caption area (left, top, right from
// the right edge, bottom from the top; bottom 0: none),
// and client elsewhere. `overControl` tells whether the point is over a
// control that takes clicks (those stay client inside the caption).
LRESULT DefaultHitTest(const QPoint& pt, const QSize& client, const QMargins& sizeBox, const QMargins& caption,
                       bool overControl);

}  // namespace dui
