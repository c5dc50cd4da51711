/*
 * Shows a tablet's keys as items over its picture, with a row of switches that turn whole kinds of
 * keys on or off. ReloadKeySetting is the full refresh: it shows the layout, loads the stored
 * settings, puts them on items and switches, then hides what the device lacks. A selection travels
 * through OnSelectChanged to an editor or to a switch's setter, whose resulting record is shown at
 * once. Command messages enter at OnCmdMsg, which handles the key-group ones itself and passes
 * others to the shared dispatch.
 */
#include "penpanel/pages/expresskeys/plate_shortcut_page.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/language.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/expresskeys/ambient_lighting_panel.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/key_area.h"
#include "penpanel/pages/expresskeys/key_group_flag.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace penpanel {
namespace fj = foundation::json;

namespace {

inline constexpr int kCanvasWidth = 720;
inline constexpr int kIconBarRowExtra = 30;
inline constexpr int kSwitchHeight = 64;
inline constexpr int kSwitchExtraWidth = 130;
inline constexpr int kSwitchGap = 20;

// One row ties a switch's widget name to its label, its option bit and the function that changes
// the setting, so building, showing and clicking all work from the same table.
struct TabletSwitch {
  const char* name;
  const char* text;
  const char* space;  // null: the space after it has no name
  int option;         // the option bit it shows
  bool (*setter)(bool on, TabFuncCfg& rec);
};
// The order here is the order on screen. The names must match the literals in UpdateOptions, which
// shows and hides switches and gaps by name. The option numbers need not follow the order: the
// ambient lighting switch stands fifth but shows option 8.
constexpr TabletSwitch kSwitches[] = {
    {"COptionUI_HardShortcutKey", "启用硬快捷键", "Space_HardShortcutKey", 0, EnableExpressKeys},
    {"COptionUI_UsingComplexKey", "启用Dial", nullptr, 2, EnableDialKeys},
    {"COptionUI_SoftShortcutKey", "启用软快捷键", "Space_SoftShortcutKey", 1, EnableSoftKeys},
    {"COptionUI_Multimedia", "启用多媒体功能", "Space_Multimedia", 3, EnableMultimediaKeys},
    {"COptionUI_AmbientLighting", "氛围灯效", "Space_AmbientLighting", 8, EnableAmbientLighting},
    {"COptionUI_UsingTouchMonitor", "启用触摸", nullptr, 5, EnableTouchMonitor},
};

// Gives a pointer into the static table, valid for the whole run, or null for a name that is no
// switch; OnSelectChanged relies on that null to ignore other options.
const TabletSwitch* FindSwitch(const QString& name) {
  for (const TabletSwitch& row : kSwitches)
    if (name == QLatin1String(row.name)) return &row;
  return nullptr;
}

bool IsKeypad(const QString& model) {
  return model == QLatin1String(kKeypadSmallModel) || model == QLatin1String(kKeypadLargeModel);
}

// These are the messages OnCmdMsg holds back while a keypad is the current device.
bool IsDeviceEvent(const QString& name) {
  return name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::ConfigIndexChanged) ||
         name == QLatin1String(msg::DevConfigChanged);
}

// A name that is not found is skipped, so callers need not check that the widget exists.
void ShowNamed(QWidget* root, const char* name, bool show) {
  if (QWidget* w = FindChildWidget(root, QLatin1String(name), true)) w->setVisible(show);
}

// Measures the translated text in the option's own font, since a translation can be wider or
// narrower than the source text. The extra width leaves room for padding and the switch picture: a
// text 90 wide gives an option 220 wide.
int SwitchWidth(ZOptionUI* option) {
  const QString shown = TranslateControlText(option, option->text);
  return GetTextExtent(shown, *GetFont(option->fontIndex)).width() + kSwitchExtraWidth;
}

}  // namespace

ZPlateShortcutPage::ZPlateShortcutPage(IDesktop& desktop, ZLogFile& log, QWidget& owner, QWidget* parent)
    : ExpressKeyPage(parent, owner, {KeyPage::Tablet, kKeyPlaceExpressKey, true, false}),
      m_Desktop(desktop),
      m_Log(log) {
  InitUI();
}

