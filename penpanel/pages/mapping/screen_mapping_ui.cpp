/*
 * Draws the connected displays and a picture of the tablet, marks the mapped area on each, and
 * turns mouse drags on either area into new fractions in m_Cfg. CaptureScreens grabs the displays,
 * LayoutScreens computes the pixel frames, and ApplyMapping with ApplyRotation places the two
 * areas inside those frames, so ApplyMapping has to follow every layout. Drags go the other way,
 * from pixels back to fractions, and m_PixelsFirst records that the tablet area's pixels are then
 * the source. Changes are announced by posted messages; the record is not saved here.
 */
#include "penpanel/pages/mapping/screen_mapping_ui.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/widgets/geometry.h"
#include "penpanel/widgets/paint_helpers.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace penpanel {
namespace {

constexpr int kBorderTolerance = 3;
constexpr int kPictureBottomGap = 2;
constexpr float kRatioTolerance = 0.1f;
constexpr QRgb kScreenOutline = 0xFF323232;
constexpr QRgb kPlainScreen = 0xFF3C4046;
constexpr QRgb kPlainTablet = 0xFF2B2D30;
constexpr QRgb kAreaColor = 0xFF00B3C7;
constexpr QRgb kActiveOutline = 0xFF505050;
constexpr QRgb kJoinLine = 0xFFFFFFFF;

int ValidAngle(int angle) { return angle == 90 || angle == 180 || angle == 270 ? angle : 0; }

bool IsHorizontalPart(int part) { return part == kPartLeft || part == kPartRight; }
bool IsVerticalPart(int part) { return part == kPartTop || part == kPartBottom; }

int BorderPart(const MapRect& r, int x, int y) { return HitTestRectBorder(r.left, r.top, r.right, r.bottom, x, y, kBorderTolerance); }

// Counts both border pixels: 0 to 99 by 0 to 49 gives 100 / 50 = 2. A bottom one above the top
// gives height 0 and returns 0 rather than dividing.
float InclusiveRatio(const MapRect& r) {
  const int h = r.bottom - r.top + 1;
  return h == 0 ? 0.0f : static_cast<float>(r.right - r.left + 1) / static_cast<float>(h);
}

}  // namespace

ZScreenMappingUI::ZScreenMappingUI(IDesktop& desktop, ZLogFile& log, QWidget* parent)
    : ZControlUI(parent), m_Desktop(desktop), m_Log(log) {
  setObjectName(QStringLiteral("ZScreenMappingUI"));
  Register(this, &CallHandlerOnCmdMsg);
  setAttribute(Qt::WA_MouseTracking);
  setMouseTracking(true);
}

ZScreenMappingUI::~ZScreenMappingUI() { Unregister(this); }

void ZScreenMappingUI::SetMapping(const ScreenMapCfg& rec) {
  m_PixelsFirst = false;
  m_Cfg = rec;
  ApplyMapping();
}

// After a drag the fractions are read from the pixels on screen; otherwise they come from the
// record, turned into the displayed orientation. Both ways give values as seen with the tablet
// turned, not as stored.
std::array<float, 4> ZScreenMappingUI::GetDisplayedTabletArea() const {
  const AreaFractions d = m_PixelsFirst ? FractionsOf(m_TabletArea, m_TurnedActive)
                                        : StoredToDisplayed(StoredTabletArea(m_Cfg), ValidAngle(m_Cfg.RotateAngle));
  return {d.left, d.top, d.right, d.bottom};
}

std::vector<MapRect> ZScreenMappingUI::GetScreenRects() const {
  std::vector<MapRect> out;
  for (const Screen& s : m_Screens) out.push_back(s.rect);
  return out;
}

void ZScreenMappingUI::ReloadDevice() {
  m_DevImage.reset();
  m_TurnedImage.reset();
  DeviceInfo info;
  GetCurrentDeviceInfo(info);
  // A model code of four characters or fewer ends the reload: the image is gone, while the screens
  // and the mapping stay as they were.
  if (info.modelCode.size() <= 4) return;
  // The image comes before the layout, which takes the picture's proportions from it when there is
  // no tablet layout.
  m_DevImage = LoadDataPackImage(GetDevImagePath(info.modelCode));
  CaptureScreens();
  LoadScreenMapCfg(m_Cfg);
  m_PixelsFirst = false;
  ApplyMapping();
}

