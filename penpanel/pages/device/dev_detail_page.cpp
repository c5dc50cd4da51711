#include "penpanel/pages/device/dev_detail_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/language.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/device/device_rules.h"
#include "penpanel/pages/device/page_images.h"
#include "penpanel/pages/device/hosted_windows.h"
#include "penpanel/pages/expresskeys/key_group_flag.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/plugins/plugin_mng.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace penpanel {

namespace {

constexpr int kPressKeyViewOpt = 7;

const char* const kTabTitles[kTabCount] = {"数位板", "工作区域", "数位笔", "虚拟键盘", "数位板", "数位板"};

void Post(const char* name, const Json::Value& payload = Json::Value()) {
  CmdMsgParam param;
  param.jsParam = payload;
  PostCmdMsg(QLatin1String(name), param);
}

QString TrimmedString(const Json::Value& payload, const char* key) {
  if (!payload.isObject() || !payload[key].isString()) return {};
  return QString::fromStdString(payload[key].asString()).trimmed();
}

int IntMember(const Json::Value& payload, const char* key, int fallback) {
  if (!payload.isObject() || !payload[key].isIntegral()) return fallback;
  return payload[key].asInt();
}

}  // namespace

QString ModelOfDevice(const QString& uuid) {
  DeviceInfo info;
  return GetDeviceInfo(uuid.trimmed(), info) ? info.modelCode : QString();
}

ZDevDetailPage::ZDevDetailPage(const PanelServices& services, QWidget& owner, QWidget* parent)
    : QWidget(parent), m_Services(services), m_Owner(owner) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  m_AppStep = 0;
  BuildLayout();
  hosted::CreateStartupWindows(m_Services, m_Owner);
  StartTimers();
}

ZDevDetailPage::~ZDevDetailPage() {
  // Children that hide while the widget tree goes must not call back into this page.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  QApplication::instance()->removeEventFilter(this);
  hosted::DestroyWindows(m_Box);
  m_PowerTimer.stop();
  m_KeyGroupTimer.stop();
  ICmdMsgHandler::Unregister(this);
}

int ZDevDetailPage::CurrentTab() const { return m_Tabs->GetTabWidget()->currentIndex(); }

QWidget* ZDevDetailPage::TabPage(int index) const {
  return index >= 0 && index < kTabCount ? m_Pages[index] : nullptr;
}

void ZDevDetailPage::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* box = new ZVBoxUI();
  m_Box = box;
  box->setObjectName(QStringLiteral("ZDevDetailPage_ZVBoxUI_Main"));
  layout->addWidget(box);
  box->Add(BuildTopBar());
  auto* body = new ZHBoxUI();
  BuildLeftPanel();
  body->Add(m_LeftPanel);
  BuildTabs();
  body->Add(m_Tabs);
  box->Add(body);
  hosted::AddFloatingChildren(box, this, m_Services, m_Owner);
  BuildNewDevTip();
  m_TipPanel->SetFloat(true, false, false);
  m_TipPanel->SetFloatPos(64, 0);
  box->Add(m_TipPanel);
  m_TipPanel->hide();
}

