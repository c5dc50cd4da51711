#include "penpanel/app/startup.h"

#include "penpanel/app/app.h"
#include "penpanel/app/app_services.h"
#include "penpanel/app/env_check.h"
#include "penpanel/app/main_window.h"
#include "penpanel/app/panel_backends.h"
#include "platform/core/environment.h"
#include "penpanel/app/qt_translations.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_lists.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/debug_output.h"
#include "penpanel/base/language.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/base/sys_services.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/ekey_store.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/base/lock_obj.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/net/net_img.h"
#include "penpanel/net/update_service.h"
#include "penpanel/plugins/plugin_mng.h"
#include "penpanel/shell/tray.h"
#include "penpanel/widgets/desktop.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/single_windows.h"
#include "penpanel/widgets/skin_lookup.h"
#include "protocol/driver_link.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTranslator>

#include <chrono>
#include <exception>
#include <memory>
#include <thread>

namespace penpanel {
namespace {

constexpr QRgb kDarkScrollColor = 0x444448;
constexpr QRgb kLightScrollColor = 0xD2D5DA;
// How long a Penhost left from an earlier run gets to end on its own command.
constexpr int kLeftoverDriverExitMs = 2000;

ServiceSlot<StartupState> g_Startup("the start-up's state");

int& SkinNumber() { return g_Startup.Get().skin; }

ZLockObj& InstanceLock() { return g_Startup.Get().instanceLock; }

void ChooseSkin() {
  SkinNumber() = GetSkin();
  const bool dark = SkinNumber() != kSkinLight;
  SetSkinFolder(SkinFolderFor(SkinNumber()));
  DefaultScrollThumbColor() = QColor(dark ? kDarkScrollColor : kLightScrollColor);
}

// A Penhost left from an earlier run of this application (its mailbox is
// there) is asked to end; one that does not is ended by the driver link.
void EndLeftoverDriver() {
  const QString driverMail = GetDriverMailName();
  if (!ZLocalMail::Exists(driverMail)) return;
  Json::Value exit(Json::objectValue);
  exit["cmd"] = protocol::kCmdExitDriver;
  exit["param"] = Json::Value(Json::objectValue);
  TheLocalMail().SendJsonNow(driverMail, exit);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLeftoverDriverExitMs);
  while (ZLocalMail::Exists(driverMail) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (ZLocalMail::Exists(driverMail)) KillDriver();
  TheLogFile().WriteLog(QStringLiteral("a driver left from an earlier run was ended"));
}

void RunEnvironmentCheck() {
  if (IsKeyboardMode() || !IsDriverEnvBroken()) return;
  const QString tool = GetAppDir() + QChar('/') + QLatin1String(kPencheckProgram);
  // The repair runs elevated: as it is for a user-level install, else through pkexec.
  const bool started = RunProgram(tool, QLatin1String(kPencheckArgument), kShowHide, true);
  TheLogFile().WriteLog(QStringLiteral("driver environment broken: %1 %2 %3")
                            .arg(tool, QLatin1String(kPencheckArgument), started ? QStringLiteral("started")
                                                                                  : QStringLiteral("not started")));
}

// The single-instance windows left that no parent holds (the on-screen
// keyboards too, when the main window's close did not end them); called
// before the main window goes.
void DeleteSingleInstanceWindows() { TheSingleWindows().DeleteAll(); }
}  // namespace

void InstallStartupState(StartupState* state) { g_Startup.Install(state); }

int GetAppSkin() { return SkinNumber(); }

void OpenAppLog(const QString& folder) {
  QDir().mkpath(folder);
  const QString stem = folder + QChar('/') + QCoreApplication::applicationName() +
                      QDateTime::currentDateTime().toString(QLatin1String(kLogNamePattern));
  // Two starts within one second (a second instance handing over) must not share one file.
  QString path = stem + QStringLiteral(".txt");
  if (QFileInfo::exists(path)) path = stem + QStringLiteral("_%1.txt").arg(QCoreApplication::applicationPid());
  TheLogFile().Open(path, false);
}

bool LoadAppServices() {
  if (!OpenSkinPack(GetAppDirPath() + QChar('/') + QLatin1String(kResPackFile))) {
    TheLogFile().WriteLog(QStringLiteral("资源初始化失败 找不到Res.rs"));
    return false;
  }
  LoadAppCfg(GetSkinJson(QLatin1String(kAppCfgEntry)));
  UseAppCfgMailNames();
  LoadSettings();
  ChooseSkin();
  SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
  LoadTestCfg();
  LoadLangTable(QString());
  LoadKnownPens();
  LoadAdLoopCfg();
  SetLanguage(GetSettingLanguage());
  OpenDataPack();
  LoadTabletCfgFile();
  LoadTabletLayoutFile();
  GetEKeySettingLock();
  LoadEKeySetting();
  InitPluginMng();
  SetPropertyDestroyHook([](const void* owner) { ForgetOwnerText(owner); });
  SetTextTranslateHook([](const void* owner, const QString& source) { return TranslateForOwner(owner, source); });
  LoadVKeyBoardFile();
  return true;
}

void EndAppServices(AppServices& services) {
  ClearVKeyBoardStore();
  services.EndDriverLink();
  TheNetImgDownLoadCenter().Stop();
  DeleteSingleInstanceWindows();
}

int RunPenpanel(int argc, char** argv) {
  RouteQtMessagesToLog();
  // Every window paints with the raster engine; the X platform's GL integration would only load the GL
  // stack (tens of MB with a software renderer) and slow the start.
  if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
  auto app = std::make_unique<ZApplication>(argc, argv);
  QtDesktop desktop;
  auto services = std::make_unique<AppServices>(AppSetup{
      .desktop = desktop,
      .backends = CreatePanelBackends(platform::FromEnvironment()),
      .logFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String(kLogSubFolder),
  });
  if (!services->Loaded()) return 0;
  QTranslator qtTexts;
  LoadQtTranslations(qtTexts, GetLanguage());

  QString lockName = GetBrandName().trimmed();
  if (lockName.isEmpty()) lockName = QStringLiteral("NORVI");
  lockName += QLatin1String(kInstanceLockSuffix);
  if (!InstanceLock().Open(lockName, true)) {
    Json::Value handOver(Json::objectValue);
    handOver["cmd"] = kCmdHandOver;
    TheLocalMail().SendJsonNow(GetCfgAppMailName(), handOver);
    return 0;
  }

  EndLeftoverDriver();
  // The device proxy, before any page: it hears the model's changes and takes bus messages first.
  services->MakeDriverLink();
  RunEnvironmentCheck();
  services->StartCmdBus();
  TheUser().SetUpdateService(std::make_unique<ZUpdateService>());
  SetNetImgDir(GetDataDir() + QStringLiteral("/NetImg"));
  auto window = std::make_unique<MainWindow>(services->Services());
  window->Init();
  window->show();

  int result = 0;
  try {
    if (IsFirstInstall()) {
      SetFirstInstall(false);
      PostCmdMsg(QLatin1String(msg::CMD_ShowGuidPage), CmdMsgParam());
    } else if (ZTray::IsAvailable()) {
      PostCmdMsg(QLatin1String(msg::HideWnd), CmdMsgParam());
    } else {
      // Hidden without a tray icon, the program could not be reached.
      TheLogFile().WriteLog(QStringLiteral("no system tray: the window stays open"));
    }
    result = app->exec();
  } catch (const std::exception& e) {
    TheLogFile().WriteLogA(std::string("Exception:") + e.what());
    QMessageBox::critical(window.get(), QStringLiteral("异常"), QString::fromUtf8(e.what()), QMessageBox::Ok);
    ClearVKeyBoardStore();
    DeleteSingleInstanceWindows();
    window.reset();
    services.reset();
    app.reset();
    return 0;
  }
  EndAppServices(*services);
  window.reset();
  services.reset();
  app.reset();
  return result;
}

}  // namespace penpanel
