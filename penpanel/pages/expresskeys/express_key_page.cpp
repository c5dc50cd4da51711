/*
 * Carries the shared part of a page from bus message to screen. DispatchSharedCmdMsg picks a
 * handler from a table; a device event leads to ReloadKeySetting, which the derived page supplies,
 * while ShowCurrentLayout rebuilds the canvas when the model changes. Hovering and editing go
 * through the ExpressKeyEditing value that Editing() builds on demand. The canvas must exist
 * before a layout is shown, and RelayoutItems does nothing until AddIconBar has run.
 */
#include "penpanel/pages/expresskeys/express_key_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"

#include <QApplication>

namespace penpanel {

namespace {

inline constexpr int kIconBarX = -28;  // from the right edge
// Only the starting height; RelayoutItems replaces it with a centred one.
inline constexpr int kIconBarY = 190;


}  // namespace

ExpressKeyPage::ExpressKeyPage(QWidget* parent, QWidget& owner, const ExpressKeyPageKind& kind)
    : QWidget(parent), m_Owner(owner), m_Kind(kind), m_Names(NamesOf(kind.page)) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
}

ExpressKeyPage::~ExpressKeyPage() {
  // OpenDialEditor may have left this page installed as an application-wide filter. Removing a
  // filter that is not installed does nothing, so no check is needed.
  qApp->removeEventFilter(this);
  ICmdMsgHandler::Unregister(this);
}

bool ExpressKeyPage::DispatchSharedCmdMsg(const QString& name, const CmdMsgParam& param) {
  struct Row {
    const char* name;
    void (ExpressKeyPage::*handle)(const CmdMsgParam&);
  };
  // A further shared message needs a row here and a handler with the same signature; the first
  // matching row wins.
  static constexpr Row kRows[] = {
      {msg::DevConnected, &ExpressKeyPage::OnDeviceEvent},
      {msg::ConfigIndexChanged, &ExpressKeyPage::OnDeviceEvent},
      {msg::DevConfigChanged, &ExpressKeyPage::OnDeviceEvent},
      {msg::ShortcutPage_RelayoutItems, &ExpressKeyPage::OnRelayoutItems},
      {msg::PowerInfo, &ExpressKeyPage::UpdatePowerInfo},
      {msg::ZKeySettingPanel_OK, &ExpressKeyPage::OnKeyEditorOK},
      {msg::ZDialSettingPage_OK, &ExpressKeyPage::OnDialEditorOK},
      {msg::ZDialSettingPage_Cancel, &ExpressKeyPage::OnEditorCancel},
      {msg::ZKeySettingPanel_Cancel, &ExpressKeyPage::OnEditorCancel},
      {msg::Hide_LabAndComb, &ExpressKeyPage::OnHideTip},
  };
  for (const Row& row : kRows) {
    if (name != QLatin1String(row.name)) continue;
    (this->*row.handle)(param);
    // True means the name was recognised; the handler may still have left early, as OnDeviceEvent
    // does for a marked message.
    return true;
  }
  return false;
}

// A device event refreshes the page; it writes only to add a missing model section.
void ExpressKeyPage::OnDeviceEvent(const CmdMsgParam& param) {
  if (IsPageMark(param.jsParam)) return;
  if (!EnsureOptionsReadable(GetCurrentModelCode())) return;
  ReloadKeySetting();
}

void ExpressKeyPage::OnRelayoutItems(const CmdMsgParam&) { RelayoutItems(); }

void ExpressKeyPage::OnKeyEditorOK(const CmdMsgParam&) {
  // Hidden pages get the message too: only a visible one takes the answer, but each goes back to
  // its empty item.
  if (isVisible()) OnKeySettingOK();
  SelectEmptyKeyItem();
}

void ExpressKeyPage::OnDialEditorOK(const CmdMsgParam&) {
  if (isVisible()) OnDialSettingOK();
  SelectEmptyKeyItem();
}