ZHBoxUI* ZDevDetailPage::BuildTopBar() {
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(44);
  bar->AddSpace(16);
  ZButton* back = CreateButton(QStringLiteral("ZButtonUI_toFirstPage"), QString(), 0, 2, 32, 32);
  back->SetNormalImageAttr(CachedSkinImage(QStringLiteral("toFirstPage.png")), QStringLiteral("dest='8,4,24,28'"));
  back->SetHotBkImage(CachedSkinImagePtr(QStringLiteral("Rect2.png")));
  back->setToolTip(Translate(QStringLiteral("返回")));
  back->margin = Edges{0, 6, 0, 0};
  connect(back, SIGNAL(Clicked(ZButton*)), &m_Owner, SLOT(OnBtnClicked(ZButton*)));
  bar->Add(back);
  bar->AddSpace(20);
  bar->Add(BuildDevSelector());
  bar->AddSpace(10);
  m_AppRow = new ZHBoxUI();
  m_AppRow->setObjectName(QStringLiteral("ZDevDetailPage_ZHBoxUI_AppRow"));
  m_AppRow->setFixedHeight(44);
  bar->Add(m_AppRow);

  ZButton* add = CreateButton(QStringLiteral("ZButtonUI_AddApp"), QString(), 0, 2, 33, 33);
  add->SetNormalImageAttr(CachedSkinImage(QStringLiteral("add.png")), QStringLiteral("dest='5,5,28,28'"));
  add->SetHotBkImageAttr(CachedSkinImage(QStringLiteral("Rect2.png")), QStringLiteral("dest='0,0,33,33' corner='6,6,6,6'"));
  add->setToolTip(Translate(QStringLiteral("新增应用程序")));
  add->margin = Edges{0, 5, 0, 0};
  connect(add, &ZButton::Clicked, this, &ZDevDetailPage::OnBtnClicked);
  bar->Add(add);
  bar->AddSpace(10);
  bar->AddLine(GetColor("ZDevDetailPage_TopBar_VLine"), 7, 20, 1);
  bar->AddSpace(10);
  ZButton* settings = CreateButton(QStringLiteral("ZButtonUI_DevSetting"), QString(), 0, 2, 33, 33);
  settings->SetNormalImageAttr(CachedSkinImage(QStringLiteral("devsetting.png")), QStringLiteral("dest='5,5,28,28'"));
  settings->SetHotBkImage(CachedSkinImagePtr(QStringLiteral("Rect2.png")));
  settings->setToolTip(Translate(QStringLiteral("设置")));
  settings->margin = Edges{0, 5, 0, 0};
  connect(settings, &ZButton::Clicked, this, &ZDevDetailPage::OnBtnClicked);
  bar->Add(settings);
  bar->AddSpace(20);
  return bar;
}

void ZDevDetailPage::BuildTabs() {
  m_Tabs = new ZTabCtrl();
  m_Tabs->setObjectName(QStringLiteral("ZDevDetailPage_ZTabCtrl"));
  QTabWidget* tabs = m_Tabs->GetTabWidget();
  for (int i = 0; i < kTabCount; ++i) {
    m_Pages[i] = hosted::CreateTabPage(i, m_Services, m_Owner);
    tabs->addTab(m_Pages[i], Translate(QString::fromUtf8(kTabTitles[i])));
  }
}

void ZDevDetailPage::StartTimers() {
  SelectOptionByName(this, QStringLiteral("Btn_Dev"), true, true);
  connect(&m_PowerTimer, &QTimer::timeout, this, &ZDevDetailPage::OnTimeOut_PowerQuery);
  m_PowerTimer.start(kPowerFirstMs);
  connect(&m_KeyGroupTimer, &QTimer::timeout, this, &ZDevDetailPage::OnTimeOut_QueryKeyGroupIndex);
}

void ZDevDetailPage::OnCmdMsg(QString name, const CmdMsgParam& param) {
  const Json::Value& payload = param.jsParam;
  if (name == QLatin1String(msg::DevConnected)) {
    OnDevConnected();
  } else if (name == QLatin1String(msg::DevDisConnected)) {
    hosted::ConfirmEditors();
    RefreshDevList();
  } else if (name == QLatin1String(msg::UpDateDevList)) {
    RefreshDevList();
    ShowNewDevTip();
  } else if (name == QLatin1String(msg::DevConfigChanged)) {
    RefreshAppList();
  } else if (name == QLatin1String(msg::ZAppListDlg_OK)) {
    OnAppListDlgOK();
  } else if (name == QLatin1String(msg::ConfigIndexChanged)) {
    if (!(payload.isString() && payload.asString() == "AppSelect")) RefreshAppList();
  } else if (name == QLatin1String(msg::AddOneNewApp)) {
    OnAddOneNewApp(payload);
  } else if (name == QLatin1String(msg::AppListScrollToEnd)) {
    ScrollAppsToEnd();
  } else if (name == QLatin1String(msg::ShowEKeysValue)) {
    OnShowEKeysValue(payload);
  } else if (name == QLatin1String(msg::ShowVKeyBoard)) {
    OnShowVKeyBoard(payload);
  } else if (name == QLatin1String(msg::HKeyDown)) {
    OnHKeyDown(payload);
  } else if (name == QLatin1String(msg::PreciseMode)) {
    hosted::TogglePreciseMode(m_Owner, IntMember(payload, "PreciseV", 0), TrimmedString(payload, "UUID"));
  } else if (name == QLatin1String(msg::PenChanged)) {
    hosted::CancelEditors();
    OnPenChanged(payload);
  } else if (name == QLatin1String(msg::CMD_PLUGIN_DOWN_FINISH)) {
    RescanPlugins(true);
  } else if (name == QLatin1String(msg::CMD_LOCAL_PLUGIN_DELETED)) {
    RescanPlugins(false);
  } else if (name == QLatin1String(msg::ShowVKeyBoardMngPage)) {
    SelectOptionByName(this, QStringLiteral("Btn_VKeyBoard"), true, true);
  } else if (name == QLatin1String(msg::UpdateAppItemHotStatu)) {
    for (ZControlUI* control : m_AppRow->findChildren<ZControlUI*>()) {
      if (control->GetClassName() == QLatin1String("ZOptionUI") || control->GetClassName() == QLatin1String("ZButton"))
        control->UpdateHoverState(true);
    }
  }
}

