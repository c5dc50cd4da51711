#pragma once
// ZDialSettingPage: the pop-up in which the user chooses what one dial (dial,
// touch ring, slider or scroller) does, group by group. It edits a copy of the
// dial's sMuxKeyCfg and hands it back through the command bus:
// "ZDialSettingPage_OK" (the opener calls GetDialFunc and keeps the record
// when the tag is its own) and "ZDialSettingPage_Cancel". One instance per
// process. GUI thread only.

#include "penpanel/driverlink/mux_key_cfg.h"
#include "penpanel/pages/editors/editor_base.h"

#include <QString>

#include <initializer_list>
#include <utility>

namespace penpanel {

class ZButton;
class ZCombUI;
class ZEditUI;
class ZOptionUI;
class ZScrollBarUI;
class ZVBoxUI;

inline constexpr int kDialEditorWidth = 370;
inline constexpr int kDialEditorHeight = 578;

// Object name of the option of an application's quick function.
QString MakeAppQuickFuncItemName(const QString& appName, const QString& funcName);

class ZDialSettingPage : public EditorBase {
  Q_OBJECT
 public:
  // The single editor, created parentless on the first call; `owner` (the
  // application's main window) places it.
  static ZDialSettingPage* GetInstance(QWidget& owner);
  // The editor made by the call above; there must be one.
  static ZDialSettingPage* GetInstance();
  static void DestroyInstance();
  // The editor's keyboard hook procedure: every key event goes to the editor, swallowed.
  static intptr_t KeyboardHookProc(int code, uintptr_t wParam, intptr_t lParam);

  QString GetClassName() const override { return "ZDialSettingPage"; }

  // Places and shows the editor; the mouse class is offered unless `hideMouse`.
  void ShowPanel(bool hideMouse);
  void SetDialFunc(int dialIndex, const sMuxKeyCfg& rec, const QString& tag);
  void GetDialFunc(int& dialIndex, sMuxKeyCfg& rec, QString& tag) const;

  // The key edit that last received the focus takes captured keys.
  void SetFocusedKeyEdit(bool clockwise);

  void FillGroupSelector(ZCombUI* selector);
  void UpdateGroupSelectorLook(ZCombUI* selector);
  void ExpandClassPanel(ZOptionUI* option, bool scrollAlways, bool animate);

 public slots:
  void OnClicked(ZButton* button) override;
  void OnSelectChanged(ZOptionUI* option) override;
  void OnItemSelected(ZCombUI* selector, int index);
  void OnValueChanged(ZScrollBarUI* bar, int value);

 protected:
  void SaveControls() override { SaveUIToDialFunc(); }
  void OnCapturedKey(ZEditUI* focused, const CapturedKey& key) override;
  void OnDragged(QPoint pos) override { m_Remembered = pos; }
  // The group selectors' drop-down lists.
  bool IsOwnPopupWidget(const QWidget* widget) const override;

 private:
  explicit ZDialSettingPage(QWidget& owner);
  ~ZDialSettingPage() override;

  // Layout (dial_setting_layout.cpp).
  void InitUI();
  ZControlUI* CreateTitleBar();
  ZControlUI* CreateReverseSection();
  ZCombUI* CreateGroupSelector(const QString& name);
  ZVBoxUI* CreateClassPanel(const QString& panel, const QString& option, const QString& text);
  // Radio rows (object name, text) of the option group named by the stem and this editor.
  void AddOptionRows(ZVBoxUI* body, std::initializer_list<std::pair<const char*, const char*>> rows,
                     const char* groupStem);
  void AddDefaultBody(ZVBoxUI* body);
  void AddCustomBody(ZVBoxUI* body);
  void AddMouseBody(ZVBoxUI* body);
  void AddMultimediaBody(ZVBoxUI* body);
  void AddAppBody(ZVBoxUI* body, const QString& appName, const QString& group);

  // Editing (dial_setting_page.cpp).
  void LoadFuncGroupToUI();
  void SaveUIToDialFunc();
  // The group the controls are saved into: created when the dial has no
  // groups at all, null for an index that names none of its groups.
  MuxKeyGroup* GroupToSave();
  void AddCapturedKey(bool clockwise, uint16_t mask, uint32_t key);
  void ClearCapturedKeys(bool clockwise);
  bool Selected(const QString& name) const;
  void Select(const QString& name);

  ZVBoxUI* m_Body = nullptr;
  ZEditUI* m_KeyEditR = nullptr;
  ZEditUI* m_KeyEditL = nullptr;
  ZCombUI* m_Selector = nullptr;
  ZCombUI* m_FloatSelector = nullptr;
  int m_DialIndex = 0;
  sMuxKeyCfg m_Rec;
  QString m_Tag;
  bool m_Loading = false;
  QPoint m_Remembered{-9999, -9999};
  QString m_ClassGroup;
};

}  // namespace penpanel
