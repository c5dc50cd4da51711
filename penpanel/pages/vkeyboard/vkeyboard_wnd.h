#pragma once
// ZVKeyBoardWnd: one floating window per virtual keyboard that never takes
// focus; a click on a key makes Penhost carry out the key's function. The
// windows, one per keyboard, are made on first use and kept with the
// application's single-instance windows until CloseAllWnds or the exit.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd_geometry.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <map>

namespace penpanel {

class ZButton;
class ZHBoxUI;
class ZLabelUI;
class ZRingArc;
class ZRingUI;
class ZVBoxUI;

inline constexpr const char* kVKeyWndDing = "ZVKeyBoardWnd_ZBUttonUI_Ding";
inline constexpr const char* kVKeyWndClose = "ZVKeyBoardWnd_ZBUttonUI_Close";
inline constexpr const char* kVKeyWndDingRing = "ZVKeyBoardWnd_ZBUttonUI_DingRing";
inline constexpr const char* kVKeyWndCloseRing = "ZVKeyBoardWnd_ZBUttonUI_CloseRing";
inline constexpr const char* kVKeyWndArcPrefix = "ZVKeyBoardWnd_ZOptionUI_VKeyBoard_KeyItem";
inline constexpr int kVKeyWndPreviewMs = 2000;

class ZVKeyBoardWnd : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `owner` (the application's main window): a window never moved starts on its screen.
  explicit ZVKeyBoardWnd(QWidget& owner);
  ~ZVKeyBoardWnd() override;

  // The keyboard's window, made for `owner` when there is none yet.
  static void ShowVKeyBoard(QWidget& owner, const QString& modelCode, const QString& guid, bool forceShow,
                            int previewMs, bool atCursor);
  static void ApplyTransparency(QWidget& owner, const QString& modelCode, const QString& guid, int previewMs);
  static bool IsVKeyBoardVisible(const QString& modelCode, const QString& guid);
  static bool IsAnyWndVisible();
  static void HideAllWnds();
  static void CloseAllWnds();
  // The window of a keyboard, or null before its first use.
  static ZVKeyBoardWnd* FindWnd(const QString& modelCode, const QString& guid);

  void ShowWnd(const QString& modelCode, const QString& guid, bool forceShow, int previewMs, bool atCursor);
  void UpdateOpacity(const QString& modelCode, const QString& guid, int previewMs);
  void RebuildKeys();
  void UpdateButtonsHoverState();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  bool IsPinned() const { return !m_AutoHide; }
  bool IsKeptOpen() const { return m_KeepOpen; }
  bool IsTimerActive() const { return m_Timer.isActive(); }
  ZRingUI* GetRing() const { return m_Ring; }

 public slots:
  void OnClicked(ZButton* button);
  void OnEKeyUIClicked(ZButton* button);
  void OnRingArcClicked(ZRingUI* ring, ZRingArc* arc);
  void OnTimeOut();
  void HideWnd();
  void PostVisibleStatuMsg();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void InitUI();
  ZHBoxUI* CreateTitleBar();
  ZHBoxUI* CreateRingButtonBar();
  ZButton* CreateBarButton(const QString& name, bool pin);
  void BuildKeyGrid(const sVKeyWndGeometry& g);
  void BuildRing(const sVKeyWndGeometry& g);
  ZButton* CreateKeyButton(int index, const QString& text, int fontIndex, int width, int height);
  void StyleBarButtons(ZButton* pin, ZButton* close, const sVKeyWndGeometry& g);
  void SetPinImages(ZButton* button);
  void SendKey(int index);
  void ReclampPosition();
  bool Matches(const Json::Value& js, const char* codeKey) const;

  QString m_ModelCode;
  QString m_Guid;
  ZVBoxUI* m_MainBox = nullptr;
  ZHBoxUI* m_TitleBar = nullptr;
  ZLabelUI* m_Title = nullptr;
  ZButton* m_Ding = nullptr;
  ZButton* m_Close = nullptr;
  ZVBoxUI* m_Content = nullptr;
  ZRingUI* m_Ring = nullptr;
  ZHBoxUI* m_RingBar = nullptr;
  ZButton* m_DingRing = nullptr;
  ZButton* m_CloseRing = nullptr;
  bool m_MoveEnabled = true;
  bool m_AutoHide = true;
  bool m_Dragging = false;
  QPoint m_PressPos;
  QRect m_Remembered{QPoint(0, 0), QPoint(-1, -1)};
  // Held weakly: the keyboard window may outlive its owner.
  QPointer<QWidget> m_Owner;
  QTimer m_Timer;
  bool m_KeepOpen = false;
};

}  // namespace penpanel