void ZDevDetailPage::RescanPlugins(bool reload) {
  InitPluginMng();
  hosted::RecreateKeyEditor(m_Box, m_Services, m_Owner);
  if (reload) Post(msg::CMD_RELOAD_LOCAL_PLUGIN, Json::Value(0));
}

void ZDevDetailPage::ShowTabForModel(const QString& modelCode) {
  int tab = kTabShortcut;
  if (modelCode == QLatin1String(kModelPadA)) tab = kTabPadA;
  else if (modelCode == QLatin1String(kModelPadB)) tab = kTabPadB;
  m_LeftPanel->setVisible(tab == kTabShortcut);
  m_Tabs->SetCurSel(tab);
}

void ZDevDetailPage::OnSelectChanged(ZOptionUI* option) {
  if (!option || !option->IsSelected()) return;
  const QString name = option->objectName();
  if (name == QLatin1String("Btn_Dev")) {
    ShowTabForModel(GetCurrentModelCode());
    Post(msg::ShortcutPage_RelayoutItems);
  } else if (name == QLatin1String("Btn_Area")) {
    Post(msg::CaptureScreen);
    m_Tabs->SetCurSel(kTabWorkArea);
  } else if (name.startsWith(QLatin1String("ZOptionUI_PenItem"))) {
    SetCurrentPenId(static_cast<int>(option->userValue), true);
    Post(msg::ReLoadPen);
    m_Tabs->SetCurSel(kTabPen);
  } else if (name == QLatin1String("Btn_VKeyBoard")) {
    hosted::RefreshVKeyBoardList(m_Pages[kTabVKeyBoard]);
    m_Tabs->SetCurSel(kTabVKeyBoard);
  } else if (name == QLatin1String("CLabelUI_AppName")) {
    SelectApp(option->GetUserString(QStringLiteral("path")));
  }
}

void ZDevDetailPage::OnBtnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == QLatin1String("ZButtonUI_AddApp")) hosted::ShowAppPicker(m_Services, m_Owner);
  else if (name == QLatin1String("ZButtonUI_DeleApp")) DeleteApp(button->GetUserString(QStringLiteral("path")));
  else if (name == QLatin1String("ZButtonUI_DevSetting")) hosted::ShowDevSettings(m_Services, m_Owner);
  else if (name == QLatin1String("ZButtonUI_RemovePen")) RemovePen(static_cast<int>(button->userValue));
  else if (name == QLatin1String("ZButtonUI_Left")) ScrollAppsLeft();
  else if (name == QLatin1String("ZButtonUI_Right")) ScrollAppsRight();
  else if (name == QLatin1String("ZButtonUI_CloseDevConnectedTip")) HideNewDevTip();
}

void ZDevDetailPage::OnDevConnected() {
  DeviceInfo info;
  GetCurrentDeviceInfo(info);
  RefreshAppList();
  RefreshDevList();
  ShowTabForModel(info.modelCode);
  SelectOptionByName(this, QStringLiteral("Btn_Dev"), true, true);
  RefreshPenList(-1);
  if (info.caps & (kCapLCD | kCapDormant)) {
    TabFuncCfg cfg;
    LoadTabFuncCfg(cfg);
    if (info.caps & kCapLCD) SetDeviceBrightness(cfg.GetBrightness());
    if (info.caps & kCapDormant) SetDeviceDormantTime(cfg.GetDormantTime());
  }
  QueryPowerInfo();
  sTabletCfg devCfg;
  if (GetDevCfg(info.modelCode, devCfg) && devCfg.EnableKeyGroup) {
    SetKeyGroupIndexReceived(false);
    m_KeyGroupTimer.start(kKeyGroupQueryMs);
    QueryKeyGroupIndex();
  }
}