void ZScreenMappingUI::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name != QLatin1String(msg::CaptureScreen)) return;
  CaptureScreens();
  ApplyMapping();
  update();
}

void ZScreenMappingUI::LayoutTabletPicture() {
  const int w = width(), h = height();
  TabletLayout layout;
  const bool hasLayout = GetTabletLayout(layout) && layout.width > 0 && layout.height > 0;
  // The height is fixed and the width follows the proportions: an 800 x 400 layout gives 200 * 800
  // / 400 = 400. With neither layout nor image the last width stays.
  if (hasLayout) m_PictureWidth = kPictureHeight * layout.width / layout.height;
  else if (m_DevImage && m_DevImage->height() > 0) m_PictureWidth = kPictureHeight * m_DevImage->width() / m_DevImage->height();
  const int left = (w - m_PictureWidth) / 2;
  m_Picture = {left, h - kPictureBottomGap - kPictureHeight, left + m_PictureWidth, h - kPictureBottomGap};
  if (hasLayout) {
    // Layout units become pixels: with the picture 400 wide for 800 units sx is 0.5, so a work
    // area starting at 60 lands 30 pixels from the picture's left edge.
    const double sx = static_cast<double>(m_Picture.right - m_Picture.left) / layout.width;
    const double sy = static_cast<double>(m_Picture.bottom - m_Picture.top) / layout.height;
    const LayoutRect& a = layout.workArea;
    m_Active = {m_Picture.left + static_cast<int>(a.left * sx), m_Picture.top + static_cast<int>(a.top * sy),
                m_Picture.left + static_cast<int>(a.right * sx), m_Picture.top + static_cast<int>(a.bottom * sy)};
  } else if (m_Active == MapRect{}) {
    // Never laid out: the whole picture is the active area.
    m_Active = m_Picture;
  }
}

void ZScreenMappingUI::CaptureScreens() {
  std::vector<DisplayInfo> displays;
  GetDisplayList(displays);
  if (displays.empty()) {
    m_Log.WriteLogA("EnumDisplays failed!");
    return;
  }
  m_Screens.clear();
  m_Displays = displays;
  // Without a size there is nothing to scale to; m_Screens stays empty, which makes resizeEvent
  // capture again later.
  if (width() * height() == 0) return;
  for (const DisplayInfo& d : m_Displays) m_Screens.push_back({MapRect{}, m_Desktop.GrabScreen(QRect(d.x, d.y, d.width, d.height)), {}});
  LayoutScreens();
}

void ZScreenMappingUI::LayoutScreens() {
  LayoutTabletPicture();
  const MapRect bounds = BoundingRect(m_Displays);
  m_AllBox = AllScreensBox(bounds, width(), height());
  const qreal ratio = devicePixelRatioF();
  for (size_t i = 0; i < m_Screens.size() && i < m_Displays.size(); ++i) {
    const DisplayInfo& d = m_Displays[i];
    Screen& s = m_Screens[i];
    s.rect = MapRectBetweenFrames({d.x, d.y, d.x + d.width - 1, d.y + d.height - 1}, bounds, m_AllBox);
    // Scaled to device pixels and marked with the ratio below, so it is drawn at its logical size
    // in full resolution: 160 x 90 at ratio 1.5 gives a 240 x 135 pixmap.
    const QSize size((s.rect.right - s.rect.left + 1) * ratio, (s.rect.bottom - s.rect.top + 1) * ratio);
    s.scaled = s.pixmap.isNull() || size.isEmpty()
                   ? QPixmap()
                   : s.pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    s.scaled.setDevicePixelRatio(ratio);
  }
  update();
}

MapRect ZScreenMappingUI::ShownFrame() const {
  if (m_ShownScreen == kScreenNumDesktop) return m_AllBox;
  return m_Screens[m_ShownScreen].rect;
}

void ZScreenMappingUI::ApplyMapping() {
  if (m_Screens.empty()) return;
  m_ShownScreen = ShownScreenOf(m_Cfg.ScreenNum, static_cast<int>(m_Screens.size()));
  m_ScreenArea = FractionRect(ShownFrame(), {m_Cfg.ScreenMapAreaLeft, m_Cfg.ScreenMapAreaTop, m_Cfg.ScreenMapAreaRight,
                                             m_Cfg.ScreenMapAreaBottom});
  ApplyRotation(m_Cfg.RotateAngle);
}

