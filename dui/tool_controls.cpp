#include "dui/tool_controls.h"

#include "dui/paint_manager.h"
#include "dui/render.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <map>

namespace dui {

namespace {

ResourceLoader g_resourceLoader = nullptr;

// Image description text → the picture as first painted (UI thread only).
std::map<QString, QImage>& BitmapCache() {
  static std::map<QString, QImage> cache;
  return cache;
}

}  // namespace

void SetResourceLoader(ResourceLoader loader) { g_resourceLoader = loader; }

ZControlUI::ZControlUI() = default;
ZControlUI::~ZControlUI() = default;

void ZControlUI::PaintBkImage(QPainter& p) {
  if (m_pImage && !m_pImage->isNull()) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(m_rcItem), *m_pImage);
    p.restore();
    return;
  }
  if (m_nPngResource > 0) {
    QImage png;
    if (LoadPngFromResource(png, m_nPngResource)) {
      PremultiplyAlpha(png);
      p.drawImage(QRectF(m_rcItem), png);
      return;
    }
    CControlUI::PaintBkImage(p);
    return;
  }
  if (!m_sBkImage.isEmpty() && QFileInfo(m_sBkImage).isFile()) {
    if (m_bUseBitmapCache) {
      PaintCachedImage(p);
    } else {
      DrawImageFile(p, m_bEllipse, m_sBkImage, m_rcItem.left(), m_rcItem.top(), m_rcItem.right() + 1,
                    m_rcItem.bottom() + 1, m_nKeepAspect);
    }
    return;
  }
  CControlUI::PaintBkImage(p);
}

void ZControlUI::PaintCachedImage(QPainter& p) {
  auto& cache = BitmapCache();
  auto it = cache.find(m_sBkImage);
  if (it != cache.end()) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(m_rcItem), it->second);
    p.restore();
    return;
  }
  if (m_rcItem.isEmpty()) return;
  QImage surface(m_rcItem.size(), QImage::Format_ARGB32_Premultiplied);
  surface.fill(QColor(255, 255, 255));
  {
    QPainter mp(&surface);
    DrawImageFile(mp, m_bEllipse, m_sBkImage, 0, 0, surface.width(), surface.height(), m_nKeepAspect);
  }
  if (auto copy = CopyDcToBitmap(surface, 0, 0, surface.width(), surface.height())) {
    cache.emplace(m_sBkImage, *copy);
  }
  DrawImageFile(p, m_bEllipse, m_sBkImage, m_rcItem.left(), m_rcItem.top(), m_rcItem.right() + 1,
                m_rcItem.bottom() + 1, m_nKeepAspect);
}

CControlUI* ZVerticalBox::AddSpacer(int height) {
  auto* spacer = new CControlUI;
  spacer->SetFixedHeight(height);
  Add(spacer);
  return spacer;
}

ZHLine* ZVerticalBox::AddHLine() {
  auto* line = new ZHLine;
  line->SetBkColor(kHLineColor);
  line->SetFixedHeight(1);
  line->SetPadding(QMargins(0, 0, 0, 0));
  Add(line);
  return line;
}

QSize CMultilineLableUI::MeasureText(const QString& text) const {
  QFont font = m_pManager ? m_pManager->GetFont(m_iFont) : QFont();
  QPainterPath path;
  path.addText(0, 0, font, text);
  QRectF b = path.boundingRect();
  return QSize(qRound(b.width()), qRound(b.height()));
}

uint32_t CMultilineLableUI::ChooseStyle(const QString& text, int width) const {
  uint32_t style = m_uTextStyle;
  if (MeasureText(text).width() > width) return (style & ~DT_SINGLELINE) | DT_WORDBREAK;
  return style | DT_SINGLELINE;
}