bool ZDevDetailPage::eventFilter(QObject* watched, QEvent* e) {
  const QString name = watched->objectName();
  const bool enter = e->type() == QEvent::Enter;
  const bool leave = e->type() == QEvent::Leave;
  if (name == QLatin1String("CLabelUI_AppName")) {
    if (enter || leave) {
      if (auto* cross = watched->findChild<ZButton*>(QStringLiteral("ZButtonUI_DeleApp"))) cross->setVisible(enter);
    }
  } else if (name.startsWith(QLatin1String("ZOptionUI_PenItem"))) {
    if (enter || leave) {
      std::vector<int> known;
      GetKnownPenIds(GetCurrentModelCode(), known);
      if (auto* cross = watched->findChild<ZButton*>(QStringLiteral("ZButtonUI_RemovePen")))
        cross->setVisible(PenRemoveCrossShown(static_cast<int>(known.size()), enter));
    }
  } else if (e->type() == QEvent::MouseButtonPress && m_TipPanel->isVisible()) {
    const auto* press = static_cast<QMouseEvent*>(e);
    const QPoint inTip = m_TipPanel->mapFromGlobal(press->globalPos());
    if (!m_TipPanel->rect().contains(inTip)) HideNewDevTip();
  }
  return QWidget::eventFilter(watched, e);
}

void ZDevDetailPage::OnShowEKeysValue(const Json::Value& payload) {
  const QString rd = TrimmedString(payload, "DevRDCode");
  if (rd.isEmpty()) return;
  const QString app = TrimmedString(payload, "AppPath");
  ScreenMapCfg map;
  LoadScreenMapCfg(map);
  // The display records, not Qt's screens: a display Qt does not report still has its rectangle.
  std::vector<DisplayInfo> displays;
  GetDisplayList(displays);
  if (displays.empty()) return;
  const int count = static_cast<int>(displays.size());
  const int index = map.ScreenNum >= 0 && map.ScreenNum < count ? map.ScreenNum : 0;
  const DisplayInfo& d = displays[static_cast<size_t>(index)];
  hosted::HideAllVKeyBoards();
  hosted::ShowEKeyValue(QRect(d.x, d.y, d.width, d.height), rd, app);
}

void ZDevDetailPage::OnShowVKeyBoard(const Json::Value& payload) {
  if (hosted::CalibrationOrOverlayVisible()) return;
  const QString model = ModelOfDevice(TrimmedString(payload, "UUID"));
  if (model.isEmpty()) return;
  hosted::ShowVKeyBoardAt(m_Owner, model, IntMember(payload, "VKeyBoardNum", -1));
}

void ZDevDetailPage::OnHKeyDown(const Json::Value& payload) {
  const QString uuid = TrimmedString(payload, "UUID");
  const QString model = ModelOfDevice(uuid);
  sTabletCfg known;
  if (model.isEmpty() || !GetDevCfg(model, known)) return;
  TabFuncCfg cfg;
  if (!LoadTabFuncCfgOf(model, QString(), cfg)) return;
  if (!cfg.GetOpt(kPressKeyViewOpt)) return;
  hosted::ShowKeyView(uuid, TrimmedString(payload, "appPath"), IntMember(payload, "HKeyNum", -1));
}

void ZDevDetailPage::OnTimeOut_PowerQuery() {
  if (m_PowerTimer.interval() != kPowerRepeatMs) m_PowerTimer.setInterval(kPowerRepeatMs);
  QueryPowerInfo();
}

void ZDevDetailPage::OnTimeOut_QueryKeyGroupIndex() {
  if (IsKeyGroupIndexReceived()) {
    m_KeyGroupTimer.stop();
    return;
  }
  QueryKeyGroupIndex();
}

}  // namespace penpanel
