#pragma once
// The application's composition: every process-wide service made in dependency
// order — the desktop backends it is handed, log, folders, configuration,
// program lists, language, colour and country tables, the command bus's handlers, the
// start-up's state, the refusals of copied data, command bus, packs (Res.rs,
// data.rs), model, the driver link's names and frame context, mail client,
// background worker (with the advertisement pictures), skin look-up, controls'
// defaults, option groups, plug-ins, keyboard lists, network, global hot keys,
// the pages' key-group flag and keyboard manager page registry — each
// installed for its accessor (TheLogFile(), TheModel(), TheSkinLookup(),
// ZHotKeyMng::GetInstance(), ...) while this object lives, and ended in
// reverse. Once they are made the log is opened and the start-up's loading
// fills them (LoadAppServices): one object is a whole loaded application. It is made after the application object, which the hot
// keys need for their native event filter; they come last as only the main
// window and the pages use them, and they log through the log. The command bus
// is started by the start-up (StartCmdBus) once this process is the only
// instance, as posts made before it are dropped. The device proxy
// (GetDriverLink()) is made by the start-up then too (MakeDriverLink), before
// any page, so it hears the model's changes and takes bus messages first; the
// exit ends it before the main window goes (EndDriverLink), and this object
// ends it when the exit did not. The single-instance windows
// (TheSingleWindows()) are kept here after the services they use; those left
// go before them. The main window is made after it and receives Services().

#include "penpanel/app/native_msg.h"
#include "penpanel/app/panel_backends.h"
#include "penpanel/app/startup.h"
#include "penpanel/base/base_state.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/net/down_loader.h"
#include "penpanel/net/net_access.h"
#include "penpanel/net/net_img.h"
#include "penpanel/net/server_proxy.h"
#include "penpanel/pages/expresskeys/key_group_flag.h"
#include "penpanel/pages/vkeyboard/vkeyboard_mng_page.h"
#include "penpanel/plugins/plugin_mng.h"
#include "penpanel/services/panel_services.h"
#include "penpanel/shell/hot_key.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/single_windows.h"

#include <QString>

#include <memory>
#include <optional>

namespace penpanel {

// What an application is made from: RunPenpanel picks it once, a test makes
// its own with private folders and fakes.
struct AppSetup {
  IDesktop& desktop;  // the real one in the application, a fake in tests; outlives the application
  // The desktop's backends and the global hot keys (CreatePanelBackends() of
  // the process environment in the application).
  PanelBackends backends;
  // The folder holding Res.rs and data.rs; empty: the executable's folder.
  QString programFolder;
  // The folder the log file is opened in; empty: no log file.
  QString logFolder;
  // False: the services are made and installed, nothing is loaded into them.
  bool load = true;
};

class AppServices {
 public:
  explicit AppServices(AppSetup setup);
  ~AppServices();  // a device proxy left goes, then every service in reverse
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  // False when the loading was asked for and failed (no Res.rs; logged): the
  // program ends.
  bool Loaded() const { return m_Loaded; }
  const PanelServices& Services() const { return m_Services; }
  // Makes and installs the command bus; later calls keep it.
  void StartCmdBus();
  // Makes and installs the device proxy (it attaches to the model and joins
  // the bus); later calls keep it.
  ZVirtualDevice& MakeDriverLink();
  // Ends the device proxy (its stop command goes to Penhost); none is installed afterwards.
  void EndDriverLink();

 private:
  // Made in this order, ended in reverse; each installed while it lives.
  InstalledSystemBackends m_System;
  InstalledLogFile m_Log;
  InstalledAppDirs m_Dirs;
  InstalledAppCfg m_AppCfg;
  InstalledAppLists m_AppLists;
  InstalledLanguageTable m_Language;
  InstalledColorTable m_Colors;
  InstalledCountryTable m_Countries;
  InstalledCmdMsgRegistry m_CmdHandlers;
  InstalledStartupState m_Startup;
  InstalledCopyDataRefusals m_Refusals;
  std::optional<InstalledCmdSender> m_CmdBus;
  InstalledResPack m_ResPack;
  InstalledDataPack m_DataPack;
  InstalledModel m_Model;
  InstalledDriverLinkContext m_LinkContext;
  InstalledLocalMail m_Mail;
  InstalledUser m_User;
  InstalledSkinLookup m_Skin;
  InstalledControlDefaults m_Controls;
  InstalledOptionGroups m_OptionGroups;
  InstalledPluginMng m_Plugins;
  InstalledVKeyBoardStore m_VKeyBoards;
  InstalledNetAccess m_NetAccess;
  InstalledDownLoader m_DownLoader;
  InstalledServerProxy m_ServerProxy;
  InstalledNetImgDownLoadCenter m_Pictures;
  InstalledHotKeys m_HotKeys;
  InstalledKeyGroupFlag m_KeyGroupFlag;
  InstalledVKeyBoardMngPageRegistry m_VKeyBoardMngPage;
  InstalledSingleWindows m_Windows;
  std::optional<InstalledDriverLink> m_DriverLink;
  PanelServices m_Services;
  bool m_Loaded = false;
};

}  // namespace penpanel
