#pragma once
// ZKeyViewWnd: the floating key view. Beside a picture of each express key
// and dial of the device it shows the function assigned to it, highlights
// the key just pressed, and hides itself two seconds after being shown
// unless pinned. It never takes the focus and reopens where it was left.

#include "penpanel/base/cmd_msg_handler.h"

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace penpanel {

class ZButton;
class ZControlUI;
class ZOptionUI;
class ZVBoxUI;

inline constexpr int kKeyViewWidth = 212;
inline constexpr int kKeyViewMinHeight = 464;
inline constexpr int kKeyViewHideMs = 2000;
inline constexpr double kKeyViewOpacity = 0.9;
// A label wider than this is elided.
inline constexpr int kKeyViewLabelMaxWidth = 300;

// One item of the key view and its label, in the content canvas.
struct KeyViewSpot {
  QString name;  // the item's object name
  int kind = 0;  // 0 express key, 2 dial
  int index = 0;
  QString keyId;  // the layout entry's name
  QRect item;
  QRect label;
  QString text;
};
// Where the items and labels of a model go for an application, and the
// window's size: at least kKeyViewWidth wide, wider when columns of keys need
// room for their labels.
struct KeyViewPlan {
  std::vector<KeyViewSpot> spots;
  QSize window;
};
KeyViewPlan PlanKeyView(const struct TabletLayout& layout, const QString& model, const QString& appPath);

class ZKeyViewWnd : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The instance when one was made, else null (no creation).
  static ZKeyViewWnd* Existing();
  static ZKeyViewWnd* GetInstance();
  ~ZKeyViewWnd() override;

  void ShowKeyView(const QString& uuid, const QString& appPath, int keyIndex);
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  void Rebuild();

  ZControlUI* Content() const { return m_Content; }
  QTimer& HideTimer() { return m_HideTimer; }

 public slots:
  void OnClicked(ZButton* button);
  void OnSelectChanged(ZOptionUI* option);
  void OnTimeOut();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  ZKeyViewWnd();
  void InitUI();
  void BuildItems(const KeyViewPlan& plan);
  void SelectPressedKey();

  ZVBoxUI* m_Root = nullptr;        // child
  ZControlUI* m_Content = nullptr;  // child of the root box
  bool m_Rebuild = false;
  QString m_Uuid;
  QString m_AppPath;
  int m_PressedKey = -1;
  QString m_ShownModel;
  int m_ShownGroup = -1;  // the key group the items were built for
  bool m_Movable = true;
  bool m_Dragging = false;
  QPoint m_GrabPoint;
  QRect m_LastGeometry{QPoint(0, 0), QPoint(-1, -1)};  // invalid: none yet
  QTimer m_HideTimer;
  bool m_Pinned = false;
};

}  // namespace penpanel
