#pragma once
// What the three express-key pages share: the picture canvas with its key
// items and hidden empty item, the key function tip, the floating icon bar,
// the editor hand-over and the bus messages every page handles alike. A page
// adds only what differs: its object names, the place its keys are edited as,
// its layout and the settings and messages of its own.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/pages/expresskeys/express_key_editing.h"
#include "penpanel/pages/expresskeys/key_area.h"

#include <QString>
#include <QWidget>

namespace penpanel {

class ZBoxUI;

// The height of a page's key area and picture canvas.
inline constexpr int kKeyAreaHeight = 452;

// How one page differs in the shared parts.
struct ExpressKeyPageKind {
  KeyPage page;
  int keyPlace;         // the key editor's place kind for this page's keys
  bool softKeys;        // soft keys get items and show the tip
  bool dialsLastFirst;  // dial items are made from the last dial to the first
};

// Registers on the bus when built; a page whose handlers use its own members
// unregisters first thing in its destructor.
class ExpressKeyPage : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  ~ExpressKeyPage() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

  // Key items and the page's own options report here; the guide button clicks here.
  virtual void OnSelectChanged(ZOptionUI* option) = 0;
  virtual void OnClicked(ZButton* button) = 0;

 protected:
  // `owner`: the application's main window, the host of the tip's drop-down.
  ExpressKeyPage(QWidget* parent, QWidget& owner, const ExpressKeyPageKind& kind);

  const KeyAreaNames& Names() const { return m_Names; }

  // The bus messages every page handles: device events (without the pages' own
  // mark) refresh, relayout, power, the editors' answers and the tip's close.
  // Returns false when `name` is none of them.
  bool DispatchSharedCmdMsg(const QString& name, const CmdMsgParam& param);
  // Refreshes the page from the current device.
  virtual void ReloadKeySetting() = 0;
  // Takes the key editor's answer when it is this page's; true when taken.
  virtual bool OnKeySettingOK();
  bool OnDialSettingOK();

  // Makes the canvas `objectName` of areaW x kKeyAreaHeight.
  ZControlUI* CreateCanvas(const QString& objectName, int areaW);
  // The icon bar: battery, Bluetooth, the guide button (to OnClicked).
  ZVBoxUI* CreateDevicePanel();
  // Adds the icon bar, floating, to `host`; it is centred on the height of
  // `row` plus `extraHeight` when the page lays out again.
  void AddIconBar(ZBoxUI* host, ZControlUI* row, int extraHeight);
  // When the current layout's model is not the one shown, shows its picture
  // fitted into areaW x kKeyAreaHeight and its key items and returns true.
  bool ShowCurrentLayout(int areaW);
  // Replaces the canvas's key items (turned by `angle`) and makes the empty item.
  void CreateKeyItems(const TabletLayout& layout, int angle);
  void CreateKeyItem(const QString& modelCode, const LayoutKey& entry, int kind, int index, const QString& group,
                     int angle, const TabletLayout& layout);
  virtual void UpdateKeyItemStates(const TabFuncCfg& cfg);
  void CreateKeyFuncTip();
  void ShowKeyFuncTip(ZOptionUI* item);
  // Shows the visible tip again for the item it shows (its function may have changed).
  void RefreshKeyFuncTip();
  void OpenKeySetting(ZOptionUI* item);
  void OpenDialSetting(ZOptionUI* item);
  void SelectEmptyKeyItem();
  void UpdatePowerInfo(const CmdMsgParam& param);
  void RelayoutItems();

  ZControlUI* m_Canvas = nullptr;
  QString m_LayoutModel;
  double m_Scale = 1.0;  // picture pixels to canvas pixels
  ZOptionUI* m_EmptyKeyItem = nullptr;
  ZTabCtrl* m_KeyTip = nullptr;
  ZLabelUI* m_TipLabel = nullptr;
  ZCombUI* m_TipComb = nullptr;
  ZVBoxUI* m_IconBar = nullptr;
  ZLabelUI* m_Battery = nullptr;
  ZLabelUI* m_BlueTooth = nullptr;

 private:
  ExpressKeyEditing Editing() { return {this, m_Names, m_Kind.keyPlace, m_Kind.softKeys}; }
  void OnDeviceEvent(const CmdMsgParam& param);
  void OnRelayoutItems(const CmdMsgParam& param);
  void OnKeyEditorOK(const CmdMsgParam& param);
  void OnDialEditorOK(const CmdMsgParam& param);
  void OnEditorCancel(const CmdMsgParam& param);
  void OnHideTip(const CmdMsgParam& param);

  QWidget& m_Owner;
  ExpressKeyPageKind m_Kind;
  const KeyAreaNames& m_Names;
  ZBoxUI* m_IconBarHost = nullptr;
  ZControlUI* m_IconBarRow = nullptr;
  int m_IconBarExtra = 0;
};

}  // namespace penpanel
