#pragma once
// EditorBase: what the key and the dial function editors share. The editor
// floats in its opener's page and edits a copy of one record; OnOK saves the
// controls into the copy and dispatches the editor's OK message, OnCancel
// posts its cancel message. While it is open an application-wide event filter
// confirms the editor on a press outside it and lets a press on a row of its
// scrolling body drag that body. The key edits it builds take keys through the
// editor's own keyboard hook while they have the focus; the editor keeps the
// modifiers held for as long as it lives. Device changes cancel the editor.
// GUI thread only.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/pages/editors/key_capture.h"
#include "penpanel/widgets/control_ui.h"

#include <QPoint>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QMouseEvent;

namespace penpanel {

class ZButton;
class ZEditUI;
class ZInputHook;
class ZOptionUI;
class ZVBoxUI;

// The title row; presses on it drag the editor, never its body.
inline constexpr int kEditorTitleHeight = 52;

class EditorBase : public ZControlUI, public ICmdMsgHandler {
 public:
  // Both do nothing unless the editor is open (between OpenEditor and the
  // first OnOK/OnCancel after it).
  void OnOK();
  void OnCancel();
  bool IsOpen() const { return m_Open; }

  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  // One event of the keyboard hook while a key edit has the focus.
  void OnHookKey(uint32_t message, uint32_t vk);

  // The slots the rows built below are connected to.
  virtual void OnClicked(ZButton* button) = 0;
  virtual void OnSelectChanged(ZOptionUI* option) = 0;

 protected:
  // `owner`: the application's main window, whose size places the editor.
  // `hookProc`: the editor kind's keyboard procedure (a HOOKPROC) its hook is started with.
  using KeyboardProc = intptr_t (*)(int code, uintptr_t wParam, intptr_t lParam);
  EditorBase(QWidget& owner, const char* okMsg, const char* cancelMsg, KeyboardProc hookProc);
  ~EditorBase() override;

  // The body of an editor kind's keyboard procedure: hands each event to
  // `editor` (the kind's one editor; null: none) and swallows it.
  static intptr_t HookKeyTo(EditorBase* editor, int code, uintptr_t wParam, intptr_t lParam);

  // Hooks each editor fills.
  // Saves the controls into the edited record (OnOK, before its message).
  virtual void SaveControls() = 0;
  // A hook event captured a key; `focused` is the key edit that last had the
  // focus (null before any had).
  virtual void OnCapturedKey(ZEditUI* focused, const CapturedKey& key) = 0;
  // The user dragged the editor to `pos`, the place to remember for next time.
  virtual void OnDragged(QPoint pos) = 0;
  // True for a widget lying over the editor that belongs to one of its own
  // pop-up lists: a press there stays with the widget.
  virtual bool IsOwnPopupWidget(const QWidget* widget) const = 0;

  // Places the editor by the owner's size and the place kind's rule.
  void PlaceEditor(int placeKind, QPoint remembered);
  // Marks the editor open, shows it on top and starts the application filter.
  void OpenEditor();
  void SetHookActive(bool active);
  // The key box a captured key goes to.
  void SetKeyEditWithFocus(ZEditUI* edit) { m_FocusedKeyEdit = edit; }

  // Rows both editors build.
  // The editor's rounded, shadowed frame inside a 5-pixel margin.
  ZVBoxUI* CreateFrame(const QString& name);
  // The scrolling column of panels under the title; presses on its rows drag it.
  ZVBoxUI* CreateScrollBody(const QString& name);
  // A panel (rounded, "ParagraphBK") of a header option of the accordion
  // `group` and a body named panel + "_Body", the body above the header when
  // `bodyFirst`.
  ZVBoxUI* CreateHeaderPanel(const QString& panel, const QString& header, const QString& text, const QString& group,
                             bool bodyFirst);
  // A 36-pixel radio row of the option group `group`.
  ZOptionUI* CreateItemOption(const QString& name, const QString& text, const QString& group);
  // A 36-pixel check row.
  ZOptionUI* CreateCheckOption(const QString& name, const QString& text, int fontIndex);
  // A framed 48-pixel key field with its clear button at `clearX`; focus on
  // it starts the keyboard hook.
  ZEditUI* CreateKeyEdit(const QString& name, const QString& clearName, int fontIndex, int clearX);

  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool FilterAppPress(QMouseEvent* e);
  void RemoveAppFilter();

  // Held weakly: the one editor of the process may outlive the window it was given.
  QPointer<QWidget> m_Owner;
  const char* m_OkMsg;
  const char* m_CancelMsg;
  KeyboardProc m_HookProc;
  std::unique_ptr<ZInputHook> m_Hook;
  KeyCaptureState m_Held;
  ZVBoxUI* m_ScrollBody = nullptr;
  std::vector<ZEditUI*> m_KeyEdits;
  ZEditUI* m_FocusedKeyEdit = nullptr;
  bool m_Open = false;
  bool m_AppFilter = false;
  bool m_Dragging = false;
  bool m_ScrollDrag = false;
  QPoint m_PressPoint;
  ulong m_LastPressTime = 0;
  QPoint m_LastPressPos;
};

}  // namespace penpanel
