#pragma once
// The editing the express-key pages share: the key tip's event filter, opening
// the key and dial editors on an item and taking their results back. A page
// differs only by its names, the place its keys are edited as and whether its
// soft keys show the tip.

#include "penpanel/pages/expresskeys/key_area.h"

#include <functional>

class QEvent;
class QObject;

namespace penpanel {

class ZOptionUI;
class ZTabCtrl;

struct ExpressKeyEditing {
  QObject* page;               // the event filter's owner
  const KeyAreaNames& names;
  int keyPlace;                // the key editor's place kind for this page's keys
  bool tipOnSoftKeys;

  // The page's event filter: over a key item the tip shows (through showTip) and
  // leaving hides it, except a dial's tip while its second tab shows; while that
  // tab shows, a press outside the tip removes the filter and posts Hide_LabAndComb.
  void FilterEvent(ZTabCtrl* tip, QObject* watched, QEvent* event,
                   const std::function<void(ZOptionUI*)>& showTip) const;

  // Opens the key editor on an express-key item with its stored record.
  void OpenKeyEditor(ZOptionUI* item) const;
  // Opens the dial editor on a dial item (its stored record or the model's
  // default) and starts the filter that closes the tip's second tab.
  void OpenDialEditor(ZOptionUI* item) const;

  // When the key editor's result is this page's: selects emptyKeyItem (when
  // present), stores the record and returns true.
  bool TakeKeyEditorResult(ZOptionUI* emptyKeyItem) const;
  // The same for the dial editor.
  bool TakeDialEditorResult(ZOptionUI* emptyKeyItem) const;
};

}  // namespace penpanel
