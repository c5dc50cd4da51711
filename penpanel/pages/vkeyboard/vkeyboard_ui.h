#pragma once
// ZVKeyBoardUI: the preview of one keyboard of the current device in its own
// layout; a clicked key opens the key editor, whose result is stored into the
// keyboard and saved at once.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/widgets/container_ui.h"

#include <QString>

namespace penpanel {

class ZButton;
class ZOptionUI;
class ZRingArc;
class ZRingUI;
class ZVBoxUI;

inline constexpr const char* kVKeyItemPrefix = "ZVKeyBoardUI_ZOptionUI_VKeyBoard_KeyItem";
inline constexpr const char* kVKeyEditorTag = "ZVKeyBoardUI";
inline constexpr int kVKeyEditorSource = 1;
inline constexpr int kVKeyEditorPosition = 2;

// "<prefix>_<index>".
QString MakeKeyItemName(const QString& prefix, int index);

class ZVKeyBoardUI : public ZContainerUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  explicit ZVKeyBoardUI(const QString& guid);
  ~ZVKeyBoardUI() override;

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  QString GetGuid() const { return m_Guid; }
  ZRingUI* GetRing() const { return m_Ring; }
  ZOptionUI* FindKeyItem(int index) const;

 public slots:
  void OnEKeyUIClicked(ZButton* button);
  void OnRingArcClicked(ZRingUI* ring, ZRingArc* arc);

 private:
  void BuildLayout();
  void BuildRing();
  void BuildRect();
  void BuildList(const char* bkColor, int width, int height, int columns);
  ZVBoxUI* StartListBox(const char* bkColor);
  ZOptionUI* CreateKeyItem(int index);
  QString KeyText(int index) const;
  int KeyCount() const;
  void OpenEditor(int index);
  void StoreEditedKey(bool clearSelection);
  // Puts back the key as it was before the editor's live updates (Cancel).
  void RestoreEditedKey();
  void StoreKey(int index, const sKeyFunc& rec, bool clearSelection);

  QString m_Guid;
  QString m_ModelCode;
  int m_LayoutType = -1;  // -1 while the keyboard is not found: nothing is built
  ZRingUI* m_Ring = nullptr;
  // The key as it was when the editor's first live update for it came.
  int m_UndoIndex = -1;
  sKeyFunc m_UndoKey;
};

}  // namespace penpanel
