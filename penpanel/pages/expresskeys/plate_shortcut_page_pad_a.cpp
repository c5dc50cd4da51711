#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_a.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/express_key_editing.h"
#include "penpanel/pages/expresskeys/key_area.h"
#include "penpanel/pages/expresskeys/keypad_rows.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/slider_ui.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace penpanel {

namespace {

inline constexpr int kBodyHeight = 452;
inline constexpr int kCanvasWidth = 720;
inline constexpr int kSettingsWidth = 360;

const KeyAreaNames& Names() { return NamesOf(KeyPage::PadA); }
ExpressKeyEditing EditingOf(QObject* page) { return {page, Names(), kKeyPlaceKeypad, false}; }

SliderDragWatch& DragWatch() {
  static SliderDragWatch watch;
  return watch;
}

}  // namespace

ZPlateShortcutPage_PadA::ZPlateShortcutPage_PadA(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZPlateShortcutPage_PadA::~ZPlateShortcutPage_PadA() {
  qApp->removeEventFilter(this);
  ICmdMsgHandler::Unregister(this);
}

void ZPlateShortcutPage_PadA::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  m_RootBox->Add(CreateBody());
  m_RootBox->AddSpace(94);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_RootBox);
}

ZHBoxUI* ZPlateShortcutPage_PadA::CreateBody() {
  m_BodyBox = new ZHBoxUI();
  m_BodyBox->setFixedHeight(kBodyHeight);
  m_BodyBox->AddSpace(50);
  m_Canvas = new ZControlUI();
  m_Canvas->setObjectName(QStringLiteral("ZPlateShortcutPage_PadA_Canvas"));
  m_Canvas->setFixedSize(kCanvasWidth, kBodyHeight);
  m_BodyBox->Add(m_Canvas);
  m_BodyBox->AddSpace(39);
  auto* column = new ZVBoxUI();
  column->setFixedWidth(kSettingsWidth);
  column->AddStretch();
  column->Add(CreateBrightnessRow());
  column->AddSpace(20);
  column->Add(CreateSleepTimeRow());
  column->AddStretch();
  m_BodyBox->Add(column);
  m_IconBar = CreateDevicePanel();
  m_IconBar->SetFloat(true, false, false);
  m_IconBar->SetFloatPos(-28, 190);
  m_BodyBox->Add(m_IconBar);
  return m_BodyBox;
}

ZVBoxUI* ZPlateShortcutPage_PadA::CreateBrightnessRow() {
  ZLabelUI* label = nullptr;
  ZSliderUI* slider = nullptr;
  ZVBoxUI* row = CreateSliderRow(QStringLiteral("LED亮度"), QStringLiteral("ZLabelUI_Brightness"), QStringLiteral("3"),
                                 QStringLiteral("ZSliderUI_Brightness"), 1, 5, label, slider);
  slider->installEventFilter(&DragWatch());
  connect(slider, &ZSliderUI::ValueChanged, this, &ZPlateShortcutPage_PadA::OnSliderValueChanged);
  return row;
}

ZVBoxUI* ZPlateShortcutPage_PadA::CreateSleepTimeRow() {
  ZLabelUI* label = nullptr;
  ZSliderUI* slider = nullptr;
  ZVBoxUI* row = CreateSliderRow(QStringLiteral("休眠时间"), QStringLiteral("ZLabelUI_Time"), QStringLiteral("1hr"),
                                 QStringLiteral("ZSliderUI_Time"), 0, 4, label, slider);
  slider->installEventFilter(&DragWatch());
  connect(slider, &ZSliderUI::ValueChanged, this, &ZPlateShortcutPage_PadA::OnSliderValueChanged);
  return row;
}

ZVBoxUI* ZPlateShortcutPage_PadA::CreateDevicePanel() {
  ZButton* guide = nullptr;
  ZVBoxUI* bar = CreateIconBar(Names(), m_Battery, m_BlueTooth, guide);
  connect(guide, &ZButton::Clicked, this, &ZPlateShortcutPage_PadA::OnClicked);
  return bar;
}

