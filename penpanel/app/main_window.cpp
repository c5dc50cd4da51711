#include "penpanel/app/main_window.h"

#include "foundation/json_helpers.h"
#include "penpanel/app/cfg_wnd_endpoint.h"
#include "penpanel/app/native_msg.h"
#include "penpanel/pages/device/dev_detail_page.h"
#include "penpanel/pages/device/dev_list_page.h"
#include "penpanel/pages/device/disconnected_page.h"
#include "penpanel/pages/devsettings/guid_page.h"
#include "penpanel/pages/keywindows/show_ekey_value_dlg.h"
#include "penpanel/pages/mapping/screen_calibrate_dlg.h"
#include "penpanel/pages/penwnd/pen_data_wnd.h"
#include "penpanel/pages/system/sys_setting_page.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_lists.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/net/requested_downloads.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/shell/tray.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/menu_look.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/qt_boxes.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace penpanel {
namespace {

namespace fj = foundation::json;

ServiceSlot<MainWindow> g_MainWindow("the main window");

void Post(const char* name, const Json::Value& payload = Json::Value()) {
  CmdMsgParam p;
  p.jsParam = payload;
  PostCmdMsg(QLatin1String(name), p);
}


}  // namespace

MainWindow* GetMainWindow() { return g_MainWindow.Find(); }

MainWindow::MainWindow(const PanelServices& services, QWidget* parent)
    : QDialog(parent, Qt::WindowFlags()), m_Services(services) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  m_Tray = std::make_unique<ZTray>();
  g_MainWindow.Install(this);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  InitUI();
  setWindowTitle(GetWndTitle());
}

MainWindow::~MainWindow() {
  m_Services.mail.StopRecv();
  m_Endpoint.reset();
  SetMainWndHandle(0);
  g_MainWindow.Install(nullptr);
  m_UpdateTimer.stop();
  m_LoopTimer.stop();
  m_Tray.reset();
  ICmdMsgHandler::Unregister(this);
}

void MainWindow::InitUI() {
  setFixedSize(kMainWidth, kMainHeight);
  SetUpPopup(this, PopupKind::kMainWindow);

  m_Frame = new ZVBoxUI();
  m_Frame->SetPadding(1, 1, 1, 10);
  m_Frame->radiusX = m_Frame->radiusY = 20;
  m_Frame->SetBkColor(OpaqueColor(GetColor("MainWindow_BkColor")));

  m_MenuBar = new ZMenuBar(*this, this);
  m_MenuBar->setFixedHeight(28);
  m_MenuBar->dragEnabled = true;
  auto* bar = new ZHBox();
  ZButton* exportButton =
      CreateButton(QStringLiteral("ExportEKeyCfg"), QStringLiteral("导出快捷键配置"), GetColor("Color_Norvi"), 2, 200, 24);
  exportButton->borderWidth = {1, 1, 1, 1};
  exportButton->borderColor = QColor(0xAA, 0xAA, 0xAA);
  exportButton->radiusX = exportButton->radiusY = 5;
  exportButton->margin.top = 2;
  connect(exportButton, &ZButton::clicked, this, &MainWindow::OnExportEKeyCfg);
  ZButton* minButton = CreateImageButton(QStringLiteral("MinWindows"), LoadSkinImage(QStringLiteral("min_normal.png")), 40, 28);
  minButton->SetHotImage(LoadSkinImage(QStringLiteral("min_hot.png")));
  connect(minButton, &ZButton::Clicked, this, &MainWindow::OnBtnClicked);
  ZButton* closeButton =
      CreateImageButton(QStringLiteral("CloseWindows"), LoadSkinImage(QStringLiteral("close_normal.png")), 40, 28);
  closeButton->SetHotImage(LoadSkinImage(QStringLiteral("close_hotR.png")));
  connect(closeButton, &ZButton::clicked, this, &MainWindow::HideWnd);
  bar->addStretch();
  bar->AddWidget(exportButton);
  bar->addStretch();
  bar->AddWidget(minButton);
  bar->AddWidget(closeButton);
  m_MenuBar->setLayout(bar);
  m_Frame->Add(m_MenuBar);

  m_Content = new ZBoxUI(nullptr, true);
  m_TabCtrl = new ZTabCtrl(m_Content);
  QTabWidget* tabs = m_TabCtrl->GetTabWidget();
  tabs->addTab(new ZDisconnectedPage(m_Services.desktop, *this, nullptr), QStringLiteral("DisconnectedPage"));
  tabs->addTab(new ZDevListPage(*this, nullptr), QStringLiteral("DevListPage"));
  tabs->addTab(new ZDevDetailPage(m_Services, *this, nullptr), QStringLiteral("DevDetailPage"));
  m_Content->Add(m_TabCtrl);
  m_SettingPage = new ZSysSettingPage(nullptr, *this, m_Services.user, m_Services.desktop);
  m_SettingPage->SetFloat(true, false, false);
  m_SettingPage->setFixedSize(kMainWidth - 12, kMainHeight - 10 - 11 - 28);
  m_SettingPage->SetFloatPos(-kMainWidth, 0);
  m_Content->Add(m_SettingPage);
  m_Frame->Add(m_Content);

  m_ShadowColor = GetColor("Shadow");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(m_Frame);
}

