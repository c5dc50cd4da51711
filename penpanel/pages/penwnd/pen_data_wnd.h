#pragma once
// The pen data window: the pen's live samples as Penhost reads them (angles,
// position, pressure, pen id, contact), the foreground application Penhost
// sees, a pressure bar and a scrolling pressure graph.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/widgets/container_ui.h"

#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <deque>
#include <memory>

namespace penpanel {

class ZButton;
class ZHBoxUI;
class ZLabelUI;
class ZVBoxUI;
class ZVProgressBar;

// The pressure graph: the recent samples as a curve over a ten-step grid.
class ZCanvasUIEx : public ZCanvasUI {
  Q_OBJECT
 public:
  ZCanvasUIEx();
  ~ZCanvasUIEx() override;
  // Appends a pressure fraction (0..1) and redraws.
  void AddSample(float fraction);
  const std::deque<float>& Samples() const { return m_Samples; }
  const QPixmap* Graph() const { return m_Pixmap.get(); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void Redraw();
  std::unique_ptr<QPixmap> m_Pixmap;
  QPen m_Pen;
  std::deque<float> m_Samples;
};

class ZPrimaryPenDataWnd : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  static ZPrimaryPenDataWnd* GetInstance();
  static ZPrimaryPenDataWnd* Existing();
  ~ZPrimaryPenDataWnd() override;

  void ShowWnd();
  void HideWnd();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  ZLabelUI* DataLabel() const { return m_Data; }
  ZHBoxUI* TitleBar() const { return m_Title; }
  ZVProgressBar* PressureBar() const { return m_Bar; }
  ZCanvasUIEx* Graph() const { return m_Graph; }

 public slots:
  void OnClicked(ZButton* button);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  ZPrimaryPenDataWnd();
  void InitUI();
  void ShowSample(const Json::Value& sample);

  ZVBoxUI* m_Main = nullptr;
  ZHBoxUI* m_Title = nullptr;
  ZLabelUI* m_Data = nullptr;
  ZVProgressBar* m_Bar = nullptr;
  ZCanvasUIEx* m_Graph = nullptr;
  bool m_MoveEnabled = true;
  bool m_Dragging = false;
  bool m_FirstSampleLogged = false;
  QPoint m_PressPos;
  QRect m_Remembered{QPoint(0, 0), QPoint(-1, -1)};
};

}  // namespace penpanel
