#pragma once
// The plug-in page: a top bar with two tab options over a tab control, tab 0
// the plug-ins offered online (install), tab 1 the installed ones
// (uninstall). Changes are announced on the command bus so that the plug-in
// manager rescans.

#include <QWidget>

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/plugins/pages/plugin_cells.h"

namespace penpanel {

class ZButton;
class ZListUI;
class ZOptionUI;
class ZTabCtrl;

inline constexpr const char* kPluginTabGroup = "Group:ZPluginPage";
inline constexpr const char* kNetPluginOption = "ZOptionUI_NetPlugin";
inline constexpr const char* kLocalPluginOption = "ZOptionUI_LocalPlugin";
inline constexpr const char* kRefreshPluginButton = "CButtonUI_FlashPluginList";

class ZPluginPage : public QWidget {
  Q_OBJECT
 public:
  ZPluginPage(const PluginServices& services, QWidget* parent);
  ~ZPluginPage() override;
  ZTabCtrl* GetTabCtrl() const { return m_Tabs; }

 public slots:
  void OnSelectChanged(ZOptionUI* option);

 private:
  ZTabCtrl* m_Tabs = nullptr;  // child
};

class ZPage_NetPlugin : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  ZPage_NetPlugin(const PluginServices& services, QWidget* parent);
  ~ZPage_NetPlugin() override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  // Refills the online list and rebuilds the rows.
  void RefreshList();
  ZListUI* GetList() const { return m_List; }

 public slots:
  void OnBtnClicked(ZButton* button);

 private:
  void RebuildRows();
  const PluginServices m_Services;
  ZListUI* m_List = nullptr;  // child
};

class ZPage_LocalPlugin : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  explicit ZPage_LocalPlugin(const PluginServices& services);
  ~ZPage_LocalPlugin() override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  ZListUI* GetList() const { return m_List; }

 private:
  void RebuildRows();
  const PluginServices m_Services;
  ZListUI* m_List = nullptr;  // child
};

}  // namespace penpanel
