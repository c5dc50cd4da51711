#pragma once
// The pen data window: the pen's live samples as Penhost reads them (angles,
// position, pressure, pen id, contact), the foreground application Penhost
// sees, a pressure bar and a scrolling pressure graph.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/widgets/container_ui.h"

#include <QElapsedTimer>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>

namespace penpanel {

class ZButton;
class ZHBoxUI;
class ZLabelUI;
class ZLogFile;
class ZVBoxUI;
class ZVProgressBar;

// The pressure graph: the recent samples as a curve over a ten-step grid.
// The grid is drawn once per size; a repaint adds only the segments of the
// samples that came since the last one, scrolling the curve when old samples
// were dropped, so a fast pen costs no more than the repaints shown.
class ZCanvasUIEx : public ZCanvasUI {
  Q_OBJECT
 public:
  ZCanvasUIEx();
  ~ZCanvasUIEx() override;
  // Appends a pressure fraction (0..1); the curve follows at the next repaint.
  void AddSample(float fraction);
  const std::deque<float>& Samples() const { return m_Samples; }
  // The graph as painted so far (brought up to date by a repaint).
  const QPixmap* Graph() const { return m_Pixmap.get(); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void DrawGrid();
  void CatchUp();
  void Redraw();
  void ScrollCurve(int dropped);
  void DrawSegments(QPainter& p, size_t from, size_t to);
  std::unique_ptr<QPixmap> m_Pixmap;
  QPixmap m_Grid;  // the axes and grid of the current size
  QPen m_Pen;
  std::deque<float> m_Samples;
  size_t m_DrawnCount = 0;  // samples on the pixmap
  size_t m_Added = 0;       // samples added since the pixmap was drawn
  bool m_FullRedraw = true;
};

class ZPrimaryPenDataWnd : public QWidget, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // The one window, made on the first call; it writes to `log`.
  static ZPrimaryPenDataWnd* GetInstance(ZLogFile& log);
  static ZPrimaryPenDataWnd* Existing();
  ~ZPrimaryPenDataWnd() override;

  void ShowWnd();
  void HideWnd();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  bool event(QEvent* e) override;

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
  void hideEvent(QHideEvent* e) override;

 private:
  explicit ZPrimaryPenDataWnd(ZLogFile& log);
  void InitUI();
  void ShowSample(const Json::Value& sample);
  // Samples come faster than a display shows them: the label's text and the
  // window's repaints follow at most once per frame of the window's screen.
  void ScheduleFrame();
  void OnFrame();
  void ApplyPendingText();
  int FrameMs() const;

  ZLogFile& m_Log;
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
  Json::Value m_PendingSample;  // the latest sample whose text is not shown yet
  bool m_TextPending = false;
  bool m_RepaintHeld = false;   // a repaint waits for the next frame
  QTimer m_FrameTimer;
  QElapsedTimer m_SinceRepaint;
};

}  // namespace penpanel
