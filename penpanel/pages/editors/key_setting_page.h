#pragma once
// ZKeySettingPage: the pop-up in which the user chooses what one express key,
// on-screen keyboard key or pen button does. It edits a copy of the key's
// sKeyFunc and hands it back through the command bus: "ZKeySettingPanel_OK"
// (the opener calls GetKeyFunc and keeps the record when the tag is its own),
// "ZKeySettingPanel_Cancel", and, for on-screen keyboard keys while the editor
// stays open, "ZKeySettingPage_UpdatedKeySetting". One instance per process.
// GUI thread only.

#include "penpanel/driverlink/key_func.h"
#include "penpanel/pages/editors/editor_base.h"
#include "penpanel/widgets/desktop.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QLineEdit;

namespace penpanel {

class ZButton;
class ZEditUI;
class ZOptionUI;
class ZRichEditUI;
class ZVBoxUI;

// Who opened the editor.
inline constexpr int kKeySourceExpressKey = 0;
inline constexpr int kKeySourceVKey = 1;
inline constexpr int kKeySourcePenButton = 2;

// Placement kinds: 0 express-key page, 1 and 2 pen button page (2 also the
// on-screen keyboard, always at x = 100), 3 keypad pages.
inline constexpr int kKeyPlaceExpressKey = 0;
inline constexpr int kKeyPlacePen = 1;
inline constexpr int kKeyPlaceLeft = 2;
inline constexpr int kKeyPlaceKeypad = 3;

inline constexpr int kKeyEditorWidth = 370;
inline constexpr int kKeyEditorHeight = 578;

class ZKeySettingPage : public EditorBase {
  Q_OBJECT
 public:
  // The single editor, created parentless on the first call; its browse
  // button asks `desktop` for the program; `owner` (the application's main
  // window) places it.
  static ZKeySettingPage* GetInstance(IDesktop& desktop, QWidget& owner);
  // The editor made by the call above; there must be one.
  static ZKeySettingPage* GetInstance();
  static void DestroyInstance();
  // Deletes the editor if there is one and creates a new one; the caller
  // attaches it as a floating child again.
  static ZKeySettingPage* RecreateInstance(IDesktop& desktop, QWidget& owner);
  // The editor's keyboard hook procedure: every key event goes to the editor, swallowed.
  static intptr_t KeyboardHookProc(int code, uintptr_t wParam, intptr_t lParam);

  QString GetClassName() const override { return "ZKeySettingPage"; }

  // Copies the record (not the key name, index or tag), places the editor,
  // chooses the groups shown for the key, fills the keyboard list and shows it.
  void ShowPanel(const sKeyFunc& rec, int keySource, int placeKind);
  // Copies all four in, opens the record's group and loads the controls.
  void SetKeyFunc(const QString& keyName, int keyIndex, const sKeyFunc& rec, const QString& tag);
  void GetKeyFunc(QString& keyName, int& keyIndex, sKeyFunc& rec, QString& tag) const;

  int GetKeySource() const { return m_KeySource; }
  int GetPlaceKind() const { return m_PlaceKind; }

  // Rebuilds the list of the model's virtual keyboards, `selected` chosen.
  void FillVKeyBoardList(const QString& modelCode, int selected);
  // Opens the header's group and closes the open one.
  void ExpandFuncPage(ZOptionUI* header, bool forceScroll, bool animate);

 public slots:
  void OnClicked(ZButton* button) override;
  void OnSelectChanged(ZOptionUI* option) override;
  void OnTextChanged(ZRichEditUI* edit, QString text);
  void OnNameChanged(ZEditUI* edit, QString text);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void SaveControls() override { SaveUIToKeyFunc(); }
  void OnCapturedKey(ZEditUI* focused, const CapturedKey& key) override;
  void OnDragged(QPoint pos) override;
  bool IsOwnPopupWidget(const QWidget*) const override { return false; }

 private:
  ZKeySettingPage(IDesktop& desktop, QWidget& owner);
  ~ZKeySettingPage() override;

  IDesktop& m_Desktop;

