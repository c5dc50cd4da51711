#pragma once
// The working page for the current device: a top bar (back, device selector,
// per-application row, add-application and device-settings buttons), a left
// column of switches and known pens beside a tab control of the six
// configuration pages, and the editors and pop-ups as floating children.
// It follows the device model through the command bus; GUI thread only.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/pages/device/device_rules.h"
#include "penpanel/services/panel_services.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <json/value.h>

namespace penpanel {

class ZButton;
class ZCombUI;
class ZHBoxUI;
class ZLabelUI;
class ZOptionUI;
class ZTabCtrl;
class ZVBoxUI;
struct DeviceInfo;

// Tab indexes of the configuration pages.
inline constexpr int kTabShortcut = 0;
inline constexpr int kTabWorkArea = 1;
inline constexpr int kTabPen = 2;
inline constexpr int kTabVKeyBoard = 3;
inline constexpr int kTabPadA = 4;
inline constexpr int kTabPadB = 5;
inline constexpr int kTabCount = 6;

inline constexpr const char* kModelPadA = "NORVI_DEV01";
inline constexpr const char* kModelPadB = "NORVI_DEV02";

inline constexpr int kPowerFirstMs = 10000;
// How long the new-device tip stays before it goes by itself.
inline constexpr int kNewDevTipShowMs = 5000;
inline constexpr int kPowerRepeatMs = 180000;
inline constexpr int kKeyGroupQueryMs = 500;

// The model code of the device with this key; empty for an unknown device.
QString ModelOfDevice(const QString& uuid);

class ZDevDetailPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `services` go to the pages, editors and pop-ups it hosts; `owner`, the
  // application's main window that outlives the page, takes its back button's
  // clicks and frames the editors and pop-ups.
  ZDevDetailPage(const PanelServices& services, QWidget& owner, QWidget* parent);
  ~ZDevDetailPage() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  ZTabCtrl* GetTabCtrl() const { return m_Tabs; }
  int CurrentTab() const;
  // The hosted page at a tab index (null outside 0..5).
  QWidget* TabPage(int index) const;
  const QTimer& PowerTimer() const { return m_PowerTimer; }
  const QTimer& KeyGroupTimer() const { return m_KeyGroupTimer; }
  bool IsNewDevTipVisible() const;
  // Paging moves in ten steps of this many milliseconds (0 in tests).
  void SetPagingStepMs(int ms) { m_PagingStepMs = ms; }

  // Per-application row.
  void RefreshAppList();
  void ScrollAppsLeft();
  void ScrollAppsRight();
  void ScrollAppsToEnd();
  void SelectApp(const QString& path);
  void OnAppListDlgOK();
  void OnAddOneNewApp(const Json::Value& payload);
  void DeleteApp(const QString& path);

  // Device selector and new-device tip.
  void RefreshDevList();
  void ShowNewDevTip();
  void HideNewDevTip();

  // Left column and pens.
  void RefreshPenList(int selectId);
  void RemovePen(int penId);
  void OnPenChanged(const Json::Value& payload);
  static QString GetPenName(int penId);

 public slots:
  void OnSelectChanged(ZOptionUI* option);
  void OnBtnClicked(ZButton* button);
  void OnCombItemSelected(ZCombUI* combo, int index);
  void OnExpandStatuChanged(ZCombUI* combo);
  void OnTimeOut_PowerQuery();
  void OnTimeOut_QueryKeyGroupIndex();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  const PanelServices m_Services;
  QWidget& m_Owner;
  void BuildLayout();
  ZHBoxUI* BuildTopBar();
  ZCombUI* BuildDevSelector();
  void BuildTabs();
  void BuildLeftPanel();
  ZOptionUI* BuildPenItem(int penId, const QString& group);
  ZHBoxUI* BuildDevItem(const QString& uuid, const DeviceInfo& info);
  ZOptionUI* BuildAppItem(const QString& path, const QString& group);
  void BuildNewDevTip();
  void StartTimers();
  void OnDevConnected();
  void ShowTabForModel(const QString& modelCode);
  void OnShowEKeysValue(const Json::Value& payload);
  void OnShowVKeyBoard(const Json::Value& payload);
  void OnHKeyDown(const Json::Value& payload);
  void RescanPlugins(bool reload);
  void ScrollAppsBy(int delta);
  void AddPickedApp(const QString& path);
  ZOptionUI* PenItem(int penId) const;
  // A data-pack picture of a device entry, decoded once per name.
  const QImage& DevPicture(const QString& name);

  ZVBoxUI* m_Box = nullptr;  // the page's box, holding the floating children
  ZTabCtrl* m_Tabs = nullptr;
  ZHBoxUI* m_AppRow = nullptr;
  ZCombUI* m_DevSelector = nullptr;
  ZVBoxUI* m_LeftPanel = nullptr;
  ZVBoxUI* m_SwitchPanel = nullptr;
  ZVBoxUI* m_PenList = nullptr;
  ZVBoxUI* m_TipPanel = nullptr;
  ZLabelUI* m_TipText = nullptr;
  NewDevTipTracker m_TipTracker;
  QHash<QString, QImage> m_DevPictures;
  QTimer m_PowerTimer;
  QTimer m_KeyGroupTimer;
  int m_AppStep = 0;
  int m_PagingStepMs = 30;
  QWidget* m_Pages[kTabCount] = {};
};

}  // namespace penpanel
