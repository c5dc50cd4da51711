/*
 * Links a page's key items with the two editors and the tip. Opening an editor hands it a record
 * and the page's tag; the matching Take method reads the answer back and stores it only if that
 * tag returns. The dial path also installs an application-wide filter, which FilterEvent removes
 * on a press outside the tip while its second tab shows.
 */
#include "penpanel/pages/expresskeys/express_key_editing.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTabWidget>

namespace penpanel {

void ExpressKeyEditing::FilterEvent(ZTabCtrl* tip, QObject* watched, QEvent* event,
                                    const std::function<void(ZOptionUI*)>& showTip) const {
  const QString n = watched->objectName();
  const bool keyItem =
      n == names.hardKey || n == names.dial || n == names.emptyKey || (tipOnSoftKeys && n == names.softKey);
  const bool secondTab = tip->GetTabWidget()->currentIndex() == 1;
  if (keyItem) {
    auto* item = qobject_cast<ZOptionUI*>(watched);
    if (event->type() == QEvent::Enter && item) {
      showTip(item);
    } else if (event->type() == QEvent::Leave && !(n == names.dial && secondTab)) {
      // Zero marks the tip as showing no item; RefreshKeyFuncTip tests for it.
      tip->userValue = 0;
      tip->hide();
    }
  } else if (event->type() == QEvent::MouseButtonPress && tip->isVisible() && secondTab) {
    auto* press = static_cast<QMouseEvent*>(event);
    // The press may belong to another widget, so its position goes through global coordinates:
    // with the tip's corner at (100, 100), a press at (130, 120) becomes (30, 20), inside a tip
    // larger than that.
    if (!tip->rect().contains(tip->mapFromGlobal(press->globalPos()))) {
      qApp->removeEventFilter(page);
      PostCmdMsg(QLatin1String(msg::Hide_LabAndComb), CmdMsgParam{});
    }
  }
}

void ExpressKeyEditing::OpenKeyEditor(ZOptionUI* item) const {
  sKeyFunc rec;
  GetExpressKeyFunc(item->tag, rec);
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
  editor->ShowPanel(rec, kKeySourceExpressKey, keyPlace);
  editor->SetKeyFunc(item->tag, 0, rec, names.keyTag);
}

void ExpressKeyEditing::OpenDialEditor(ZOptionUI* item) const {
  const int index = static_cast<int>(item->userValue);
  sMuxKeyCfg rec;
  if (!GetDialCfg(index, rec)) DefaultDialCfg(GetCurrentModelCode(), index, rec);
  ZDialSettingPage* editor = ZDialSettingPage::GetInstance();
  editor->ShowPanel(false);
  editor->SetDialFunc(index, rec, names.dialTag);
  // Opening a second dial does not double the filter: Qt moves an already installed one instead of
  // adding it again.
  qApp->installEventFilter(page);
}

bool ExpressKeyEditing::TakeKeyEditorResult(ZOptionUI* emptyKeyItem) const {
  QString keyName, tag;
  int index = 0;
  sKeyFunc rec;
  ZKeySettingPage::GetInstance()->GetKeyFunc(keyName, index, rec, tag);
  // The editor is a shared instance and every page handles its OK message, so a foreign tag ends
  // here, before the selection or the stored record changes.
  if (tag != names.keyTag) return false;
  if (emptyKeyItem) emptyKeyItem->SetSelected(true, true);
  SetExpressKeyFunc(keyName, rec);
  return true;
}

bool ExpressKeyEditing::TakeDialEditorResult(ZOptionUI* emptyKeyItem) const {
  QString tag;
  int index = 0;
  sMuxKeyCfg rec;
  ZDialSettingPage::GetInstance()->GetDialFunc(index, rec, tag);
  if (tag != names.dialTag) return false;
  if (emptyKeyItem) emptyKeyItem->SetSelected(true, true);
  SetDialCfg(index, rec);
  return true;
}

}  // namespace penpanel
