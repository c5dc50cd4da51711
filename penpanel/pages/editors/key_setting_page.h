#pragma once
// ZKeySettingPage: the pop-up in which the user chooses what one express key,
// on-screen keyboard key or pen button does. It edits a copy of the key's
// sKeyFunc and hands it back through the command bus: "ZKeySettingPanel_OK"
// (the opener calls GetKeyFunc and keeps the record when the tag is its own),
// "ZKeySettingPanel_Cancel", and, for on-screen keyboard keys while the editor
// stays open, "ZKeySettingPage_UpdatedKeySetting". One instance per process.
// GUI thread only.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/widgets/control_ui.h"

#include <QString>

#include <cstdint>
#include <functional>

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

// The file chooser of the browse button; returns the chosen path, or a null
// string when the user cancels. Tests replace it.
using KeyEditorFileChooser = std::function<QString()>;
void SetKeyEditorFileChooser(KeyEditorFileChooser chooser);  // empty: the standard dialog

class ZKeySettingPage : public ZControlUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The single editor, created parentless on the first call.
  static ZKeySettingPage* GetInstance();
  static void DestroyInstance();
  // Deletes the editor if there is one and creates a new one; the caller
  // attaches it as a floating child again.
  static ZKeySettingPage* RecreateInstance();

  QString GetClassName() const override { return "ZKeySettingPage"; }

  // Copies the record (not the key name, index or tag), places the editor,
  // chooses the groups shown for the key, fills the keyboard list and shows it.
  void ShowPanel(const sKeyFunc& rec, int keySource, int placeKind);
  // Copies all four in, opens the record's group and loads the controls.
  void SetKeyFunc(const QString& keyName, int keyIndex, const sKeyFunc& rec, const QString& tag);
  void GetKeyFunc(QString& keyName, int& keyIndex, sKeyFunc& rec, QString& tag) const;

  // Both do nothing unless the editor is open (between ShowPanel and the
  // first OnOK/OnCancel after it).
  void OnOK();
  void OnCancel();
  bool IsOpen() const { return m_Open; }

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  int GetKeySource() const { return m_KeySource; }
  int GetPlaceKind() const { return m_PlaceKind; }
  const sKeyFunc& GetRecord() const { return m_Rec; }

 private:
  ZKeySettingPage();
  ~ZKeySettingPage() override;

  QString m_KeyName;
  sKeyFunc m_Rec;
  QString m_Tag;
  int m_KeyIndex = 0;
  int m_KeySource = kKeySourceExpressKey;
  int m_PlaceKind = kKeyPlaceExpressKey;
  bool m_Open = false;
};

}  // namespace penpanel
