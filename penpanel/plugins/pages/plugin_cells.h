#pragma once
// The rows of the plug-in page: ZPluginCell, one offered plug-in with its
// picture, texts, install button and download progress; ZLocalPluginCell,
// one installed plug-in with its icon, texts and uninstall button.

#include <QString>

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/net/server_proxy.h"
#include "penpanel/plugins/plugin_info.h"
#include "penpanel/widgets/container_ui.h"

namespace penpanel {

class ZButton;
class ZDownLoader;
class ZHProgressBar;
class ZLabelUI;
class ZLogFile;
class ZUser;

// What the plug-in page and its rows use: the log, the worker's plug-in
// query, the downloads and the state report to the web services.
struct PluginServices {
  ZLogFile& log;
  ZUser& user;
  ZDownLoader& downloader;
  ZServerProxy& server;
};

inline constexpr int kPluginCellHeight = 138;
inline constexpr int kPluginPictureSize = 128;
inline constexpr int kPluginButtonColumn = 120;
inline constexpr const char* kDownPluginButton = "CButtonUI_DownPlugin";
inline constexpr const char* kDelePluginButton = "CButtonUI_DelePlugin";
inline constexpr const char* kProgressRowName = "ZHorizontalBox_Progress";
inline constexpr const char* kProgressLabelName = "CLableUI_Progress";

// Row buttons: skin-image buttons of height 38 and at least 120 wide.
ZButton* CreatePluginCellButton(const QString& name, const QString& text);

// Where downloaded plug-in archives and the online tab's pictures go: a
// private folder of this user's cache (made on demand).
// A folder that cannot be made is written to `log`.
QString GetPluginDownloadDir(ZLogFile& log);
// <download folder>/<MD5 of the address>.temp
QString GetPluginArchivePath(ZLogFile& log, const QString& downUrl);
// The plug-in folder an archive offered at `downUrl` installs into: the
// address's file name up to its last ".".
QString PluginFolderNameOf(const QString& downUrl);

class ZLocalPluginCell : public ZContainerUI {
  Q_OBJECT
 public:
  ZLocalPluginCell(const PluginServices& services, const sPluginInfo& info);
  QString GetClassName() const override { return "ZLocalPluginCell"; }
  const sPluginInfo& GetPluginInfo() const { return m_Info; }

 public slots:
  void OnBtnClicked(ZButton* button);

 private:
  const PluginServices m_Services;
  sPluginInfo m_Info;
};

class ZPluginCell : public ZContainerUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  ZPluginCell(const PluginServices& services, const sNetPluginInfo& info, QWidget* parent = nullptr);
  ~ZPluginCell() override;
  QString GetClassName() const override { return "ZPluginCell"; }
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

 public slots:
  void OnBtnClicked(ZButton* button);

 private:
  void SetButtonState(const QString& text, bool enabled);
  void ShowProgressRow(bool show);
  void OnDownFinished(const QString& archive);

  const PluginServices m_Services;
  ZHProgressBar* m_Progress = nullptr;  // child
  ZLabelUI* m_ProgressLabel = nullptr;  // child
  QWidget* m_ProgressRow = nullptr;     // child
  ZButton* m_Button = nullptr;          // child
  sNetPluginInfo m_Info;
};

}  // namespace penpanel