void ZScreenMappingUI::ApplyRotation(int angle) {
  m_Cfg.RotateAngle = angle;
  // Negative because TurnRect turns clockwise on screen for negative angles.
  m_DisplayAngle = -ValidAngle(angle);
  const int cx = (m_Picture.left + m_Picture.right) / 2, cy = (m_Picture.top + m_Picture.bottom) / 2;
  m_TurnedPicture = TurnRect(cx, cy, m_Picture, m_DisplayAngle);
  m_TurnedActive = TurnRect(cx, cy, m_Active, m_DisplayAngle);
  // Stored fractions are in the tablet's own orientation, so the area is placed in the unturned
  // active rectangle first and then turned with it.
  m_TabletArea = TurnRect(cx, cy, FractionRect(m_Active, StoredTabletArea(m_Cfg)), m_DisplayAngle);
  FitTurnedPicture();
  // In the proportional model both areas keep about the same width to height ratio. 1.78 against
  // 1.60 is refitted and reported like a finished drag; 1.78 against 1.75 is within the tolerance
  // and stays.
  if (m_Cfg.AreaModel == kAreaProportional &&
      std::fabs(InclusiveRatio(m_TabletArea) - InclusiveRatio(m_ScreenArea)) > kRatioTolerance) {
    m_TabletArea = FitRectToRatio(m_TurnedActive, m_TabletArea, m_ScreenArea);
    UpdateTabletFractions(kPartInside);
    PostAreaChanged(true, 1);
  }
  if (m_DevImage) m_TurnedImage.reset(RotateImage(*m_DevImage, m_DisplayAngle));
  update();
}

// Brings the turned picture back to the unturned height. A 400 x 200 picture turned by 90 is 200
// wide and 400 high; the new width is 200 * 200 / 400 = 100, so both factors are 0.5 and the
// result is 100 x 200.
void ZScreenMappingUI::FitTurnedPicture() {
  const MapRect t = m_TurnedPicture;
  const int h0 = m_Picture.bottom - m_Picture.top;
  if (t.right == t.left || t.bottom == t.top) return;
  const int cx = (t.left + t.right) / 2, cy = (t.top + t.bottom) / 2;
  const double fx = static_cast<double>((t.right - t.left) * h0 / (t.bottom - t.top)) / (t.right - t.left);
  const double fy = static_cast<double>(h0) / (t.bottom - t.top);
  m_TurnedPicture = ScaleRectAbout(cx, cy, m_TurnedPicture, fx, fy);
  m_TurnedActive = ScaleRectAbout(cx, cy, m_TurnedActive, fx, fy);
  m_TabletArea = ScaleRectAbout(cx, cy, m_TabletArea, fx, fy);
  // Each rectangle was scaled on its own, so rounding could put the area's top or bottom just
  // outside the active rectangle.
  m_TabletArea.bottom = std::min(m_TabletArea.bottom, m_TurnedActive.bottom);
  m_TabletArea.top = std::max(m_TabletArea.top, m_TurnedActive.top);
}

void ZScreenMappingUI::UpdateTabletFractions(int part) {
  if (part == kPartNone) return;
  // Writing only the moved edge keeps the other stored fractions free of pixel rounding.
  WriteDisplayedEdge(m_Cfg, part, FractionsOf(m_TabletArea, m_TurnedActive));
  m_PixelsFirst = true;
}

// Index 0 is the screen area, 1 the tablet area and -1 neither; the screen area wins where they
// overlap. Borders are tested only after a hit here, so an edge is grabbed from the inside.
int ZScreenMappingUI::HitTestRects(int x, int y) const {
  if (RectContains(m_ScreenArea, x, y)) return 0;
  if (RectContains(m_TabletArea, x, y)) return 1;
  return -1;
}

void ZScreenMappingUI::SetCursorForPart(int part) {
  if (IsHorizontalPart(part)) setCursor(m_CursorHor);
  else if (IsVerticalPart(part)) setCursor(m_CursorVer);
  else if (part == kPartInside) setCursor(m_CursorMove);
}

void ZScreenMappingUI::PostAreaChanged(bool buttonUp, int index) {
  CmdMsgParam param;
  param.jsParam["LButtonUp"] = buttonUp;
  param.jsParam["IndexOfSelectedRect"] = index;
  PostCmdMsg(QLatin1String(msg::TabletMapAreaChanged), param);
}

