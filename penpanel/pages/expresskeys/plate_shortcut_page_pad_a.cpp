/*
 * Shows the small keypad's keys beside two sliders, for brightness and sleep time, and keeps both
 * in step with the stored settings. ReloadKeySetting puts the stored values on the sliders; in the
 * other direction OnSliderValueChanged updates the label during a drag and passes the value on
 * once the thumb is let go. Both sliders share one drag watch and are told apart by object name.
 * Messages and reloads are ignored unless the small keypad is the current device.
 */
#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_a.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/key_area.h"
#include "penpanel/pages/expresskeys/keypad_rows.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/slider_ui.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace penpanel {

namespace {

inline constexpr int kCanvasWidth = 720;
inline constexpr int kSettingsWidth = 360;

}  // namespace

ZPlateShortcutPage_PadA::ZPlateShortcutPage_PadA(IDesktop& desktop, QWidget& owner, QWidget* parent)
    : ExpressKeyPage(parent, owner, {KeyPage::PadA, kKeyPlaceKeypad, false, false}),
      m_Desktop(desktop) {
  // The members are complete by now, which matters because InitUI hands m_DragWatch to both
  // sliders.
  InitUI();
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
  m_BodyBox->setFixedHeight(kKeyAreaHeight);
  m_BodyBox->AddSpace(50);
  m_BodyBox->Add(CreateCanvas(QStringLiteral("ZPlateShortcutPage_PadA_Canvas"), kCanvasWidth));
  m_BodyBox->AddSpace(39);
  auto* column = new ZVBoxUI();
  column->setFixedWidth(kSettingsWidth);
  column->AddStretch();
  column->Add(CreateBrightnessRow());
  column->AddSpace(20);
  column->Add(CreateSleepTimeRow());
  column->AddStretch();
  m_BodyBox->Add(column);
  // The body box is passed for both arguments, as this page has no separate picture row like the
  // tablet page.
  AddIconBar(m_BodyBox, m_BodyBox, 0);
  return m_BodyBox;
}

ZVBoxUI* ZPlateShortcutPage_PadA::CreateBrightnessRow() {
  // CreateSliderRow fills this pointer, so the connect has to follow it. The pointer is not kept;
  // later code finds the slider by name.
  ZSliderUI* slider = nullptr;
  ZVBoxUI* row = CreateSliderRow(kBrightnessRow, m_DragWatch, slider);
  connect(slider, &ZSliderUI::ValueChanged, this, &ZPlateShortcutPage_PadA::OnSliderValueChanged);
  return row;
}

ZVBoxUI* ZPlateShortcutPage_PadA::CreateSleepTimeRow() {
  ZSliderUI* slider = nullptr;
  ZVBoxUI* row = CreateSliderRow(kSleepTimeRow, m_DragWatch, slider);
  connect(slider, &ZSliderUI::ValueChanged, this, &ZPlateShortcutPage_PadA::OnSliderValueChanged);
  return row;
}

// Losing a selection is ignored; this page has no switches that would need it.
void ZPlateShortcutPage_PadA::OnSelectChanged(ZOptionUI* option) {
  if (!option || !option->IsSelected()) return;
  if (option->objectName() == Names().hardKey) OpenKeySetting(option);
  else if (option->objectName() == Names().dial) OpenDialSetting(option);
}

void ZPlateShortcutPage_PadA::OnClicked(ZButton* button) {
  if (button && button->objectName() == Names().guide) OpenManual(m_Desktop);
}

// Stored values go to the keypad on every report; the file is written only when they differ.
void ZPlateShortcutPage_PadA::OnSliderValueChanged(ZSliderUI* slider, int value) {
  if (!slider) return;
  const bool brightness = slider->objectName() == QLatin1String("ZSliderUI_Brightness");
  if (!brightness && slider->objectName() != QLatin1String("ZSliderUI_Time")) return;
  const QString label = brightness ? QStringLiteral("ZLabelUI_Brightness") : QStringLiteral("ZLabelUI_Time");
  // The label follows the thumb even while it is held, so the user sees the value being chosen.
  if (auto* l = findChild<ZLabelUI*>(label)) l->SetText(brightness ? QString::number(value) : SleepTimeText(value));
  // Ends here during a drag, so intermediate values are neither stored nor sent. Dragging
  // brightness from 2 to 4 shows 3 and 4 in the label, and the 4 reported after the release goes
  // on to the code below.
  if (m_DragWatch.Held()) return;
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  if (brightness) {
    // With 2 stored, a report of 4 goes to SetBrightnessCfg; a report of 2 matches and goes
    // straight to the device.
    if (cfg.Brightness == value) SetDeviceBrightness(value);
    else SetBrightnessCfg(value);
  } else {
    if (cfg.DormantTime == value) SetDeviceDormantTime(value);
    else SetDormantTimeCfg(value);
  }
}

void ZPlateShortcutPage_PadA::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (GetCurrentModelCode() != QLatin1String(kKeypadSmallModel)) return;
  DispatchSharedCmdMsg(name, param);
}

void ZPlateShortcutPage_PadA::ReloadKeySetting() {
  // The canvas test comes first because the layout and its items need a canvas; the model test
  // keeps another device's layout off this page.
  if (!m_Canvas || GetCurrentModelCode() != QLatin1String(kKeypadSmallModel)) return;
  ShowCurrentLayout(kCanvasWidth);
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  UpdateKeyItemStates(cfg);
  UpdateOptions(CurrentDevice(), cfg);
}

// Works on the sliders by name and passes over one that is missing. Rule, icon bar and layout are
// refreshed on each pass.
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
  // Set only after both sliders have had their turn, so that each gets ApplyValue on the first
  // pass and SetValue on later ones.
  m_Refreshed = true;
  UpdateIconBar(m_IconBar, Names(), m_Battery, m_BlueTooth, dev);
  RelayoutItems();
}

}  // namespace penpanel