void ZPlateShortcutPage_PadA::OnSelectChanged(ZOptionUI* option) {
  if (!option || !option->IsSelected()) return;
  if (option->objectName() == Names().hardKey) OpenKeySetting(option);
  else if (option->objectName() == Names().dial) OpenDialSetting(option);
}

void ZPlateShortcutPage_PadA::OnClicked(ZButton* button) {
  if (button && button->objectName() == Names().guide) OpenManual();
}

// Stored values go to the keypad on every report; the file is written only when they differ.
void ZPlateShortcutPage_PadA::OnSliderValueChanged(ZSliderUI* slider, int value) {
  if (!slider) return;
  const bool brightness = slider->objectName() == QLatin1String("ZSliderUI_Brightness");
  if (!brightness && slider->objectName() != QLatin1String("ZSliderUI_Time")) return;
  const QString label = brightness ? QStringLiteral("ZLabelUI_Brightness") : QStringLiteral("ZLabelUI_Time");
  if (auto* l = findChild<ZLabelUI*>(label)) l->SetText(brightness ? QString::number(value) : SleepTimeText(value));
  if (DragWatch().Held()) return;
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  if (brightness) {
    if (cfg.Brightness == value) SetDeviceBrightness(value);
    else SetBrightnessCfg(value);
  } else {
    if (cfg.DormantTime == value) SetDeviceDormantTime(value);
    else SetDormantTimeCfg(value);
  }
}

void ZPlateShortcutPage_PadA::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (GetCurrentModelCode() != QLatin1String(kKeypadSmallModel)) return;
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::ConfigIndexChanged) ||
      name == QLatin1String(msg::DevConfigChanged)) {
    if (!IsPageMark(param.jsParam)) OnDeviceEvent(param);
  } else if (name == QLatin1String(msg::ShortcutPage_RelayoutItems)) {
    RelayoutItems();
  } else if (name == QLatin1String(msg::PowerInfo)) {
    UpdatePowerInfo(param);
  } else if (name == QLatin1String(msg::ZKeySettingPanel_OK)) {
    if (isVisible()) OnKeySettingOK();
    SelectEmptyKeyItem();
  } else if (name == QLatin1String(msg::ZDialSettingPage_OK)) {
    if (isVisible()) OnDialSettingOK();
    SelectEmptyKeyItem();
  } else if (name == QLatin1String(msg::ZDialSettingPage_Cancel) ||
             name == QLatin1String(msg::ZKeySettingPanel_Cancel)) {
    SelectEmptyKeyItem();
  } else if (name == QLatin1String(msg::Hide_LabAndComb)) {
    if (m_KeyTip) m_KeyTip->hide();
    SelectEmptyKeyItem();
  }
}

void ZPlateShortcutPage_PadA::OnDeviceEvent(const CmdMsgParam&) {
  if (!EnsureOptionsReadable(GetCurrentModelCode())) return;
  ReloadKeySetting();
}

void ZPlateShortcutPage_PadA::ReloadKeySetting() {
  if (!m_Canvas || GetCurrentModelCode() != QLatin1String(kKeypadSmallModel)) return;
  TabletLayout layout;
  GetTabletLayout(layout);
  if (layout.name != m_LayoutModel) {
    m_LayoutModel = layout.name;
    m_Scale = ShowLayoutPicture(m_Canvas, layout, 0, kCanvasWidth, kBodyHeight);
    CreateKeyItems(m_Canvas, layout);
  }
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  UpdateKeyItemStates(cfg);
  UpdateOptions(CurrentDevice(), cfg);
}

void ZPlateShortcutPage_PadA::CreateKeyItems(ZControlUI* canvas, const TabletLayout& layout) {
  DeleteChildWidgets(canvas);
  m_EmptyKeyItem = nullptr;
  const QString keys = KeyGroupNameOf(canvas);
  const QString groupKeys = GroupKeysNameOf(canvas);
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  for (size_t i = 0; i < layout.mkeys.size(); ++i)
    CreateKeyItem(layout.name, layout.mkeys[i], kItemDial, static_cast<int>(i), keys);
  for (size_t i = 0; i < layout.hkeys.size(); ++i) {
    sKeyFunc rec;
    cfg.GetKeyFuncByName(layout.hkeys[i].id, rec);
    if (!HardKeyGetsItem(KeyPage::PadA, rec.EKFunc)) continue;
    CreateKeyItem(layout.name, layout.hkeys[i], kItemHardKey, static_cast<int>(i),
                  rec.EKFunc == kFuncGroupKey ? groupKeys : keys);
  }
  if (!m_EmptyKeyItem) m_EmptyKeyItem = CreateEmptyKeyItemOn(canvas, Names());
  if (!m_KeyTip) CreateKeyFuncTip();
}