  // Layout (key_setting_layout.cpp).
  void InitUI();
  ZControlUI* CreateTitleBar();
  ZVBoxUI* InitFuncPages();
  ZVBoxUI* CreateGroupPanel(const QString& panelName, const QString& header, const QString& text, bool bodyFirst);
  // Fits the panel's body, closes it, fits the panel and adds it to the groups.
  void FinishGroupPanel(ZVBoxUI* panel);
  // A group panel whose body starts with a line, for rows of choices.
  ZVBoxUI* CreateChoicePanel(const char* panelName, const char* header, const char* text);
  // A group of a label, a field and a hint under it.
  struct FieldGroup {
    const char* panel;
    const char* header;
    const char* text;
    const char* label;
    const char* hint;
  };
  void AddFieldGroup(const FieldGroup& group, ZControlUI* field);
  // Radio rows of one option group, each followed by a 10-pixel space.
  struct ChoiceRow {
    const char* text;
    const char* name;
  };
  void AddChoiceRows(ZVBoxUI* body, std::initializer_list<ChoiceRow> rows, const QString& group);
  void CreateKeyboardGroup(ZVBoxUI* container);
  void CreateTextGroup(ZVBoxUI* container);
  void CreateMouseGroup(ZVBoxUI* container);
  void CreateToolGroup(ZVBoxUI* container);
  void CreateMultimediaGroup(ZVBoxUI* container);
  void CreateShowUIWndGroup(ZVBoxUI* container);
  void CreatePreciseModeGroup(ZVBoxUI* container);
  void CreateScrollGroup(ZVBoxUI* container);
  void CreateVKeyboardGroup(ZVBoxUI* container);
  void CreateRunAppGroup(ZVBoxUI* container);
  void CreateFixedPressGroup(ZVBoxUI* container);
  void CreateNoFunctionGroup(ZVBoxUI* container);
  void CreateSliderGroup(ZVBoxUI* container, const QString& panel, const QString& header, const QString& text,
                         const QString& slider, const QString& low, const QString& high);
  ZVBoxUI* CreateFuncItemBox(const QString& boxName, const QString& name, const QString& text, const QString& group);
  ZOptionUI* CreateModifierCheck(const QString& name, const QString& text);
  ZOptionUI* CreateVKeyBoardItem(const QString& text, const QString& guid, int index, int layoutType);
  ZVBoxUI* CreateVKeyBoardEmptyBox();
  ZControlUI* CreateFieldLabel(const QString& text, QRgb color, int height);
  ZEditUI* CreatePlainEdit(const QString& name, QRgb textColor, int fontIndex, int height);
  ZRichEditUI* CreateFramedRichEdit(const QString& name, int fontIndex, int height);
  QString GetVKeyBoardGroupName(bool renew);
  QString GroupName(const char* stem) const;

  // Editing (key_setting_page.cpp).
  QPoint RememberedPos() const;
  void ShowGroupsForKey();
  void SaveUIToKeyFunc();
  void LoadKeyFuncToUI();
  void AddCapturedKey(uint16_t mask, uint32_t key);
  void OnClearKeys();
  void OnBrowse();
  void OnCreateVKeyBoard();
  void SendUpdatedIfVKey();
  ZOptionUI* Option(const char* name) const;

  ZVBoxUI* m_FuncPages = nullptr;
  ZEditUI* m_KeysEdit = nullptr;
  ZRichEditUI* m_TextEdit = nullptr;
  ZVBoxUI* m_VKeyList = nullptr;
  ZVBoxUI* m_VKeyEmpty = nullptr;
  ZEditUI* m_NameEdit = nullptr;

  QString m_KeyName;
  sKeyFunc m_Rec;
  QString m_Tag;
  int m_KeyIndex = 0;
  int m_KeySource = kKeySourceExpressKey;
  int m_PlaceKind = kKeyPlaceExpressKey;
  bool m_HeaderChosen = false;  // the user picked a group since SetKeyFunc
  QPoint m_Remembered[4];
  QString m_HeaderGroup;
  QString m_VKeyGroup;
};

}  // namespace penpanel