void ZScreenMappingUI::mousePressEvent(QMouseEvent* e) {
  const int x = RoundToInt(e->localPos().x()), y = RoundToInt(e->localPos().y());
  if (m_Screens.empty()) return;
  m_Pressed = true;
  m_Moved = false;
  m_CustomAsked = false;
  m_LastX = x, m_LastY = y;
  m_HeldRect = HitTestRects(x, y);
  m_HeldPart = kPartNone;
  const bool allShown = m_ShownScreen == kScreenNumDesktop;
  if (m_HeldRect == 1) {
    m_HeldPart = BorderPart(m_TabletArea, x, y);
  } else if (m_HeldRect == 0 && !allShown) {
    m_HeldPart = BorderPart(m_ScreenArea, x, y);
  } else {
    // Reached when neither area was hit, or when all screens are shown and the screen area has no
    // part to hold. The click then asks for the screen under it; m_ShownScreen changes only when a
    // mapping is applied.
    for (size_t i = 0; i < m_Screens.size(); ++i) {
      if (!RectContains(m_Screens[i].rect, x, y)) continue;
      if (allShown || static_cast<int>(i) != m_ShownScreen) {
        CmdMsgParam param;
        param.jsParam = static_cast<int>(i);
        PostCmdMsg(QLatin1String(msg::SelectedScreenChanged), param);
      }
      break;
    }
  }
  SetCursorForPart(m_HeldPart);
}

void ZScreenMappingUI::mouseMoveEvent(QMouseEvent* e) {
  // While the button is held, moves outside the widget arrive too, with negative or too large
  // positions. The inner max keeps the range valid for clamp when the width is 0.
  const int x = std::clamp(RoundToInt(e->localPos().x()), 0, std::max(0, width() - 1));
  const int y = std::clamp(RoundToInt(e->localPos().y()), 0, std::max(0, height() - 1));
  if (!m_Pressed) {
    const int hit = HitTestRects(x, y);
    int part = kPartNone;
    if (hit == 1) part = BorderPart(m_TabletArea, x, y);
    else if (hit == 0 && m_ShownScreen != kScreenNumDesktop) part = BorderPart(m_ScreenArea, x, y);
    if (IsHorizontalPart(part)) setCursor(m_CursorHor);
    else if (IsVerticalPart(part)) setCursor(m_CursorVer);
    else setCursor(Qt::ArrowCursor);
    return;
  }
  SetCursorForPart(m_HeldPart);
  if (m_HeldRect == -1) return;
  if (m_HeldRect == 1 && m_Cfg.AreaModel == kAreaWhole && m_HeldPart != kPartNone) {
    // Once per drag: the page stores the custom model, and this drag goes on
    // from the rectangle as it is now.
    if (!m_CustomAsked) PostCmdMsg(QLatin1String(msg::SetTabAreaModelToCustomArea), CmdMsgParam{});
    m_CustomAsked = true;
    m_Cfg.AreaModel = kAreaCustom;
  }
  // A refused tablet step returns before the last point is updated, so the next move is measured
  // from the last accepted one.
  if (m_HeldRect == 0) DragScreenArea(x, y);
  else if (!DragTabletArea(x, y)) return;
  m_LastX = x, m_LastY = y;
  PostAreaChanged(false, m_HeldRect);
  m_Moved = true;
  update();
}

void ZScreenMappingUI::DragScreenArea(int x, int y) {
  const MapRect frame = ShownFrame();
  MapRect r = m_ScreenArea;
  if (m_HeldPart == kPartInside) r = MoveWithin(r, x - m_LastX, y - m_LastY, frame);
  else r = DragEdge(r, m_HeldPart, x, y);
  m_ScreenArea = CutToLimits(r, frame);
  const AreaFractions f = FractionsOf(m_ScreenArea, frame);
  m_Cfg.ScreenMapAreaLeft = f.left, m_Cfg.ScreenMapAreaTop = f.top;
  m_Cfg.ScreenMapAreaRight = f.right, m_Cfg.ScreenMapAreaBottom = f.bottom;
  // Resizing the screen area changes its ratio, so the tablet area is refitted; a plain move keeps
  // the ratio and needs nothing.
  if (m_Cfg.AreaModel == kAreaProportional && m_HeldPart != kPartInside && m_HeldPart != kPartNone) {
    m_TabletArea = FitRectToRatio(m_TurnedActive, m_TabletArea, m_ScreenArea);
    UpdateTabletFractions(kPartInside);
  }
}