void MainWindow::Init() {
  connect(ZHotKeyMng::GetInstance(), &ZHotKeyMng::HotKeyActivated, this, &MainWindow::OnHotKeyActivated);
  connect(&m_UpdateTimer, &QTimer::timeout, this, &MainWindow::OnTimeOut_Updata);
  connect(&m_LoopTimer, &QTimer::timeout, this, &MainWindow::OnTimeOut_LoopAddQuery);
  m_UpdateTimer.start(kUpdateCheckDelayMs);
  m_LoopTimer.start(kLoopFirstMs);
  const QString exitText = Translate(QStringLiteral("退出"));
  setWindowIcon(GetSkinIcon(QStringLiteral("Frame.ico")));
  m_Tray->AddMenuItem(QLatin1String(kTrayItemClose), exitText);
  SkinMenu(*m_Tray->GetMenu());
  SetTrayIcon(QStringLiteral("offline.ico"));
  m_Tray->SetToolTip(GetWndTitle());
  connect(m_Tray.get(), &ZTray::TrayMenuItemClicked, this, &MainWindow::OnTrayMenuItemClicked);
  connect(m_Tray->GetTrayIcon(), &QSystemTrayIcon::activated, this, &MainWindow::OnTrayActivated);
  m_Tray->SetVisible(true);
  m_Services.mail.CreateMail(GetCfgAppMailName(), this);
  m_Services.mail.StartRecv();
  m_SettingPage->hide();
  // Penhost learns the endpoint from the driver link's first frames, so it exists before the link starts.
  m_Endpoint = std::make_unique<CfgWndEndpoint>(GetWndTitle().toStdString(), &StartedDriverPid);
  SetMainWndHandle(m_Endpoint->Handle());
  StartDriverLink();
  if (auto* button = findChild<ZButton*>(QStringLiteral("ExportEKeyCfg"))) button->setVisible(IsShowSaveEKeyCfgBtn());
  RegisterGlobalHotKey(QLatin1String(kHotKeyShowPrimaryPenDataWnd), kPrimaryPenDataModifiers, kPrimaryPenDataKey);
}

void MainWindow::ShowWnd() {
  if (!(windowFlags() & Qt::FramelessWindowHint)) setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  showNormal();
  activateWindow();
  Post(msg::SetFocus);
}

void MainWindow::CloseApp() {
  ZVKeyBoardWnd::CloseAllWnds();
  ZShowEKeyValueDlg::GetInstance(this)->close();
  if (ZScreenCalibrateDlg* calibration = ZScreenCalibrateDlg::Existing()) calibration->close();
  m_Services.mail.StopRecv();
  m_Services.log.WriteLog(QStringLiteral("closing the application"));
  close();
  // A window the list above leaves open (the pen data window), or a main window that was
  // hidden when it closed, must not keep the application running: closing is the end.
  QCoreApplication::quit();
}

void MainWindow::ShowGuidPage() {
  GuidPage* guide = GuidPage::GetInstance(*this);
  guide->setGeometry(0, 0, guide->minimumWidth(), guide->minimumHeight());
  guide->setParent(this);
  guide->ShowGuide();
}

void MainWindow::SetTrayIcon(const QString& name) {
  m_Tray->SetIcon(GetSkinIcon(name));
  if (name != m_TrayIconName) m_Services.log.WriteLog(QStringLiteral("tray icon ") + name);
  m_TrayIconName = name;
}

