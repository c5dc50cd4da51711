#pragma once
// ZVKeyBoardMngPage: the device detail page's virtual-keyboard tab: the
// current device's keyboards with add and delete, and for the selected one
// its window switch, name, size, transparency and preview.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/installed_service.h"
#include "penpanel/widgets/control_ui.h"

namespace penpanel {

class ZButton;
class ZEditUI;
class ZHBoxUI;
class ZOptionUI;
class ZSliderUI;
class ZTabCtrl;
class ZVBoxUI;
class ZVKeyBoardUI;

inline constexpr int kMaxVKeyBoards = 20;
inline constexpr int kVKeyNameMaxPx = 160;
inline constexpr int kVKeyNameMinChars = 10;

// The name edit's width cut: the longest prefix of at least kVKeyNameMinChars
// characters not wider than kVKeyNameMaxPx; `text` itself when it fits, when it
// has at most kVKeyNameMinChars characters or when its first ones are too wide.
QString CutVKeyBoardName(const QString& text, int (*widthOf)(const QString&));

class ZVKeyBoardMngPage;

// Where the manager page registers itself for ZVKeyBoardMngPage::Instance():
// the application owns it and installs it while it lives.
struct VKeyBoardMngPageRegistry {
  ZVKeyBoardMngPage* page = nullptr;  // the page made last, until it goes
};
void InstallVKeyBoardMngPageRegistry(VKeyBoardMngPageRegistry* registry);
using InstalledVKeyBoardMngPageRegistry = ScopedService<VKeyBoardMngPageRegistry, &InstallVKeyBoardMngPageRegistry>;

class ZVKeyBoardMngPage : public ZControlUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `owner`: the application's main window, handed to the keyboard windows it opens.
  explicit ZVKeyBoardMngPage(QWidget& owner, QWidget* parent = nullptr);
  ~ZVKeyBoardMngPage() override;

  // The page registered (null when none is); aborts while the application has no registry installed.
  static ZVKeyBoardMngPage* Instance();

  void RefreshVKeyBoardList(const QString& guid);
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  QString CurrentGuid() const { return m_CurrentGuid; }
  ZVKeyBoardUI* Preview() const { return m_Preview; }

 public slots:
  void OnClicked(ZButton* button);
  void OnSelectChanged(ZOptionUI* option);
  void OnTextChanged(ZEditUI* edit, QString text);
  void OnSizeChanged(ZSliderUI* slider, int value);
  void OnTransparencyChanged(ZSliderUI* slider, int value);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget& m_Owner;
  void BuildUI();
  ZVBoxUI* BuildListColumn();
  ZVBoxUI* BuildTypePanel();
  ZVBoxUI* BuildEmptyPanel();
  ZVBoxUI* BuildDetailPanel();
  ZButton* CreateTypeButton(int type);
  ZOptionUI* CreateListItem(const QString& guid, const QString& name, int type);
  ZOptionUI* FindListItem(const QString& guid) const;
  void RebuildList(const QString& guid);
  void ShowKeyboard(const QString& guid);
  void AddKeyboard(int type);
  void DeleteKeyboard();
  void CommitName();
  void OnMousePress(QObject* watched, QMouseEvent* e);
  QString ModelCode() const;

  ZTabCtrl* m_RightTab = nullptr;
  ZTabCtrl* m_LeftTab = nullptr;
  ZVBoxUI* m_LeftColumn = nullptr;
  ZVBoxUI* m_List = nullptr;
  ZVBoxUI* m_Detail = nullptr;
  ZVBoxUI* m_TypePanel = nullptr;
  ZButton* m_AddButton = nullptr;
  ZOptionUI* m_Enable = nullptr;
  ZEditUI* m_NameEdit = nullptr;
  ZSliderUI* m_SizeSlider = nullptr;
  ZSliderUI* m_TransSlider = nullptr;
  ZHBoxUI* m_KeyArea = nullptr;
  ZVKeyBoardUI* m_Preview = nullptr;
  QString m_CurrentGuid;
  QString m_ShownName;
};

}  // namespace penpanel