void ZPlateShortcutPage::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  // CreateKeyArea also sets m_PictureRow, so it has to run before AddIconBar is given that
  // pointer.
  m_RootBox->Add(CreateKeyArea());
  m_RootBox->Add(CreateOptionRow());
  m_RootBox->AddSpace(40);
  AddIconBar(m_RootBox, m_PictureRow, kIconBarRowExtra);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Adding m_RootBox to the layout makes it a child of the page, which the searches by name that
  // start from the page depend on.
  layout->addWidget(m_RootBox);
}

ZControlUI* ZPlateShortcutPage::CreateKeyArea() {
  auto* tabs = new ZTabCtrl();
  tabs->setFixedHeight(kKeyAreaHeight);
  tabs->setAutoFillBackground(false);
  m_PictureRow = new ZHBoxUI();
  m_PictureRow->setFixedHeight(kKeyAreaHeight);
  m_PictureRow->AddSpace(40);
  m_PictureRow->Add(CreateCanvas(QStringLiteral("ZPlateShortcutPage_Canvas"), kCanvasWidth));
  m_PictureRow->AddStretch();
  tabs->GetTabWidget()->addTab(m_PictureRow, QString());
  tabs->GetTabWidget()->addTab(new ZAmbientLightingPanel(nullptr), QString());
  return tabs;
}

ZHBoxUI* ZPlateShortcutPage::CreateOptionRow() {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(kSwitchHeight);
  row->AddStretch();
  const int n = static_cast<int>(std::size(kSwitches));
  for (int i = 0; i < n; ++i) {
    row->Add(CreateSwitch(QLatin1String(kSwitches[i].name), QString::fromUtf8(kSwitches[i].text), QString()));
    if (i + 1 == n) break;
    // Gaps stand only between switches, five for the six rows. A named gap can be hidden together
    // with its switch, so that a hidden switch does not leave two gaps side by side.
    ZControlUI* space = row->AddSpace(kSwitchGap);
    if (kSwitches[i].space) space->setObjectName(QLatin1String(kSwitches[i].space));
  }
  row->AddStretch();
  row->AddSpace(60);
  return row;
}

ZOptionUI* ZPlateShortcutPage::CreateSwitch(const QString& name, const QString& text, const QString& group) {
  ZOptionUI* o = CreateOption(name, text, OpaqueColor(GetColor("Text")), 2, 120, kSwitchHeight, group);
  connect(o, &ZOptionUI::SelectChanged, this, &ZPlateShortcutPage::OnSelectChanged);
  o->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  o->textPadding = {20, 0, 0, 0};
  o->SetBkColor(OpaqueColor(GetColor("SwitchOptBK")));
  o->radiusX = o->radiusY = 10;
  // From 22 to 42 the picture is 20 high, which centres it in the 64 of kSwitchHeight. The four
  // states share one place, so the picture does not jump when the state changes.
  const QString dest = QStringLiteral("dest='-56,22,-20,42' ");
  o->SetNormalImageAttr(GetSkinImage(QStringLiteral("check_normal.png")), dest);
  o->SetSelectedImageAttr(GetSkinImage(QStringLiteral("check_selected.png")), dest);
  o->SetHotImageAttr(GetSkinImage(QStringLiteral("check_hot.png")), dest);
  o->SetSelectedHotImageAttr(GetSkinImage(QStringLiteral("check_selectedhot.png")), dest);
  o->setFixedWidth(SwitchWidth(o));
  return o;
}

// An editor opens only on selection, so an item that loses its selection does nothing here. A
// switch acts on both changes, because turning it off has to reach the setter too.
void ZPlateShortcutPage::OnSelectChanged(ZOptionUI* option) {
  if (!option) return;
  const QString n = option->objectName();
  if (n == Names().hardKey || n == Names().softKey) {
    if (option->IsSelected()) OpenKeySetting(option);
  } else if (n == Names().dial) {
    if (option->IsSelected()) OpenDialSetting(option);
  } else if (const TabletSwitch* row = FindSwitch(n)) {
    SetSwitch(option, row->setter);
  }
}

