#pragma once
// MainWindow, the settings application's one top-level window and its
// switchboard: the frameless frame with its title bar and page stack, the
// sliding settings page, the tray icon, the update and advertisement timers,
// the bus handler that shows, hides and switches pages, the receiver of the
// application's mailbox, and the endpoint Penhost's copied data goes to.
// GUI thread only, except OnRecvMail (the mailbox's reader thread).

#include "foundation/local_mail.h"
#include "penpanel/services/panel_services.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/pages/system/app_navigation.h"
#include "penpanel/widgets/desktop.h"

#include <QDialog>
#include <QImage>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

namespace penpanel {

class CfgWndEndpoint;
class ZBoxUI;
class ZButton;
class ZMenuBar;
class ZSysSettingPage;
class ZTabCtrl;
class ZTray;
class ZVBoxUI;

inline constexpr int kMainWidth = 1000;
inline constexpr int kMainHeight = 670;
inline constexpr int kUpdateCheckDelayMs = 60000;
inline constexpr int kLoopFirstMs = 1000;
inline constexpr int kLoopIntervalMs = 300000;
inline constexpr int kSlideMs = 500;
inline constexpr int kPageDisconnected = 0;
inline constexpr int kPageDevList = 1;
inline constexpr int kPageDevDetail = 2;
inline constexpr const char* kTrayItemClose = "TRAY_ITEM_CLOSE";
inline constexpr const char* kRestartMarker = "q7w3ezk9mpx2tb8vnh6yjc4ral1";

class MainWindow : public QDialog, public ICmdMsgHandler, public foundation::ILocalMail, public IAppNavigation {
  Q_OBJECT
 public:
  // Uses and hands on `services`, which outlive the window.
  explicit MainWindow(const PanelServices& services, QWidget* parent = nullptr);
  ~MainWindow() override;

  void Init();
  void ShowWnd();
  void CloseApp();
  void ShowGuidPage();
  void OnDeviceConnected(const CmdMsgParam& param);
  void OnDeviceDisconnected(const CmdMsgParam& param);
  void NudgeWindow();
  // Blocks the GUI thread for `durationMs`, as the slide is meant to.
  void SlideWidget(QWidget* widget, int from, int to, int durationMs);
  void ShowSettingPage(bool show);
  // `url`: the address the package was downloaded from (its signature lies beside it).
  void ShowUpdatePrompt(const QString& path, const QString& url);
  void RestartAsAdmin(const CmdMsgParam& param);

  // IAppNavigation, for the settings page.
  QWidget* DialogOwner() override { return this; }
  void RestartAsAdmin() override;
  bool CanRestartAsAdmin() const override;
  int StartedSkin() const override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  void OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) override;
  // The mail intake's second half, on the GUI thread.
  void HandleMail(const std::string& text);

  int CurrentPage() const;
  QString TrayIconName() const;
  int64_t RequesterId() const { return reinterpret_cast<int64_t>(this); }
  QTimer& UpdateTimer() { return m_UpdateTimer; }
  QTimer& LoopTimer() { return m_LoopTimer; }
  // Slide time of the settings page; tests set 0.
  int slideMs = kSlideMs;

 public slots:
  void OnBtnClicked(ZButton* button);
  void OnHotKeyActivated(QString name);
  void OnTrayMenuItemClicked(QString id);
  void OnTrayActivated(QSystemTrayIcon::ActivationReason reason);
  void OnExportEKeyCfg();
  void OnTimeOut_Updata();
  void OnTimeOut_LoopAddQuery();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  const PanelServices& m_Services;
  void InitUI();
  void SetPage(int index);
  void SetTrayIcon(const QString& name);
  void ToggleCfgWnd();
  // Hides the window into the tray; without a system tray it is minimised
  // instead, so the program stays in reach.
  void HideWnd();
  void MinimiseWnd();
  void OnUpDateDevList();

  ZMenuBar* m_MenuBar = nullptr;
  ZTabCtrl* m_TabCtrl = nullptr;
  ZSysSettingPage* m_SettingPage = nullptr;
  ZVBoxUI* m_Frame = nullptr;
  ZBoxUI* m_Content = nullptr;
  std::unique_ptr<ZTray> m_Tray;
  QString m_TrayIconName;
  QTimer m_UpdateTimer;
  QTimer m_LoopTimer;
  // The frame's shadow, made once per size: a shadow effect would render the
  // whole frame again and blur it for every repaint inside it.
  QImage m_FrameShadow;
  QRgb m_ShadowColor = 0;
  std::unique_ptr<CfgWndEndpoint> m_Endpoint;
};

// The main window; null before its construction and after its destruction.
MainWindow* GetMainWindow();

}  // namespace penpanel
