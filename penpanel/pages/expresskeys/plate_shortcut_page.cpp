#include "penpanel/pages/expresskeys/plate_shortcut_page.h"

#include "foundation/json_util.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/language.h"
#include "penpanel/base/log_file.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/ambient_lighting_panel.h"
#include "penpanel/pages/expresskeys/express_key_editing.h"
#include "penpanel/pages/expresskeys/key_area.h"
#include "penpanel/pages/expresskeys/key_group_flag.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace penpanel {
namespace fj = foundation::json;

namespace {

inline constexpr int kKeyAreaHeight = 452;
inline constexpr int kCanvasWidth = 720;
inline constexpr int kSwitchHeight = 64;
inline constexpr int kSwitchExtraWidth = 130;
inline constexpr int kSwitchGap = 20;

struct SwitchRow {
  const char* name;
  const char* text;
  const char* space;  // null: the space after it has no name
};
constexpr SwitchRow kSwitches[] = {
    {"COptionUI_HardShortcutKey", "启用硬快捷键", "Space_HardShortcutKey"},
    {"COptionUI_UsingComplexKey", "启用Dial", nullptr},
    {"COptionUI_SoftShortcutKey", "启用软快捷键", "Space_SoftShortcutKey"},
    {"COptionUI_Multimedia", "启用多媒体功能", "Space_Multimedia"},
    {"COptionUI_AmbientLighting", "氛围灯效", "Space_AmbientLighting"},
    {"COptionUI_UsingTouchMonitor", "启用触摸", nullptr},
};

const KeyAreaNames& Names() { return NamesOf(KeyPage::Tablet); }
ExpressKeyEditing EditingOf(QObject* page) { return {page, Names(), kKeyPlaceExpressKey, true}; }

bool IsKeypad(const QString& model) {
  return model == QLatin1String(kKeypadSmallModel) || model == QLatin1String(kKeypadLargeModel);
}

void ShowNamed(QWidget* root, const char* name, bool show) {
  if (QWidget* w = FindChildWidget(root, QLatin1String(name), true)) w->setVisible(show);
}

int SwitchWidth(ZOptionUI* option) {
  const QString shown = TranslateControlText(option, option->text);
  return GetTextExtent(shown, *GetFont(option->fontIndex)).width() + kSwitchExtraWidth;
}

}  // namespace

ZPlateShortcutPage::ZPlateShortcutPage(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZPlateShortcutPage::~ZPlateShortcutPage() {
  qApp->removeEventFilter(this);
  ICmdMsgHandler::Unregister(this);
}

void ZPlateShortcutPage::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  m_RootBox->Add(CreateKeyArea());
  m_RootBox->Add(CreateOptionRow());
  m_RootBox->AddSpace(40);
  m_IconBar = CreateDevicePanel();
  m_IconBar->SetFloat(true, false, false);
  m_IconBar->SetFloatPos(-28, 190);
  m_RootBox->Add(m_IconBar);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_RootBox);
}

ZControlUI* ZPlateShortcutPage::CreateKeyArea() {
  auto* tabs = new ZTabCtrl();
  tabs->setFixedHeight(kKeyAreaHeight);
  tabs->setAutoFillBackground(false);
  m_PictureRow = new ZHBoxUI();
  m_PictureRow->setFixedHeight(kKeyAreaHeight);
  m_PictureRow->AddSpace(40);
  m_Canvas = new ZControlUI();
  m_Canvas->setObjectName(QStringLiteral("ZPlateShortcutPage_Canvas"));
  m_Canvas->setFixedSize(kCanvasWidth, kKeyAreaHeight);
  m_PictureRow->Add(m_Canvas);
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
  const QString dest = QStringLiteral("dest='-56,22,-20,42' ");
  o->SetNormalImageAttr(GetSkinImage(QStringLiteral("check_normal.png")), dest);
  o->SetSelectedImageAttr(GetSkinImage(QStringLiteral("check_selected.png")), dest);
  o->SetHotImageAttr(GetSkinImage(QStringLiteral("check_hot.png")), dest);
  o->SetSelectedHotImageAttr(GetSkinImage(QStringLiteral("check_selectedhot.png")), dest);
  o->setFixedWidth(SwitchWidth(o));
  return o;
}

ZVBoxUI* ZPlateShortcutPage::CreateDevicePanel() {
  ZButton* guide = nullptr;
  ZVBoxUI* bar = CreateIconBar(Names(), m_Battery, m_BlueTooth, guide);
  connect(guide, &ZButton::Clicked, this, &ZPlateShortcutPage::OnClicked);
  return bar;
}