QString MainWindow::TrayIconName() const { return m_TrayIconName; }

void MainWindow::OnDeviceConnected(const CmdMsgParam&) {
  SetTrayIcon(QStringLiteral("App.ico"));
  SendVimulti();
}

void MainWindow::OnDeviceDisconnected(const CmdMsgParam&) {
  SetTrayIcon(QStringLiteral("offline.ico"));
  SetPage(kPageDisconnected);
}

int MainWindow::CurrentPage() const { return m_TabCtrl->GetTabWidget()->currentIndex(); }

void MainWindow::SetPage(int index) {
  if (index == CurrentPage()) return;
  m_TabCtrl->SetCurSel(index);
  m_Services.log.WriteLog(QStringLiteral("main window page %1").arg(CurrentPage()));
}

void MainWindow::NudgeWindow() {
  move(pos() + QPoint(1, 0));
  move(pos() - QPoint(1, 0));
}

void MainWindow::SlideWidget(QWidget* widget, int from, int to, int durationMs) {
  auto* control = ControlFromWidget(widget);
  if (!control) return;
  if (durationMs > 0) {
    QElapsedTimer clock;  // monotonic
    clock.start();
    for (qint64 elapsed = 0; elapsed < durationMs; elapsed = clock.elapsed()) {
      const int x = static_cast<int>(from + (static_cast<int64_t>(to) - from) * elapsed / durationMs);
      control->SetFloatPos(x, 0);
      m_Content->UpdateLayout();
      repaint();
    }
  }
  control->SetFloatPos(to, 0);
  m_Content->UpdateLayout();
}

void MainWindow::ShowSettingPage(bool show) {
  const int w = width();
  if (show) {
    m_SettingPage->ScrollToTop();
    m_SettingPage->show();
    SlideWidget(m_SettingPage, -w, 0, slideMs);
    m_SettingPage->SetFloatPos(0, 0);
    Post(msg::UpdateSysSettingPage);
  } else {
    SlideWidget(m_SettingPage, 0, -w, slideMs);
    m_SettingPage->SetFloatPos(-w, 0);
    m_SettingPage->hide();
  }
  m_Content->UpdateLayout();
}

void MainWindow::ToggleCfgWnd() {
  if (ZShowEKeyValueDlg::GetInstance(this)->isVisible()) return;
  if (!isVisible() || isMinimized())
    ShowWnd();
  else
    HideWnd();
}

void MainWindow::HideWnd() {
  if (ZTray::IsAvailable()) {
    hide();
    return;
  }
  m_Services.log.WriteLog(QStringLiteral("no system tray: the window is minimised instead of hidden"));
  MinimiseWnd();
}

void MainWindow::MinimiseWnd() {
  setWindowFlags(windowFlags() & ~Qt::FramelessWindowHint);
  showMinimized();
}

void MainWindow::OnUpDateDevList() {
  QStringList list;
  GetDeviceList(list);
  if (list.isEmpty()) {
    OnDeviceDisconnected({});
    return;
  }
  if (CurrentPage() == kPageDisconnected) SetPage(kPageDevList);
  if (GetCurrentModelCode().isEmpty()) {
    DeviceInfo info;
    if (GetDeviceInfo(list.front(), info)) SetCurrentDeviceByRecord(info);
  }
  OnDeviceConnected({});
}