void CMultilineLableUI::PaintText(QPainter& p) {
  if (m_sText.isEmpty() || !m_pManager) return;
  QRect rc = m_rcItem.marginsRemoved(m_rcTextPadding);
  DWORD color = CurrentTextColor();
  uint32_t style;
  if (m_bShowHtml) {
    // no markup of ours is used: the plain text, wrapped when enabled
    style = IsEnabled() ? ((m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK) : (m_uTextStyle | DT_SINGLELINE);
  } else {
    style = ChooseStyle(m_sText, rc.width());
  }
  CRenderEngine::DrawText(p, rc, m_sText, color, m_pManager->GetFont(m_iFont), style);
}

ZProgress::ZProgress() {
  auto back = std::make_unique<CControlUI>();
  auto fore = std::make_unique<CControlUI>();
  fore->SetFloat(true);
  fore->SetBkColor(0xff00ff00);
  fore->SetFixedWidth(1);
  m_pBack = back.get();
  m_pFore = fore.get();
  Add(back.release());
  Add(fore.release());
}

QString ZProgress::GetClass() const { return "ZProgress"; }

void* ZProgress::GetInterface(const QString& name) {
  return name == "ZProgress" ? this : CHorizontalLayoutUI::GetInterface(name);
}

namespace {
int FillWidth(int barWidth, int value, int maximum) {
  if (maximum <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(barWidth) * value / maximum);
}
}  // namespace

void ZProgress::SetPos(const QRect& rc) {
  CHorizontalLayoutUI::SetPos(rc);
  m_nValue = std::min(m_nValue, m_nMax);
  int w = FillWidth(rc.width(), m_nValue, m_nMax);
  m_pFore->SetPos(RectFromLTRB(rc.left(), rc.top(), rc.left() + w, rc.bottom() + 1));
}

void ZProgress::SetValue(int value) {
  if (value == m_nValue) return;
  m_nValue = std::min(value, m_nMax);
  QRect bar = m_rcItem;
  QRect fore = m_pFore->GetPos();
  int w = FillWidth(bar.width(), m_nValue, m_nMax);
  m_pFore->SetPos(RectFromLTRB(fore.left(), fore.top(), fore.left() + w, fore.bottom() + 1));
  Invalidate();
}

void ZProgress::SetMaxValue(int maximum) {
  if (maximum == m_nMax) return;
  m_nMax = maximum;
  int v = m_nValue;
  m_nValue = v + 1;  // force SetValue to apply
  SetValue(v);
}

namespace {

template <class T>
T* MakeTextControl(T* c, const QString& name, const QString& text, int width, int height, DWORD textColor,
                   int font, uint32_t style) {
  if (!name.isEmpty()) c->SetName(name);
  c->SetText(text);
  c->SetTextColor(textColor);
  c->SetFont(font);
  c->SetTextStyle(style);
  if (width > 0) c->SetFixedWidth(width);
  if (height > 0) c->SetFixedHeight(height);
  return c;
}

}  // namespace

CLabelUI* CreateLabel(const QString& name, const QString& text, int width, int height, DWORD textColor, int font) {
  return MakeTextControl(new CLabelUI, name, text, width, height, textColor, font, kLabelTextStyle);
}

CButtonUI* CreateButton(const QString& name, const QString& text, int width, int height, DWORD textColor,
                        int font) {
  auto* b = MakeTextControl(new CButtonUI, name, text, width, height, textColor, font, kLabelTextStyle);
  b->SetToolTip(text);
  return b;
}

COptionUI* CreateOption(const QString& name, const QString& text, int width, int height, const QString& group,
                        DWORD textColor, int font) {
  auto* o = MakeTextControl(new COptionUI, name, text, width, height, textColor, font, kLabelTextStyle);
  o->SetToolTip(text);
  o->SetTextPadding(QMargins(5, 0, 5, 0));
  o->SetGroup(group);
  return o;
}

CMultilineLableUI* CreateMultilineLabel(const QString& name, const QString& text, int width, int height,
                                        DWORD textColor, int font) {
  return MakeTextControl(new CMultilineLableUI, name, text, width, height, textColor, font, kMultilineTextStyle);
}

bool DrawImageFile(QPainter& p, uint8_t ellipse, const QString& path, int left, int top, int right, int bottom,
                   int keepAspect) {
  QImage img(path);
  if (img.isNull() || img.width() == 0 || img.height() == 0) return false;
  const QRectF rc(left, top, right - left, bottom - top);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (ellipse == 1) {
    QBrush brush(img);
    QTransform t;
    t.translate(left % img.width(), top % img.height());
    t.scale(rc.width() / img.width(), rc.height() / img.height());
    brush.setTransform(t);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawEllipse(rc);
  } else if (keepAspect == 1) {
    double s = std::min(rc.height() / img.height(), rc.width() / img.width());
    QSizeF sz(img.width() * s, img.height() * s);
    QRectF dst(rc.center().x() - sz.width() / 2, rc.center().y() - sz.height() / 2, sz.width(), sz.height());
    p.drawImage(dst, img);
  } else {
    p.drawImage(rc, img);
  }
  p.restore();
  return true;
}

std::unique_ptr<QImage> CopyDcToBitmap(const QImage& surface, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return std::make_unique<QImage>(
      surface.copy(x, y, width, height).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void PremultiplyAlpha(QImage& image) {
  if (image.depth() != 32) return;
  if (image.format() != QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const uint32_t px = row[x];
      const uint32_t a = px >> 24;
      const uint32_t r = ((px >> 16) & 0xff) * a / 255;
      const uint32_t g = ((px >> 8) & 0xff) * a / 255;
      const uint32_t b = (px & 0xff) * a / 255;
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // the bytes are premultiplied now: tell Qt without converting again
  image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

bool LoadPngFromResource(QImage& image, int resource) {
  if (!g_resourceLoader) return false;
  QByteArray bytes = g_resourceLoader("PNG", resource);
  if (bytes.isEmpty()) return false;
  image = QImage();
  QImage loaded;
  if (!loaded.loadFromData(bytes, "PNG")) return false;
  image = loaded.convertToFormat(QImage::Format_ARGB32);
  return true;
}

}  // namespace dui