void ExpressKeyPage::OnEditorCancel(const CmdMsgParam&) { SelectEmptyKeyItem(); }

void ExpressKeyPage::OnHideTip(const CmdMsgParam&) {
  if (m_KeyTip) m_KeyTip->hide();
  SelectEmptyKeyItem();
}

bool ExpressKeyPage::OnKeySettingOK() { return Editing().TakeKeyEditorResult(m_EmptyKeyItem); }

bool ExpressKeyPage::OnDialSettingOK() { return Editing().TakeDialEditorResult(m_EmptyKeyItem); }

ZControlUI* ExpressKeyPage::CreateCanvas(const QString& objectName, int areaW) {
  m_Canvas = new ZControlUI();
  m_Canvas->setObjectName(objectName);
  m_Canvas->setFixedSize(areaW, kKeyAreaHeight);
  return m_Canvas;
}

ZVBoxUI* ExpressKeyPage::CreateDevicePanel() {
  ZButton* guide = nullptr;
  ZVBoxUI* bar = CreateIconBar(m_Names, m_Battery, m_BlueTooth, guide);
  connect(guide, &ZButton::Clicked, this, &ExpressKeyPage::OnClicked);
  return bar;
}

void ExpressKeyPage::AddIconBar(ZBoxUI* host, ZControlUI* row, int extraHeight) {
  m_IconBar = CreateDevicePanel();
  m_IconBar->SetFloat(true, false, false);
  m_IconBar->SetFloatPos(kIconBarX, kIconBarY);
  host->Add(m_IconBar);
  m_IconBarHost = host;
  m_IconBarRow = row;
  m_IconBarExtra = extraHeight;
}

bool ExpressKeyPage::ShowCurrentLayout(int areaW) {
  TabletLayout layout;
  GetTabletLayout(layout);
  // Only the name is compared, so a reload for the same model keeps the existing items.
  if (layout.name == m_LayoutModel) return false;
  m_LayoutModel = layout.name;
  // The scale has to be set before the items are made, because CreateKeyItem passes m_Scale on.
  m_Scale = ShowLayoutPicture(m_Canvas, layout, 0, areaW, kKeyAreaHeight);
  CreateKeyItems(layout, 0);
  return true;
}

void ExpressKeyPage::CreateKeyItems(const TabletLayout& layout, int angle) {
  DeleteChildWidgets(m_Canvas);
  // The old empty item was deleted with the canvas's other children; clearing the pointer keeps
  // SelectEmptyKeyItem from using it.
  m_EmptyKeyItem = nullptr;
  const QString keys = KeyGroupNameOf(m_Canvas);
  const QString groupKeys = GroupKeysNameOf(m_Canvas);
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  const int dials = static_cast<int>(layout.mkeys.size());
  for (int n = 0; n < dials; ++n) {
    // Reversal changes the order of creation, not the index an item gets: with three dials, n = 0,
    // 1, 2 gives i = 2, 1, 0, and each item still carries its dial's place in the layout.
    const int i = m_Kind.dialsLastFirst ? dials - 1 - n : n;
    CreateKeyItem(layout.name, layout.mkeys[i], kItemDial, i, keys, angle, layout);
  }
  for (size_t i = 0; i < layout.hkeys.size(); ++i) {
    sKeyFunc rec;
    cfg.GetKeyFuncByName(layout.hkeys[i].id, rec);
    // The stored function decides whether a key gets an item. A skipped key leaves a gap in the
    // indexes: if the second of three is skipped, the items carry 0 and 2.
    if (!HardKeyGetsItem(m_Kind.page, rec.EKFunc)) continue;
    CreateKeyItem(layout.name, layout.hkeys[i], kItemHardKey, static_cast<int>(i),
                  rec.EKFunc == kFuncGroupKey ? groupKeys : keys, angle, layout);
  }
  if (m_Kind.softKeys) {
    for (size_t i = 0; i < layout.skeys.size(); ++i)
      CreateKeyItem(layout.name, layout.skeys[i], kItemSoftKey, static_cast<int>(i), keys, angle, layout);
  }
  m_EmptyKeyItem = CreateEmptyKeyItemOn(m_Canvas, m_Names);
  // The tip is made with the first set of items and reused for later ones.
  if (!m_KeyTip) CreateKeyFuncTip();
}