void MainWindow::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::HideWnd)) {
    HideWnd();
  } else if (name == QLatin1String(msg::CloseApp)) {
    CloseApp();
  } else if (name == QLatin1String(msg::ShowWndMinimized)) {
    MinimiseWnd();
  } else if (name == QLatin1String(msg::DPIChanged)) {
    NudgeWindow();
  } else if (name == QLatin1String(msg::DevConnected)) {
    OnDeviceConnected(param);
  } else if (name == QLatin1String(msg::DevDisConnected)) {
    OnDeviceDisconnected(param);
  } else if (name == QLatin1String(msg::ShowCfgWnd)) {
    ToggleCfgWnd();
  } else if (name == QLatin1String(msg::ShowPrimaryPenDataWnd)) {
    ZPrimaryPenDataWnd* wnd = ZPrimaryPenDataWnd::GetInstance(m_Services.log);
    if (wnd->isVisible())
      wnd->HideWnd();
    else
      wnd->ShowWnd();
  } else if (name == QLatin1String(msg::ShowCfgWnd_Force)) {
    ShowWnd();
  } else if (name == QLatin1String(msg::AppNeedUpdate)) {
    if (fj::GetInt64(param.jsParam, "SenderID") != RequesterId()) return;
    if (IsAutoInstallUpdate())
      RequestUpdateDownload(QString::fromStdString(fj::GetString(param.jsParam, "DownURL")));
    else
      Post(msg::ShowAppNeedUpdateDot);
  } else if (name == QLatin1String(msg::CMD_ShowGuidPage)) {
    ShowGuidPage();
  } else if (name == QLatin1String(msg::UpDateDevList)) {
    OnUpDateDevList();
  } else if (name == QLatin1String(msg::SwitchDev)) {
    Post(msg::ShortcutPage_RelayoutItems);
  } else if (name == QLatin1String(msg::SwitchToDevDetailPage)) {
    SetPage(kPageDevDetail);
  } else if (name == QLatin1String(msg::SetFocus)) {
    raise();
    ForceForegroundWindow(this);
  } else if (name == QLatin1String(msg::DriverStatus)) {
    const bool vimulti = fj::GetBool(param.jsParam, "Vimulti");
    if (auto* button = findChild<ZButton*>(QStringLiteral("CloseWindows")))
      button->SetNormalImage(LoadSkinImage(vimulti ? QStringLiteral("close_normal.png") : QStringLiteral("close_hotR.png")));
  }
}

void MainWindow::OnBtnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == QLatin1String("CloseWindows")) {
    Post(msg::HideWnd);
  } else if (name == QLatin1String("MinWindows")) {
    Post(msg::ShowWndMinimized);
  } else if (name == QLatin1String("ZButtonUI_toFirstPage")) {
    SetPage(kPageDevList);
  } else if (name == QLatin1String("ZSysSettingPage_ZButtonUI_BackUp")) {
    ShowSettingPage(false);
  } else if (name == QLatin1String("ZButtonUI_Setting")) {
    button->setEnabled(false);
    ShowSettingPage(true);
    button->setEnabled(true);
  } else if (name == QLatin1String("ZButtonUI_Guide")) {
    ShowGuidPage();
  }
}

void MainWindow::OnHotKeyActivated(QString name) {
  if (name == QLatin1String(kHotKeyShowMainWnd))
    Post(msg::ShowCfgWnd);
  else if (name == QLatin1String(kHotKeyCheckScreen))
    Post(msg::HotKeySwitchDisplay);
  else if (name == QLatin1String(kHotKeyShowPrimaryPenDataWnd))
    Post(msg::ShowPrimaryPenDataWnd);
}

void MainWindow::OnTrayMenuItemClicked(QString id) {
  if (id == QLatin1String(kTrayItemClose)) Post(msg::CloseApp);
}

void MainWindow::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
    OnHotKeyActivated(QStringLiteral("ShowMainWnd"));
  else if (reason == QSystemTrayIcon::Context)
    m_Tray->GetMenu()->popup(QCursor::pos());
}

void MainWindow::OnTimeOut_Updata() {
  m_Services.user.PostUpdateQuery(RequesterId(), QStringLiteral("SILENCE"));
  m_UpdateTimer.stop();
}

void MainWindow::OnTimeOut_LoopAddQuery() {
  EnsureServerRunning(true);
  QueryServerLoopAds();
  if (m_LoopTimer.interval() != kLoopIntervalMs) m_LoopTimer.setInterval(kLoopIntervalMs);
}

void MainWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

void MainWindow::showEvent(QShowEvent* e) {
  if (!isMaximized()) setAttribute(Qt::WA_Mapped);
  QDialog::showEvent(e);
}

void MainWindow::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  const QRect frame = m_Frame->geometry();
  if (m_FrameShadow.size() != frame.size() + QSize(2 * kDropShadowMargin, 2 * kDropShadowMargin))
    m_FrameShadow = RoundedRectShadow(frame.size(), m_Frame->radiusX, m_ShadowColor);
  QPainter p(this);
  p.drawImage(frame.topLeft() - QPoint(kDropShadowMargin, kDropShadowMargin), m_FrameShadow);
}

void MainWindow::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  if ((windowState() & ~Qt::WindowMinimized) == Qt::WindowNoState && !(windowFlags() & Qt::FramelessWindowHint)) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    show();
  }
}

}  // namespace penpanel