void ZPlateShortcutPage::OnClicked(ZButton* button) {
  if (button && button->objectName() == Names().guide) OpenManual(m_Desktop);
}

// Key-group messages are handled whatever the current model is. With a keypad as the current
// device, the three device events are dropped here, while other messages still go to the shared
// dispatch; with a different model, the device events go there as well.
void ZPlateShortcutPage::OnCmdMsg(QString name, const CmdMsgParam& param) {
  const QString model = GetCurrentModelCode();
  if (name == QLatin1String(msg::CurKeyGroupIndex)) {
    OnCurKeyGroupIndex(param);
  } else if (name == QLatin1String(msg::SelectKeyGroup)) {
    OnSelectKeyGroup(param);
  } else if (!IsKeypad(model) || !IsDeviceEvent(name)) {
    DispatchSharedCmdMsg(name, param);
  }
}

// The layout has to be shown before the states are set, because the states belong to the key items
// on it. The same record then goes to UpdateOptions, so items, switches and visibility agree. The
// group index is queried only when the device description is found and has key groups.
void ZPlateShortcutPage::ReloadKeySetting() {
  if (!m_Canvas) return;
  ShowCurrentLayout(kCanvasWidth);
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  UpdateKeyItemStates(cfg);
  const DeviceInfo dev = CurrentDevice();
  UpdateOptions(dev, cfg);
  sTabletCfg caps;
  if (GetDevCfg(dev.modelCode, caps) && caps.EnableKeyGroup) QueryKeyGroupIndex();
}

// Sets the switches first, then lets the base class do the key items. SetSwitch calls this while a
// switch's own SelectChanged is being handled, so the switches must be set without reporting back,
// or SetSwitch would be entered again.
void ZPlateShortcutPage::UpdateKeyItemStates(const TabFuncCfg& cfg) {
  for (const TabletSwitch& row : kSwitches)
    SelectOptionByName(this, QLatin1String(row.name), cfg.GetOpt(row.option) != 0, false);
  ExpressKeyPage::UpdateKeyItemStates(cfg);
}

void ZPlateShortcutPage::UpdateOptions(const DeviceInfo& dev, const TabFuncCfg& cfg) {
  ShowNamed(this, "COptionUI_SoftShortcutKey", dev.skeyNum != 0);
  ShowNamed(this, "Space_SoftShortcutKey", dev.skeyNum != 0);
  ShowNamed(this, "COptionUI_HardShortcutKey", dev.hkeyNum != 0);
  ShowNamed(this, "Space_HardShortcutKey", dev.hkeyNum != 0);
  if (auto* dial = findChild<ZOptionUI*>(QStringLiteral("COptionUI_UsingComplexKey"))) {
    TabletLayout layout;
    GetTabletLayout(layout);
    // The dial switch follows the layout: with no mkeys in it the switch is hidden. Its text
    // depends on the dial type at index 0, so tooltip and width are worked out again after
    // SetText.
    dial->setVisible(!layout.mkeys.empty());
    dial->SetText(dev.DialType(0) == static_cast<int32_t>(kMKeyTypeScroller) ? QStringLiteral("启用Scroller")
                                                                              : QStringLiteral("启用Dial"));
    dial->setToolTip(TranslateControlText(dial, dial->text));
    dial->setFixedWidth(SwitchWidth(dial));
  }
  ShowNamed(this, "COptionUI_UsingTouchMonitor", (dev.caps & kCapTouchMonitor) != 0);
  ShowNamed(this, "COptionUI_Multimedia", (dev.caps & kCapMultimedia) != 0);
  ShowNamed(this, "Space_Multimedia", (dev.caps & kCapMultimedia) != 0);
  ApplyWheelRule(cfg);
  sTabletCfg caps;
  GetDevCfg(m_LayoutModel, caps);
  // The device is told about these two options only where its description has them. The numbers 3
  // and 5 are the option bits that kSwitches gives for the same switches.
  if (caps.bMultimedia) EnableDeviceOption(kOptionMultimedia, cfg.GetOpt(3) != 0);
  if (caps.isTouchMonitor) EnableDeviceOption(kOptionTouchMonitor, cfg.GetOpt(5) != 0);
  // Has to stay after the hkeyNum lines above, which would otherwise show the switch again: with
  // eight hard keys and HideEnableHKey set, switch and gap end up hidden.
  if (caps.HideEnableHKey) {
    ShowNamed(this, "COptionUI_HardShortcutKey", false);
    ShowNamed(this, "Space_HardShortcutKey", false);
  }
  ShowNamed(this, "COptionUI_AmbientLighting", caps.AmbientLighting);
  ShowNamed(this, "Space_AmbientLighting", caps.AmbientLighting);
  UpdateIconBar(m_IconBar, Names(), m_Battery, m_BlueTooth, dev);
  // Runs last, when the visibility and width of the switches are settled.
  RelayoutItems();
}