void ZPlateShortcutPage_PadA::CreateKeyItem(const QString& modelCode, const LayoutKey& entry, int kind, int index,
                                            const QString& group) {
  TabletLayout none;
  ZOptionUI* item = CreateKeyItemOn(m_Canvas, this, Names(), modelCode, entry, kind, index, group, 0, none, m_Scale);
  connect(item, &ZOptionUI::SelectChanged, this, &ZPlateShortcutPage_PadA::OnSelectChanged);
  if (group.startsWith(QLatin1String("GroupName:GroupKeys"))) item->setEnabled(false);
}

void ZPlateShortcutPage_PadA::UpdateKeyItemStates(const TabFuncCfg& cfg) {
  ApplyKeyItemStates(m_Canvas, Names(), cfg);
  if (m_KeyTip) m_KeyTip->hide();
}

void ZPlateShortcutPage_PadA::UpdateOptions(const DeviceInfo& dev, const TabFuncCfg& cfg) {
  ApplyWheelRule(cfg);
  TabFuncCfg c = cfg;
  // A slider that was never set takes the stored value even when it equals the unset mark.
  for (auto [name, value] : {std::pair{"ZSliderUI_Brightness", c.GetBrightness()},
                             std::pair{"ZSliderUI_Time", c.GetDormantTime()}}) {
    auto* slider = findChild<ZSliderUI*>(QLatin1String(name));
    if (!slider) continue;
    if (!m_Refreshed) slider->ApplyValue(value, true);
    else slider->SetValue(value, true);
  }
  m_Refreshed = true;
  UpdateIconBar(m_IconBar, Names(), m_Battery, m_BlueTooth, dev);
  RelayoutItems();
}

void ZPlateShortcutPage_PadA::CreateKeyFuncTip() { m_KeyTip = CreateKeyFuncTipOn(this, m_TipLabel, m_TipComb); }

void ZPlateShortcutPage_PadA::ShowKeyFuncTip(ZOptionUI* item) {
  ShowKeyFuncTipFor(this, Names(), m_KeyTip, m_TipLabel, item);
}

bool ZPlateShortcutPage_PadA::eventFilter(QObject* watched, QEvent* event) {
  if (m_KeyTip) {
    EditingOf(this).FilterEvent(m_KeyTip, watched, event, [this](ZOptionUI* item) { ShowKeyFuncTip(item); });
  }
  return QObject::eventFilter(watched, event);
}

void ZPlateShortcutPage_PadA::OpenKeySetting(ZOptionUI* item) {
  EditingOf(this).OpenKeyEditor(item);
}

void ZPlateShortcutPage_PadA::OpenDialSetting(ZOptionUI* item) {
  EditingOf(this).OpenDialEditor(item);
}

void ZPlateShortcutPage_PadA::OnKeySettingOK() { EditingOf(this).TakeKeyEditorResult(m_EmptyKeyItem); }

void ZPlateShortcutPage_PadA::OnDialSettingOK() { EditingOf(this).TakeDialEditorResult(m_EmptyKeyItem); }

void ZPlateShortcutPage_PadA::SelectEmptyKeyItem() {
  if (m_EmptyKeyItem) m_EmptyKeyItem->SetSelected(true, true);
}

void ZPlateShortcutPage_PadA::UpdatePowerInfo(const CmdMsgParam& param) {
  SetBatteryPicture(m_Battery, PowerRateOf(param.jsParam));
}

void ZPlateShortcutPage_PadA::RelayoutItems() {
  if (!m_IconBar || !m_BodyBox) return;
  m_IconBar->SetFloatPos(-28, (m_BodyBox->GetMinHeight() - m_IconBar->GetMinHeight()) / 2);
  m_BodyBox->UpdateLayout();
}

}  // namespace penpanel