bool ZScreenMappingUI::DragTabletArea(int x, int y) {
  const MapRect limits = m_TurnedActive;
  MapRect r = m_TabletArea;
  if (m_HeldPart == kPartInside) r = MoveWithin(r, x - m_LastX, y - m_LastY, limits);
  else r = DragEdge(r, m_HeldPart, x, y);
  r = CutToLimits(r, limits);
  if (m_Cfg.AreaModel == kAreaProportional) {
    r = KeepRatioOnEdgeDrag(limits, r, m_ScreenArea, m_HeldPart);
    // Keeping the ratio can make the rectangle larger than the active area; the step is then
    // refused, with area and record unchanged.
    if (r.right - r.left > limits.right - limits.left || r.bottom - r.top > limits.bottom - limits.top) return false;
    m_TabletArea = r;
    UpdateTabletFractions(kPartInside);
    return true;
  }
  m_TabletArea = r;
  UpdateTabletFractions(m_HeldPart);
  return true;
}

void ZScreenMappingUI::mouseReleaseEvent(QMouseEvent*) {
  if (m_Pressed && m_HeldRect != -1 && m_Moved) PostAreaChanged(true, m_HeldRect);
  m_HeldRect = -1;
  m_Pressed = false;
  m_Moved = false;
}

void ZScreenMappingUI::keyPressEvent(QKeyEvent* e) {
  ZControlUI::keyPressEvent(e);
  const int key = e->key();
  if (m_HeldRect != -1 && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down))
    update();
}

void ZScreenMappingUI::resizeEvent(QResizeEvent* e) {
  ZControlUI::resizeEvent(e);
  // The first resize with a real size makes the grabs; later ones only lay out those already
  // taken.
  if (m_Screens.empty()) CaptureScreens();
  else LayoutScreens();
  ApplyMapping();
}

void ZScreenMappingUI::paintEvent(QPaintEvent* e) {
  ZControlUI::paintEvent(e);
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  for (size_t i = 0; i < m_Screens.size(); ++i) {
    const Screen& s = m_Screens[i];
    const QRect r(QPoint(s.rect.left, s.rect.top), QPoint(s.rect.right, s.rect.bottom));
    // A display without a usable grab is drawn as a plain box with its number, counted from 1.
    if (!s.scaled.isNull()) {
      p.drawPixmap(r.topLeft(), s.scaled);
    } else {
      FillRectWithColor(&p, s.rect.left, s.rect.top, s.rect.right, s.rect.bottom, kPlainScreen);
      p.setPen(QColor(0xC8, 0xC8, 0xC8));
      p.drawText(r, Qt::AlignCenter, QString::number(i + 1));
    }
    DrawFrameRect(&p, s.rect.left, s.rect.top, s.rect.right, s.rect.bottom, kScreenOutline, 1, Qt::SolidLine);
  }
  const MapRect& tp = m_TurnedPicture;
  const QRect pictureRect(QPoint(tp.left, tp.top), QPoint(tp.right, tp.bottom));
  if (m_TurnedImage) p.drawImage(pictureRect, *m_TurnedImage);
  else if (!m_Screens.empty()) p.fillRect(pictureRect, QColor::fromRgba(kPlainTablet));
  const MapRect& sa = m_ScreenArea;
  const MapRect& ta = m_TabletArea;
  DrawFrameRect(&p, sa.left, sa.top, sa.right, sa.bottom, kAreaColor, 2, Qt::SolidLine);
  DrawFrameRect(&p, m_TurnedActive.left, m_TurnedActive.top, m_TurnedActive.right, m_TurnedActive.bottom, kActiveOutline, 1,
                Qt::SolidLine);
  DrawFrameRect(&p, ta.left, ta.top, ta.right, ta.bottom, kAreaColor, 1, Qt::SolidLine);
  // The tablet area is already in the displayed orientation, so equal corners are joined whatever
  // the angle.
  DrawLine(&p, sa.left, sa.top, ta.left, ta.top, kJoinLine, 1, Qt::SolidLine, true);
  DrawLine(&p, sa.left, sa.bottom, ta.left, ta.bottom, kJoinLine, 1, Qt::SolidLine, true);
  DrawLine(&p, sa.right, sa.top, ta.right, ta.top, kJoinLine, 1, Qt::SolidLine, true);
  DrawLine(&p, sa.right, sa.bottom, ta.right, ta.bottom, kJoinLine, 1, Qt::SolidLine, true);
}

}  // namespace penpanel