// The setter gets a fresh record to fill, and that record is what the page then shows. A setter
// therefore has to leave all settings in it, not just the option it changes, or the other switches
// and key items would show wrong states.
void ZPlateShortcutPage::SetSwitch(ZOptionUI* option, bool (*setter)(bool, TabFuncCfg&)) {
  if (!m_Canvas) return;
  TabFuncCfg cfg;
  setter(option->IsSelected(), cfg);
  UpdateKeyItemStates(cfg);
  update();
}

// The hard-key items share one object name and are told apart by userValue, the index of their key
// in the stored settings. The first item whose key is a group key for this group wins; null means
// that no key is assigned to it.
ZOptionUI* ZPlateShortcutPage::FindGroupKeyItem(int group) {
  if (!m_Canvas) return nullptr;
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  for (ZOptionUI* item : m_Canvas->findChildren<ZOptionUI*>(Names().hardKey, Qt::FindDirectChildrenOnly)) {
    sKeyFunc rec;
    if (!cfg.GetKeyFunc(kKindHKeys, static_cast<int>(item->userValue), rec)) continue;
    if (rec.EKFunc == kFuncGroupKey && rec.KeyGroupNum == group) return item;
  }
  return nullptr;
}

void ZPlateShortcutPage::OnCurKeyGroupIndex(const CmdMsgParam& param) {
  const QString model = ModelOfPayloadDevice(param.jsParam);
  if (model.isEmpty() || model != GetCurrentModelCode()) return;
  // The message counts groups from 1, while the stored KeyGroupNum and the index kept by the page
  // count from 0: an Index of 3 looks for the key of group 2.
  const int g = fj::GetInt(param.jsParam, "Index") - 1;
  ZOptionUI* item = FindGroupKeyItem(g);
  // With no key for the group, nothing is logged and the stored index stays as it was.
  if (!item) return;
  item->SetSelected(true, false);
  m_Log.WriteLog(QStringLiteral("ZPlateShortcutPage::OnCurKeyGroupIndex:") +
                        QString::fromStdString(fj::ToStyled(param.jsParam)));
  SetKeyGroupIndexReceived(true);
  SetKeyGroupIndex(g);
}

void ZPlateShortcutPage::OnSelectKeyGroup(const CmdMsgParam& param) {
  DeviceInfo dev;
  const QString model = ModelOfPayloadDevice(param.jsParam, &dev);
  const int g = fj::GetInt(param.jsParam, "KeyGroupNum");
  // Storing the index and posting the messages come before the model check, so a group change on a
  // device that is not the current one is recorded too. The check guards only this page's own
  // items and tip. KeyGroupNum is used as it arrives, without the step down by 1 made in
  // OnCurKeyGroupIndex.
  SetKeyGroupIndexOf(model, g);
  PostUIConfigChanged(true);
  PostCmdMsg(QLatin1String(msg::UpdateKeyViewWnd), param);
  if (model.isEmpty() || model != GetCurrentModelCode()) return;
  if (ZOptionUI* item = FindGroupKeyItem(g)) item->SetSelected(true, false);
  RefreshKeyFuncTip();
}

}  // namespace penpanel
