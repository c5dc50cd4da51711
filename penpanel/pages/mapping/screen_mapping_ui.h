#pragma once
// The interactive mapping picture of the work-area page: the displays as they
// lie on the desktop with the screen area over them, the tablet picture
// turned by the rotation with the tablet area over it, and lines joining the
// two. It stores nothing: drags and screen choices go to the page over the
// command bus, and the page hands the stored record back.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/display_info.h"
#include "penpanel/driverlink/screen_map.h"
#include "penpanel/pages/mapping/mapping_math.h"
#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/desktop.h"

#include <QCursor>
#include <QPixmap>

#include <array>
#include <memory>
#include <vector>

class QImage;

namespace penpanel {

class ZLogFile;

class ZScreenMappingUI : public ZControlUI, public ICmdMsgHandler {
  Q_OBJECT
 public:
  // `desktop` pictures the displays.
  ZScreenMappingUI(IDesktop& desktop, ZLogFile& log, QWidget* parent = nullptr);
  ~ZScreenMappingUI() override;

  void SetMapping(const ScreenMapCfg& rec);
  ScreenMapCfg GetMapping() const { return m_Cfg; }
  // Left, top, right, bottom of the tablet area as displayed.
  std::array<float, 4> GetDisplayedTabletArea() const;
  void ReloadDevice();
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;

  // Geometry as laid out, for the page's tests and the benchmark.
  MapRect GetAllScreensBox() const { return m_AllBox; }
  std::vector<MapRect> GetScreenRects() const;
  MapRect GetScreenAreaRect() const { return m_ScreenArea; }
  MapRect GetTabletAreaRect() const { return m_TabletArea; }
  int GetShownScreen() const { return m_ShownScreen; }
  void CaptureScreens();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  struct Screen {
    MapRect rect;
    QPixmap pixmap;
    QPixmap scaled;  // the capture at the rectangle's size, made once per layout
  };
  void LayoutTabletPicture();
  void LayoutScreens();
  void UpdateTabletFractions(int part);
  void ApplyMapping();
  void ApplyRotation(int angle);
  void FitTurnedPicture();
  int HitTestRects(int x, int y) const;
  MapRect ShownFrame() const;
  void SetCursorForPart(int part);
  void PostAreaChanged(bool buttonUp, int index);
  void DragScreenArea(int x, int y);
  bool DragTabletArea(int x, int y);

  QCursor m_CursorVer{Qt::SizeVerCursor};
  QCursor m_CursorHor{Qt::SizeHorCursor};
  QCursor m_CursorMove{Qt::SizeAllCursor};
  bool m_Pressed = false;
  bool m_Moved = false;
  bool m_CustomAsked = false;
  int m_LastX = 0, m_LastY = 0;
  int m_HeldRect = -1;
  int m_HeldPart = -1;
  int m_ShownScreen = 0;
  MapRect m_AllBox;
  std::vector<Screen> m_Screens;
  std::vector<DisplayInfo> m_Displays;
  MapRect m_ScreenArea;
  MapRect m_Picture;
  MapRect m_Active;
  int m_DisplayAngle = 0;
  MapRect m_TurnedPicture;
  MapRect m_TurnedActive;
  MapRect m_TabletArea;
  std::unique_ptr<QImage> m_DevImage;
  std::unique_ptr<QImage> m_TurnedImage;
  int m_PictureWidth = 300;
  int m_PictureHeight = 200;
  ScreenMapCfg m_Cfg;
  bool m_PixelsFirst = false;
  IDesktop& m_Desktop;
  ZLogFile& m_Log;
};

}  // namespace penpanel
