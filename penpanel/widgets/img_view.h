#pragma once
// The kit's picture control: one picture fitted, stretched or at its natural
// size, with an optional frame animation.

#include "penpanel/widgets/control_ui.h"

#include <QImage>

#include <memory>
#include <vector>

class QTimer;

namespace penpanel {

class ZImgView : public ZControlUI {
  Q_OBJECT
 public:
  static constexpr int kFit = 0;
  static constexpr int kStretch = 1;
  static constexpr int kNatural = 2;

  explicit ZImgView(QWidget* parent = nullptr);
  ZImgView(QWidget* parent, const QImage* image);  // shows a copy
  ZImgView(QWidget* parent, const QString& path);
  ~ZImgView() override;

  void SetImage(std::unique_ptr<QImage> image);
  void SetImageFile(const QString& path);
  void SetImageCopy(const QImage& image);
  void SetFrames(std::unique_ptr<std::vector<std::unique_ptr<QImage>>> frames);
  void StartAnimation();
  void StopAnimation();
  const QImage* GetCurrentFrame();
  void SetAnimationTiming(int secondsPerCycle, int second);
  // Where the picture lands (for the painter and its tests); empty without one.
  QRect ImageRect();

  QColor fillColor{Qt::transparent};
  int mode = kFit;
  int secondsPerCycle = 1;
  int repeatCount = -1;  // endless

 public slots:
  void OnTimer();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const QImage* ImageToDraw();

  std::unique_ptr<QImage> m_Image;
  std::unique_ptr<std::vector<std::unique_ptr<QImage>>> m_Frames;
  QTimer* m_Timer;
  int m_Interval = 0;
  int m_Frame = 0;
  int m_Cycles = 0;
};

}  // namespace penpanel