void ZPlateShortcutPage::OnSelectChanged(ZOptionUI* option) {
  if (!option) return;
  const QString n = option->objectName();
  if (n == Names().hardKey || n == Names().softKey) {
    if (option->IsSelected()) OpenKeySetting(option);
  } else if (n == Names().dial) {
    if (option->IsSelected()) OpenDialSetting(option);
  } else if (n == QLatin1String("COptionUI_HardShortcutKey")) {
    SetSwitch(option, EnableExpressKeys);
  } else if (n == QLatin1String("COptionUI_SoftShortcutKey")) {
    SetSwitch(option, EnableSoftKeys);
  } else if (n == QLatin1String("COptionUI_UsingComplexKey")) {
    SetSwitch(option, EnableDialKeys);
  } else if (n == QLatin1String("COptionUI_UsingTouchMonitor")) {
    SetSwitch(option, EnableTouchMonitor);
  } else if (n == QLatin1String("COptionUI_Multimedia")) {
    SetSwitch(option, EnableMultimediaKeys);
  } else if (n == QLatin1String("COptionUI_AmbientLighting")) {
    SetSwitch(option, EnableAmbientLighting);
  }
}

void ZPlateShortcutPage::OnClicked(ZButton* button) {
  if (button && button->objectName() == Names().guide) OpenManual();
}

void ZPlateShortcutPage::OnCmdMsg(QString name, const CmdMsgParam& param) {
  const QString model = GetCurrentModelCode();
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::ConfigIndexChanged) ||
      name == QLatin1String(msg::DevConfigChanged)) {
    if (!IsKeypad(model) && !IsPageMark(param.jsParam)) OnDeviceEvent(param);
  } else if (name == QLatin1String(msg::ShortcutPage_RelayoutItems)) {
    RelayoutItems();
  } else if (name == QLatin1String(msg::PowerInfo)) {
    UpdatePowerInfo(param);
  } else if (name == QLatin1String(msg::CurKeyGroupIndex)) {
    OnCurKeyGroupIndex(param);
  } else if (name == QLatin1String(msg::SelectKeyGroup)) {
    OnSelectKeyGroup(param);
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

// A device event refreshes the page; it writes only to add a missing model section.
void ZPlateShortcutPage::OnDeviceEvent(const CmdMsgParam&) {
  if (!EnsureOptionsReadable(GetCurrentModelCode())) return;
  ReloadKeySetting();
}

void ZPlateShortcutPage::ReloadKeySetting() {
  if (!m_Canvas) return;
  TabletLayout layout;
  GetTabletLayout(layout);
  if (layout.name != m_LayoutModel) {
    m_LayoutModel = layout.name;
    m_Scale = ShowLayoutPicture(m_Canvas, layout, 0, kCanvasWidth, kKeyAreaHeight);
    CreateKeyItems(m_Canvas, layout);
  }
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  UpdateKeyItemStates(cfg);
  const DeviceInfo dev = CurrentDevice();
  UpdateOptions(dev, cfg);
  sTabletCfg caps;
  if (GetDevCfg(dev.modelCode, caps) && caps.EnableKeyGroup) QueryKeyGroupIndex();
}

void ZPlateShortcutPage::CreateKeyItems(ZControlUI* canvas, const TabletLayout& layout) {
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
    if (!HardKeyGetsItem(KeyPage::Tablet, rec.EKFunc)) continue;
    const bool groupKey = rec.EKFunc == kFuncGroupKey;
    CreateKeyItem(layout.name, layout.hkeys[i], kItemHardKey, static_cast<int>(i), groupKey ? groupKeys : keys);
  }
  for (size_t i = 0; i < layout.skeys.size(); ++i)
    CreateKeyItem(layout.name, layout.skeys[i], kItemSoftKey, static_cast<int>(i), keys);
  if (!m_EmptyKeyItem) m_EmptyKeyItem = CreateEmptyKeyItemOn(canvas, Names());
  if (!m_KeyTip) CreateKeyFuncTip();
}

void ZPlateShortcutPage::CreateKeyItem(const QString& modelCode, const LayoutKey& entry, int kind, int index,
                                       const QString& group) {
  TabletLayout none;
  ZOptionUI* item = CreateKeyItemOn(m_Canvas, this, Names(), modelCode, entry, kind, index, group, 0, none, m_Scale);
  connect(item, &ZOptionUI::SelectChanged, this, &ZPlateShortcutPage::OnSelectChanged);
  if (group.startsWith(QLatin1String("GroupName:GroupKeys"))) item->setEnabled(false);
}

void ZPlateShortcutPage::UpdateKeyItemStates(const TabFuncCfg& cfg) {
  SelectOptionByName(this, QStringLiteral("COptionUI_HardShortcutKey"), cfg.GetOpt(0), false);
  SelectOptionByName(this, QStringLiteral("COptionUI_SoftShortcutKey"), cfg.GetOpt(1), false);
  SelectOptionByName(this, QStringLiteral("COptionUI_Multimedia"), cfg.GetOpt(3), false);
  SelectOptionByName(this, QStringLiteral("COptionUI_AmbientLighting"), cfg.GetOpt(8), false);
  SelectOptionByName(this, QStringLiteral("COptionUI_UsingTouchMonitor"), cfg.GetOpt(5), false);
  SelectOptionByName(this, QStringLiteral("COptionUI_UsingComplexKey"), cfg.GetOpt(2), false);
  ApplyKeyItemStates(m_Canvas, Names(), cfg);
  if (m_KeyTip) m_KeyTip->hide();
}