void ExpressKeyPage::CreateKeyItem(const QString& modelCode, const LayoutKey& entry, int kind, int index,
                                   const QString& group, int angle, const TabletLayout& layout) {
  ZOptionUI* item = CreateKeyItemOn(m_Canvas, this, m_Names, modelCode, entry, kind, index, group, angle, layout,
                                    m_Scale);
  connect(item, &ZOptionUI::SelectChanged, this, &ExpressKeyPage::OnSelectChanged);
  // Group keys are shown but disabled, so the user cannot select them with the mouse or keyboard.
  if (group.startsWith(QLatin1String("GroupName:GroupKeys"))) item->setEnabled(false);
}

void ExpressKeyPage::UpdateKeyItemStates(const TabFuncCfg& cfg) {
  ApplyKeyItemStates(m_Canvas, m_Names, cfg);
  // Hiding here leaves the tip's userValue as it was, which is why RefreshKeyFuncTip tests
  // visibility as well as zero.
  if (m_KeyTip) m_KeyTip->hide();
}

void ExpressKeyPage::CreateKeyFuncTip() { m_KeyTip = CreateKeyFuncTipOn(this, m_Owner, m_TipLabel, m_TipComb); }

void ExpressKeyPage::ShowKeyFuncTip(ZOptionUI* item) { ShowKeyFuncTipFor(this, m_Names, m_KeyTip, m_TipLabel, item); }

void ExpressKeyPage::RefreshKeyFuncTip() {
  if (!m_KeyTip || !m_KeyTip->isVisible() || m_KeyTip->userValue == 0) return;
  // The tip holds its item's address as a number. Looking for it among the canvas's present
  // children, instead of casting it back, avoids touching an item that a rebuild has deleted.
  for (ZOptionUI* item : m_Canvas->findChildren<ZOptionUI*>())
    if (reinterpret_cast<qint64>(item) == m_KeyTip->userValue) ShowKeyFuncTip(item);
}

bool ExpressKeyPage::eventFilter(QObject* watched, QEvent* event) {
  if (m_KeyTip) Editing().FilterEvent(m_KeyTip, watched, event, [this](ZOptionUI* item) { ShowKeyFuncTip(item); });
  // The base filter returns false, so the event still reaches its target: the tip logic observes
  // events without consuming them.
  return QObject::eventFilter(watched, event);
}

void ExpressKeyPage::OpenKeySetting(ZOptionUI* item) { Editing().OpenKeyEditor(item); }

void ExpressKeyPage::OpenDialSetting(ZOptionUI* item) { Editing().OpenDialEditor(item); }

void ExpressKeyPage::SelectEmptyKeyItem() {
  if (m_EmptyKeyItem) m_EmptyKeyItem->SetSelected(true, true);
}

void ExpressKeyPage::UpdatePowerInfo(const CmdMsgParam& param) {
  SetBatteryPicture(m_Battery, PowerRateOf(param.jsParam));
}

void ExpressKeyPage::RelayoutItems() {
  if (!m_IconBar || !m_IconBarRow) return;
  // Centres the bar: with a row of 452, an extra of 20 and a bar of 172, y is (452 + 20 - 172) / 2
  // = 150. The host's UpdateLayout call follows so that it lays out with the new position.
  m_IconBar->SetFloatPos(kIconBarX, (m_IconBarRow->GetMinHeight() + m_IconBarExtra - m_IconBar->GetMinHeight()) / 2);
  m_IconBarHost->UpdateLayout();
}

}  // namespace penpanel
