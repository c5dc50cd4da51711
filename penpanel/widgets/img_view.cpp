#include "penpanel/widgets/img_view.h"

#include <QPainter>
#include <QTimer>

namespace penpanel {

ZImgView::ZImgView(QWidget* parent) : ZControlUI(parent), m_Timer(new QTimer(this)) {
  connect(m_Timer, &QTimer::timeout, this, &ZImgView::OnTimer);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

ZImgView::ZImgView(QWidget* parent, const QImage* image) : ZImgView(parent) {
  if (image) m_Image = std::make_unique<QImage>(*image);
}

ZImgView::ZImgView(QWidget* parent, const QString& path) : ZImgView(parent) {
  m_Image = std::make_unique<QImage>(path);
}

ZImgView::~ZImgView() { m_Timer->stop(); }

void ZImgView::SetImage(std::unique_ptr<QImage> image) {
  m_Image = std::move(image);
  update();
}

void ZImgView::SetImageFile(const QString& path) { SetImage(std::make_unique<QImage>(path)); }
void ZImgView::SetImageCopy(const QImage& image) { SetImage(std::make_unique<QImage>(image)); }

void ZImgView::SetFrames(std::unique_ptr<std::vector<std::unique_ptr<QImage>>> frames) {
  m_Timer->stop();
  m_Frames = std::move(frames);
}

void ZImgView::StartAnimation() {
  if (!m_Frames || m_Frames->empty()) return;
  if (secondsPerCycle < 0) secondsPerCycle = 1;
  m_Interval = secondsPerCycle * 1000 / static_cast<int>(m_Frames->size());
  m_Frame = 0;
  m_Cycles = 0;
  m_Timer->start(m_Interval);
}

void ZImgView::StopAnimation() { m_Timer->stop(); }

const QImage* ZImgView::GetCurrentFrame() {
  if (!m_Frames || m_Frames->empty()) return nullptr;
  if (m_Frame >= static_cast<int>(m_Frames->size())) m_Frame = 0;
  return (*m_Frames)[m_Frame].get();
}

void ZImgView::SetAnimationTiming(int seconds, int second) {
  secondsPerCycle = seconds;
  m_Cycles = second == 0 ? 1 : second;
}

void ZImgView::OnTimer() {
  if (!m_Frames || m_Frames->empty()) return;
  repaint();
  if (++m_Frame >= static_cast<int>(m_Frames->size())) {
    ++m_Cycles;
    m_Frame = 0;
  }
  if (repeatCount < 0 || m_Cycles < repeatCount) m_Timer->start(m_Interval);
  else m_Timer->stop();
}

const QImage* ZImgView::ImageToDraw() {
  const QImage* frame = GetCurrentFrame();
  if (frame) return frame;
  return m_Image && !m_Image->isNull() ? m_Image.get() : nullptr;
}

QRect ZImgView::ImageRect() {
  const QImage* image = ImageToDraw();
  if (!image) return {};
  const int W = width(), H = height();
  if (mode == kStretch) return QRect(0, 0, W, H);
  int w = image->width(), h = image->height();
  if (mode == kFit) {
    const double f = std::min(double(H) / h, double(W) / w);
    w = static_cast<int>(w * f);
    h = static_cast<int>(h * f);
  }
  return QRect((W - 1) / 2 - (w - 1) / 2, (H - 1) / 2 - (h - 1) / 2, w, h);
}

void ZImgView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), fillColor);
  if (const QImage* image = ImageToDraw()) {
    const QRect target = ImageRect();
    if (mode == kNatural || (mode != kFit && mode != kStretch)) {
      p.drawImage(target.topLeft(), *image);
    } else if (!target.isEmpty()) {
      p.drawImage(target.topLeft(), image->scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
  }
  if (width() > 0 && height() > 0) PaintBorder(&p, 0, 0, width() - 1, height() - 1);
}

}  // namespace penpanel