void ZPlateShortcutPage::UpdateOptions(const DeviceInfo& dev, const TabFuncCfg& cfg) {
  ShowNamed(this, "COptionUI_SoftShortcutKey", dev.skeyNum != 0);
  ShowNamed(this, "Space_SoftShortcutKey", dev.skeyNum != 0);
  ShowNamed(this, "COptionUI_HardShortcutKey", dev.hkeyNum != 0);
  ShowNamed(this, "Space_HardShortcutKey", dev.hkeyNum != 0);
  if (auto* dial = findChild<ZOptionUI*>(QStringLiteral("COptionUI_UsingComplexKey"))) {
    TabletLayout layout;
    GetTabletLayout(layout);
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
  if (caps.bMultimedia) EnableDeviceOption(kOptionMultimedia, cfg.GetOpt(3) != 0);
  if (caps.isTouchMonitor) EnableDeviceOption(kOptionTouchMonitor, cfg.GetOpt(5) != 0);
  if (caps.HideEnableHKey) {
    ShowNamed(this, "COptionUI_HardShortcutKey", false);
    ShowNamed(this, "Space_HardShortcutKey", false);
  }
  ShowNamed(this, "COptionUI_AmbientLighting", caps.AmbientLighting);
  ShowNamed(this, "Space_AmbientLighting", caps.AmbientLighting);
  UpdateIconBar(m_IconBar, Names(), m_Battery, m_BlueTooth, dev);
  RelayoutItems();
}

void ZPlateShortcutPage::SetSwitch(ZOptionUI* option, bool (*setter)(bool, TabFuncCfg&)) {
  if (!m_Canvas) return;
  TabFuncCfg cfg;
  setter(option->IsSelected(), cfg);
  UpdateKeyItemStates(cfg);
  update();
}

void ZPlateShortcutPage::CreateKeyFuncTip() { m_KeyTip = CreateKeyFuncTipOn(this, m_TipLabel, m_TipComb); }

void ZPlateShortcutPage::ShowKeyFuncTip(ZOptionUI* item) {
  ShowKeyFuncTipFor(this, Names(), m_KeyTip, m_TipLabel, item);
}

bool ZPlateShortcutPage::eventFilter(QObject* watched, QEvent* event) {
  if (m_KeyTip) {
    EditingOf(this).FilterEvent(m_KeyTip, watched, event, [this](ZOptionUI* item) { ShowKeyFuncTip(item); });
  }
  return QObject::eventFilter(watched, event);
}

void ZPlateShortcutPage::OpenKeySetting(ZOptionUI* item) {
  EditingOf(this).OpenKeyEditor(item);
}

void ZPlateShortcutPage::OpenDialSetting(ZOptionUI* item) {
  EditingOf(this).OpenDialEditor(item);
}

void ZPlateShortcutPage::OnKeySettingOK() { EditingOf(this).TakeKeyEditorResult(m_EmptyKeyItem); }

void ZPlateShortcutPage::OnDialSettingOK() { EditingOf(this).TakeDialEditorResult(m_EmptyKeyItem); }

void ZPlateShortcutPage::SelectEmptyKeyItem() {
  if (m_EmptyKeyItem) m_EmptyKeyItem->SetSelected(true, true);
}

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
  const int g = fj::GetInt(param.jsParam, "Index") - 1;
  ZOptionUI* item = FindGroupKeyItem(g);
  if (!item) return;
  item->SetSelected(true, false);
  TheLogFile().WriteLog(QStringLiteral("ZPlateShortcutPage::OnCurKeyGroupIndex:") +
                        QString::fromStdString(fj::ToStyled(param.jsParam)));
  SetKeyGroupIndexReceived(true);
  SetKeyGroupIndex(g);
}

void ZPlateShortcutPage::OnSelectKeyGroup(const CmdMsgParam& param) {
  DeviceInfo dev;
  const QString model = ModelOfPayloadDevice(param.jsParam, &dev);
  const int g = fj::GetInt(param.jsParam, "KeyGroupNum");
  SetKeyGroupIndexOf(model, g);
  PostUIConfigChanged(true);
  PostCmdMsg(QLatin1String(msg::UpdateKeyViewWnd), param);
  if (model.isEmpty() || model != GetCurrentModelCode()) return;
  if (ZOptionUI* item = FindGroupKeyItem(g)) item->SetSelected(true, false);
  if (m_KeyTip && m_KeyTip->isVisible() && m_KeyTip->userValue != 0) {
    for (ZOptionUI* item : m_Canvas->findChildren<ZOptionUI*>())
      if (reinterpret_cast<qint64>(item) == m_KeyTip->userValue) ShowKeyFuncTip(item);
  }
}

void ZPlateShortcutPage::UpdatePowerInfo(const CmdMsgParam& param) {
  SetBatteryPicture(m_Battery, PowerRateOf(param.jsParam));
}

void ZPlateShortcutPage::RelayoutItems() {
  if (!m_IconBar || !m_PictureRow) return;
  m_IconBar->SetFloatPos(-28, (m_PictureRow->GetMinHeight() + 30 - m_IconBar->GetMinHeight()) / 2);
  m_RootBox->UpdateLayout();
}

}  // namespace penpanel
