// The pen tab's widgets offscreen against the real store: the curve editor
// dragged with the mouse, the pressure page's presets, repairs and tablet
// input, the test canvas and the pen button page.

#include "penpanel/app/tests/test_services.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/model/settings.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/pen/digital_pen_page.h"
#include "penpanel/pages/pen/pen_shortcut_page.h"
#include "penpanel/pages/pen/pressure_control_ui.h"
#include "penpanel/pages/pen/pressure_page.h"
#include "penpanel/pages/pen/pressure_test_ui.h"
#include "penpanel/pages/pen/tests/pen_fixture.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/progress_bar.h"
#include "penpanel/widgets/tests/fake_desktop.h"

#include <QApplication>
#include <QPalette>

#include <cmath>
#include <QPixmap>
#include <QTabletEvent>

namespace penpanel {
namespace {

using testing::PenTest;
using testing::PumpEvents;

const std::vector<int32_t> kDefaultCurve = {245, 245, 3276, 3276, 5733, 5733};

void Dispatch(const char* name, const Json::Value& json = Json::Value()) {
  CmdMsgParam p;
  p.jsParam = json;
  DispatchCmdMsg(QLatin1String(name), p);
}

// Pixels of the stroke colour in a canvas pixmap's rectangle.
int StrokePixels(const ZPressureTestUI& canvas, QRect r) {
  const QImage img = canvas.GetPixmap()->toImage();
  int n = 0;
  for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), img.height() - 1); ++y)
    for (int x = std::max(r.left(), 0); x <= std::min(r.right(), img.width() - 1); ++x) {
      const QColor c = img.pixelColor(x, y);
      n += c.blue() > 150 && c.red() < 100;
    }
  return n;
}

class CurveEditor : public PenTest {
 protected:
  void SetUp() override {
    PenTest::SetUp();
    m_Ui = std::make_unique<ZPressureControlUI>();
    m_Ui->setFixedSize(200, 200);
    m_Ui->show();
    m_Ui->SetControlPoints(245, 245, 3276, 3276, 5733, 5733);
  }
  void TearDown() override {
    m_Ui.reset();
    PenTest::TearDown();
  }
  std::unique_ptr<ZPressureControlUI> m_Ui;
};

TEST_F(CurveEditor, DragPostsThePointsOnRelease) {
  const CurvePixels before = m_Ui->GetPixels();
  ASSERT_EQ(before.p[1], QPoint(79, 121));
  testing::Press(m_Ui.get(), QPoint(80, 120));
  EXPECT_EQ(m_Ui->GetSelectedPoint(), 1);
  testing::Move(m_Ui.get(), QPoint(100, 101));
  testing::Move(m_Ui.get(), QPoint(250, 90));  // beyond P2: stops left of it
  EXPECT_EQ(m_Ui->GetPixels().p[1], QPoint(138, 90));
  testing::Release(m_Ui.get(), QPoint(250, 90));
  EXPECT_EQ(m_Ui->GetSelectedPoint(), -1);
  EXPECT_FALSE(m_Ui->IsDragging());
  const auto posts = m_Bus->Of(msg::PressureControlPointChanged);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].param, CurvePayload(m_Ui->GetPixels(), 200, 200));
  EXPECT_EQ(posts[0].param["PtX1"].asInt(), 138);
  EXPECT_EQ(posts[0].param["PtY1"].asInt(), 111);
}

TEST_F(CurveEditor, ClicksWithoutAMoveAndMissesPostNothing) {
  const CurvePixels before = m_Ui->GetPixels();
  testing::Press(m_Ui.get(), QPoint(140, 61));  // on P2
  EXPECT_EQ(m_Ui->GetSelectedPoint(), 2);
  testing::Release(m_Ui.get(), QPoint(140, 61));
  testing::Press(m_Ui.get(), QPoint(30, 30));  // on no handle: dragging, nothing selected
  EXPECT_TRUE(m_Ui->IsDragging());
  EXPECT_EQ(m_Ui->GetSelectedPoint(), -1);
  testing::Move(m_Ui.get(), QPoint(60, 60));
  testing::Release(m_Ui.get(), QPoint(60, 60));
  // A move that the margins hold back is no move either.
  testing::Press(m_Ui.get(), QPoint(5, 195));
  testing::Move(m_Ui.get(), QPoint(5, 10));
  testing::Release(m_Ui.get(), QPoint(5, 10));
  EXPECT_EQ(m_Ui->GetPixels(), before);
  EXPECT_EQ(m_Bus->Count(msg::PressureControlPointChanged), 0);
}

TEST_F(CurveEditor, PaintsGridCurveAndHandles) {
  const QImage img = m_Ui->grab().toImage();
  EXPECT_EQ(img.pixelColor(139, 61), QColor(252, 80, 80));  // P2
  EXPECT_EQ(img.pixelColor(79, 121), QColor(255, 138, 0));  // P1
  EXPECT_EQ(img.pixelColor(5, 195), QColor(11, 188, 208));  // P0
  // The curve passes the middle column near the straight line of the default curve.
  int curveRows = 0;
  for (int y = 0; y < 200; ++y) {
    const QColor c = img.pixelColor(100, y);
    curveRows += std::abs(c.red() - c.blue()) < 12 && c.red() > 90 && c.red() < 200 && std::abs(y - 100) < 12;
  }
  EXPECT_GT(curveRows, 0);
}

TEST_F(PenTest, ConstructedWithoutADeviceTheEditorStaysInside) {
  ClearCurrentDeviceInfo();
  ZPressureControlUI ui;
  ui.setFixedSize(200, 200);
  ui.SetControlPoints(10, 160, 20, 150, 150, 20);
  for (const QPoint& p : ui.GetPixels().p) EXPECT_TRUE(QRect(0, 0, 200, 200).contains(p)) << p.x() << "," << p.y();
}

class PenPage : public PenTest {
 protected:
  void SetUp() override {
    PenTest::SetUp();
    m_Page = std::make_unique<ZDigitalPenPage>(Services().log, StandInOwner());
    m_Page->resize(1000, 580);
    m_Page->show();
    m_Shortcut = m_Page->GetShortcutPage();
    m_Pressure = m_Shortcut->GetPressurePage();
    Dispatch(msg::DevConnected);
    PumpEvents();
    m_Bus->records.clear();
  }
  void TearDown() override {
    m_Page.reset();
    PenTest::TearDown();
  }
  ZButton* Button(const QString& name) { return m_Page->findChild<ZButton*>(name); }
  void Click(const QString& name) {
    ZButton* b = Button(name);
    ASSERT_TRUE(b) << name.toStdString();
    testing::Press(b, QPoint(2, 2));
    testing::Release(b, QPoint(2, 2));
    PumpEvents();
  }
  ZVProgressBar* Bar() { return m_Page->findChild<ZVProgressBar*>(kPressureBarName); }
  std::unique_ptr<ZDigitalPenPage> m_Page;
  ZPenShortcutPage* m_Shortcut = nullptr;
  ZPressurePage* m_Pressure = nullptr;
};

TEST_F(PenPage, DraggedCurveIsStoredOnceAndTheSampleRedrawn) {
  ASSERT_EQ(StoredCurve(), kDefaultCurve);
  ZPressureControlUI* ui = m_Pressure->GetCurveControl();
  ZPressureTestUI* canvas = m_Pressure->GetTestCanvas();
  canvas->Clear();
  testing::Press(ui, QPoint(80, 120));
  testing::Move(ui, QPoint(60, 40));
  testing::Release(ui, QPoint(60, 40));
  PumpEvents();
  // Only the dragged point changed: 60 * 8191 / 201 and 161 * 8191 / 201.
  EXPECT_EQ(StoredCurve(), (std::vector<int32_t>{245, 245, 2445, 6560, 5733, 5733}));
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 1);
  EXPECT_TRUE(canvas->IsSampleShown());
  // The sample was drawn from the stored curve, whichever page the bus served first.
  ZPressureTestUI fresh;
  fresh.SetBkColor(canvas->bkColor);
  fresh.setFixedSize(canvas->size());
  fresh.show();
  fresh.DrawSampleStroke();
  EXPECT_EQ(canvas->GetPixmap()->toImage(), fresh.GetPixmap()->toImage());
  // The stroke reflects the soft curve: wider at its end than the default's 8.
  const auto stroke = SampleStroke(8191, StoredCurve().data());
  EXPECT_GT(stroke.back().width, SampleStroke(8191, kDefaultCurve.data()).back().width);
}

TEST_F(PenPage, PresetsAndResetStoreTheirCurves) {
  struct Case { const char* button; std::vector<int32_t> want; } cases[] = {
      {"ZPressurePage_ZButtonUI_Pressure1", {245, 245, 1310, 6348, 2866, 7986}},
      {"ZPressurePage_ZButtonUI_Pressure2", {245, 245, 2866, 5938, 5324, 7371}},
      {"ZPressurePage_ZButtonUI_Pressure3", {245, 245, 3276, 3276, 5733, 5733}},
      {"ZPressurePage_ZButtonUI_Pressure4", {245, 245, 5324, 3276, 6348, 4300}},
      {"ZPressurePage_ZButtonUI_Pressure5", {245, 245, 5324, 1638, 6962, 2662}},
      {"ZPressurePage_ZButtonUI_Pressure1", {245, 245, 1310, 6348, 2866, 7986}},
      {"CButtonUI_DefualtCoefficient", {245, 245, 3276, 3276, 5733, 5733}},
  };
  for (const auto& c : cases) {
    Click(QLatin1String(c.button));
    EXPECT_EQ(StoredCurve(), c.want) << c.button;
    const int32_t* s = c.want.data();
    EXPECT_EQ(m_Pressure->GetCurveControl()->GetPixels(), PressureToPixels(s, 8191, 200, 200)) << c.button;
    EXPECT_TRUE(m_Pressure->GetTestCanvas()->IsSampleShown()) << c.button;
  }
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 7);
  Click("CButtonUI_Clear");
  EXPECT_FALSE(m_Pressure->GetTestCanvas()->IsSampleShown());
}

TEST_F(PenPage, BrokenCurvesAreReplaced) {
  StoreCurve({245, 245, 0, 0, 5733, 5733});
  Dispatch(msg::ReLoadPen);
  EXPECT_EQ(StoredCurve(), kDefaultCurve);
  // "CheckDevCfg" writes the repair curve for the device it names.
  StoreCurve({245, 245, 3276, 3276, 0, 0});
  Json::Value uuid(Json::objectValue);
  uuid["UUID"] = "dev-NORVI_DEV07";
  // The device set does not know the simulated device: its record stays empty and nothing changes.
  Dispatch(msg::CheckDevCfg, uuid);
  EXPECT_EQ(StoredCurve(), (std::vector<int32_t>{245, 245, 3276, 3276, 0, 0}));
}

TEST_F(PenPage, MaximumLabelFollowsTheDevice) {
  struct Case { const char* model; int maxP; const char* want; } cases[] = {
      {"NORVI_DEV07", 16383, "8191+"}, {"NORVI_DEV07", 8192, "8192"}, {"NORVI_DEV03", 16383, "16383"},
      {"NORVI_DEV07", 2047, "2047"},
  };
  for (const auto& c : cases) {
    UseDevice(QLatin1String(c.model), c.maxP);
    Dispatch(msg::DevConfigChanged);
    // With the shipped configuration's version.
    EXPECT_EQ(m_Pressure->GetMaxLabel()->text, c.want) << c.model << " " << c.maxP;
    EXPECT_EQ(m_Pressure->GetMaxLabel()->toolTip(), c.want);
  }
}

TEST_F(PenPage, TabletInputDrawsAndShowsThePressure) {
  ZPressureTestUI* canvas = m_Pressure->GetTestCanvas();
  ASSERT_TRUE(canvas->IsSampleShown());
  const QPoint origin = canvas->mapTo(m_Pressure, QPoint(0, 0));
  testing::Tablet(m_Pressure, QEvent::TabletPress, origin + QPoint(40, 40), 0.5);
  EXPECT_EQ(Bar()->GetValue(), 4095u);
  EXPECT_EQ(canvas->GetPressure(), 4095);
  EXPECT_TRUE(canvas->IsDrawing());
  EXPECT_EQ(canvas->GetLastPoint(), QPoint(30, 30));
  for (int i = 1; i <= 10; ++i)
    testing::Tablet(m_Pressure, QEvent::TabletMove, origin + QPoint(40 + 10 * i, 40), 1.0);
  EXPECT_EQ(canvas->GetPressure(), 8191);
  EXPECT_EQ(canvas->GetPen().width(), 10);
  EXPECT_FALSE(canvas->IsSampleShown());  // the first segment erased the sample
  EXPECT_GT(StrokePixels(*canvas, QRect(60, 26, 60, 9)), 300);
  // Outside the canvas the bar drops to 0 and the canvas keeps its pressure.
  testing::Tablet(m_Pressure, QEvent::TabletMove, origin + QPoint(-30, 40), 0.3);
  EXPECT_EQ(Bar()->GetValue(), 0u);
  EXPECT_EQ(canvas->GetPressure(), 8191);
  testing::Tablet(m_Pressure, QEvent::TabletMove, origin + QPoint(100, 100), 0.25);
  EXPECT_EQ(Bar()->GetValue(), 2047u);
  testing::Tablet(m_Pressure, QEvent::TabletRelease, origin + QPoint(100, 100), 0.25);
  EXPECT_EQ(Bar()->GetValue(), 0u);
  EXPECT_FALSE(canvas->IsDrawing());
  // Pressure beyond the range is held to it.
  testing::Tablet(m_Pressure, QEvent::TabletPress, origin + QPoint(100, 100), 7.0);
  EXPECT_EQ(Bar()->GetValue(), 8191u);
  Dispatch(msg::DevDisConnected);
  EXPECT_EQ(Bar()->GetValue(), 0u);
  EXPECT_EQ(canvas->GetPressure(), 0);
  EXPECT_FALSE(canvas->IsDrawing());
}

std::vector<ZOptionUI*> PenKeys(ZPenShortcutPage* page) {
  std::vector<ZOptionUI*> out;
  for (ZOptionUI* o : page->GetPictureHolder()->findChildren<ZOptionUI*>(kPenKeyOptionName)) out.push_back(o);
  return out;
}

TEST_F(PenPage, PenButtonsSitOnThePicture) {
  TabletLayout layout;
  ASSERT_TRUE(GetTabletLayoutForPen(layout));
  ASSERT_EQ(layout.hkeys.size(), 2u);
  EXPECT_EQ(m_Shortcut->GetPictureHolder()->size(), QSize(layout.width, layout.height));
  // Entry 0 never gets a button.
  const auto keys = PenKeys(m_Shortcut);
  ASSERT_EQ(keys.size(), 1u);
  ZOptionUI* key = keys[0];
  EXPECT_EQ(key->tag, "HKey1");
  EXPECT_EQ(key->userValue, 1);
  EXPECT_EQ(key->GetGroupName(), m_Shortcut->GetGroupName());
  const std::unique_ptr<QImage> picture = LoadDataPackImage(GetKeyStateImagePath(layout.name, 0, 1));
  ASSERT_FALSE(picture->isNull());
  const int w = picture->width(), h = picture->height(), s = h / 3;
  const LayoutRect& r = layout.hkeys[1].rect;
  const QPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(key->geometry(), QRect(c.x() - w / 2, c.y() - h / 6, w, s));
  // The three states of the picture, top to bottom.
  ASSERT_TRUE(key->normalImage.image && key->hotImage.image && key->selectedImage.image);
  EXPECT_EQ(*key->normalImage.image, picture->copy(0, 0, w, s));
  EXPECT_EQ(*key->hotImage.image, picture->copy(0, s, w, s));
  EXPECT_EQ(*key->selectedImage.image, picture->copy(0, 2 * s, w, s));
  // A button whose function says "no button" is left out.
  sKeyFunc none;
  none.EKFunc = 0x40000000;
  ASSERT_TRUE(SetPenKeyFunc("HKey1", none));
  Dispatch(msg::ReLoadPen);
  EXPECT_TRUE(PenKeys(m_Shortcut).empty());
}

TEST_F(PenPage, PenButtonOpensTheEditorAndStoresItsAnswer) {
  auto keys = PenKeys(m_Shortcut);
  ASSERT_EQ(keys.size(), 1u);
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance(m_Desktop, StandInOwner());
  testing::Press(keys[0], QPoint(2, 2));
  PumpEvents();
  ASSERT_TRUE(editor->IsOpen());
  EXPECT_TRUE(keys[0]->IsSelected());
  // The pen layout has no key of function type 3: an ordinary key.
  EXPECT_EQ(GetPenKeyIndex(1), -1);
  EXPECT_EQ(editor->GetKeySource(), kKeySourceExpressKey);
  EXPECT_EQ(editor->GetPlaceKind(), kKeyPlacePen);
  QString name, tag;
  int index = -1;
  sKeyFunc func;
  editor->GetKeyFunc(name, index, func, tag);
  EXPECT_EQ(name, "HKey1");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(tag, kPenShortcutOpenerTag);
  // The user picks a key combination and confirms.
  sKeyFunc chosen;
  chosen.EKFunc = 1;
  chosen.Keys = {0x11, 0x5A};
  editor->SetKeyFunc(name, index, chosen, tag);
  editor->OnOK();
  PumpEvents();
  sKeyFunc stored;
  ReadPenKeyFunc("HKey1", stored);
  EXPECT_EQ(stored.EKFunc, 1u);
  EXPECT_EQ(stored.Keys, chosen.Keys);
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 1);
  EXPECT_FALSE(PenKeys(m_Shortcut)[0]->IsSelected());
  // Confirmed for another opener: nothing stored, the button still let go.
  keys = PenKeys(m_Shortcut);
  testing::Press(keys[0], QPoint(2, 2));
  ASSERT_TRUE(keys[0]->IsSelected());
  sKeyFunc other;
  other.EKFunc = 1;
  other.Keys = {0x41};
  editor->SetKeyFunc("HKey1", 0, other, "ZPlateShortcutPage");
  editor->OnOK();
  PumpEvents();
  ReadPenKeyFunc("HKey1", stored);
  EXPECT_EQ(stored.Keys, chosen.Keys);
  EXPECT_FALSE(keys[0]->IsSelected());
  // Cancel lets the button go too.
  testing::Press(keys[0], QPoint(2, 2));
  editor->OnCancel();
  PumpEvents();
  EXPECT_FALSE(keys[0]->IsSelected());
}

TEST_F(PenPage, BubbleNamesTheButtonsFunction) {
  auto keys = PenKeys(m_Shortcut);
  ASSERT_EQ(keys.size(), 1u);
  ZLabelUI* bubble = m_Shortcut->GetBubble();
  ASSERT_TRUE(bubble);
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(keys[0], &enter);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_FALSE(bubble->text.isEmpty());
  EXPECT_GE(bubble->width(), kBubbleMinWidth);
  EXPECT_LE(bubble->width(), kBubbleMaxWidth);
  EXPECT_EQ(bubble->pos(), keys[0]->mapTo(m_Shortcut, QPoint(keys[0]->width() + 20, 0)));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(keys[0], &leave);
  EXPECT_FALSE(bubble->isVisible());
}

TEST_F(PenPage, WindowsInkSwitch) {
  auto* ink = m_Shortcut->findChild<ZOptionUI*>(kWinInkOptionName);
  ASSERT_TRUE(ink);
  PenCfg cfg;
  LoadPenCfg(cfg);
  const bool stored = cfg.GetOpt(2);
  EXPECT_EQ(ink->IsSelected(), stored);
  // Reloading reads the bit and writes nothing.
  Dispatch(msg::DevConfigChanged);
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 0);
  testing::Press(ink, QPoint(5, 5));
  PumpEvents();
  LoadPenCfg(cfg);
  EXPECT_EQ(cfg.GetOpt(2) != 0, !stored);
  EXPECT_EQ(ink->IsSelected(), !stored);
  EXPECT_EQ(m_Bus->Count(msg::UIConfigChanged), 1);
}

class PenTabSkins : public PenTest, public ::testing::WithParamInterface<int> {};

// The pen tab as the device page hosts it, in both skins: the whole tab with
// a button's bubble, the pressure page with the sample stroke, and the canvas
// with a stroke drawn by the (synthetic) pen.
TEST_P(PenTabSkins, Shots) {
  const int skin = GetParam();
  SetSkinFolder(SkinFolderFor(skin));
  SetColorTable(GetSkinJson("Color.json"));
  QWidget host;
  host.setAutoFillBackground(true);
  QPalette palette = host.palette();
  palette.setColor(QPalette::Window, OpaqueColor(Colors().SettingPageBK));
  host.setPalette(palette);
  auto* page = new ZDigitalPenPage(Services().log, StandInOwner(), &host);
  host.resize(1000, 580);
  page->resize(1000, 580);
  host.show();
  Dispatch(msg::DevConnected);
  PumpEvents();
  ZPressurePage* pressure = page->GetShortcutPage()->GetPressurePage();
  ZPressureTestUI* canvas = pressure->GetTestCanvas();
  EXPECT_TRUE(canvas->IsSampleShown());
  testing::SaveShot(*pressure, QStringLiteral("pressure_page_skin%1.png").arg(skin));

  // A user stroke: rising, then falling pressure.
  const QPoint origin = canvas->mapTo(pressure, QPoint(0, 0));
  testing::Tablet(pressure, QEvent::TabletPress, origin + QPoint(30, 150), 0.05);
  for (int i = 1; i <= 40; ++i) {
    const double t = i / 40.0;
    const QPoint at = origin + QPoint(30 + 140 * t, 150 - 110 * t + 40 * std::sin(t * 6.28));
    testing::Tablet(pressure, QEvent::TabletMove, at, t < 0.5 ? 2 * t : 2 - 2 * t);
  }
  testing::Tablet(pressure, QEvent::TabletRelease, origin + QPoint(170, 40), 0);
  EXPECT_FALSE(canvas->IsSampleShown());
  EXPECT_GT(StrokePixels(*canvas, QRect(0, 0, 180, 180)), 300);
  testing::SaveShot(*canvas, QStringLiteral("pressure_canvas_stroke_skin%1.png").arg(skin));

  auto keys = PenKeys(page->GetShortcutPage());
  ASSERT_FALSE(keys.empty());
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(keys[0], &enter);
  testing::SaveShot(host, QStringLiteral("pen_tab_skin%1.png").arg(skin));
}

INSTANTIATE_TEST_SUITE_P(BothSkins, PenTabSkins, ::testing::Values(0, 1));

class TestCanvas : public PenTest {
 protected:
  void SetUp() override {
    PenTest::SetUp();
    m_Canvas = std::make_unique<ZPressureTestUI>();
    m_Canvas->setFixedSize(200, 200);
    m_Canvas->show();
  }
  QPoint G(int x, int y) { return m_Canvas->mapToGlobal(QPoint(x, y)); }
  void TearDown() override {
    m_Canvas.reset();
    PenTest::TearDown();
  }
  std::unique_ptr<ZPressureTestUI> m_Canvas;
};

TEST_F(TestCanvas, PenDownBoundsAreTakenAfterTheBorder) {
  struct Case { QPoint at; bool drawing; } cases[] = {
      {{5, 50}, false}, {{50, 9}, false}, {{10, 10}, true},
      {{205, 50}, true}, {{50, 209}, true}, {{210, 50}, false},
  };
  ASSERT_TRUE(m_Canvas->GetPixmap());
  EXPECT_EQ(m_Canvas->GetPixmap()->size(), QSize(180, 180));
  for (const auto& c : cases) {
    m_Canvas->SetPenDown(G(c.at.x(), c.at.y()).x(), G(c.at.x(), c.at.y()).y(), true);
    EXPECT_EQ(m_Canvas->IsDrawing(), c.drawing) << c.at.x() << "," << c.at.y();
    m_Canvas->StopDrawing();
  }
}

TEST_F(TestCanvas, StrokesFollowPressure) {
  m_Canvas->DrawSampleStroke();
  EXPECT_TRUE(m_Canvas->IsSampleShown());
  EXPECT_EQ(m_Canvas->GetPen().width(), 2);
  m_Canvas->SetPenDown(G(30, 100).x(), G(30, 100).y(), true);
  // Without pressure nothing is drawn and the last point stays.
  m_Canvas->LineTo(G(60, 100).x(), G(60, 100).y());
  EXPECT_EQ(m_Canvas->GetLastPoint(), QPoint(20, 90));
  EXPECT_TRUE(m_Canvas->IsSampleShown());
  struct Step { int pressure, width; } steps[] = {{799, 0}, {800, 1}, {4000, 5}, {8191, 10}};
  for (const auto& s : steps) {
    m_Canvas->SetPressure(s.pressure);
    EXPECT_EQ(m_Canvas->GetPen().width(), s.width) << s.pressure;
  }
  m_Canvas->LineTo(G(120, 100).x(), G(120, 100).y());
  EXPECT_FALSE(m_Canvas->IsSampleShown());
  EXPECT_EQ(m_Canvas->GetLastPoint(), QPoint(110, 90));
  EXPECT_GT(StrokePixels(*m_Canvas, QRect(25, 86, 80, 9)), 600);
  EXPECT_EQ(StrokePixels(*m_Canvas, QRect(0, 0, 180, 60)), 0);  // the sample is gone
  // A move onto the last point still marks it.
  m_Canvas->LineTo(G(120, 100).x(), G(120, 100).y());
  m_Canvas->Clear();
  EXPECT_EQ(StrokePixels(*m_Canvas, QRect(0, 0, 180, 180)), 0);
  // Mouse drags do not draw; a release stops the pen.
  testing::Press(m_Canvas.get(), QPoint(50, 50));
  testing::Move(m_Canvas.get(), QPoint(90, 90));
  EXPECT_EQ(StrokePixels(*m_Canvas, QRect(0, 0, 180, 180)), 0);
  testing::Release(m_Canvas.get(), QPoint(90, 90));
  EXPECT_FALSE(m_Canvas->IsDrawing());
  // A new size starts an empty drawing.
  m_Canvas->DrawSampleStroke();
  m_Canvas->setFixedSize(120, 120);
  EXPECT_EQ(m_Canvas->GetPixmap()->size(), QSize(100, 100));
  EXPECT_EQ(StrokePixels(*m_Canvas, QRect(0, 0, 100, 100)), 0);
}

TEST_F(TestCanvas, SampleStrokeWithoutMaximumIsThinnest) {
  UseDevice(QStringLiteral("NORVI_DEV07"), 0);
  m_Canvas->DrawSampleStroke();
  EXPECT_TRUE(m_Canvas->IsSampleShown());
  EXPECT_GT(StrokePixels(*m_Canvas, QRect(0, 60, 180, 60)), 100);
  EXPECT_LT(StrokePixels(*m_Canvas, QRect(0, 60, 180, 60)), 500);
}

}  // namespace
}  // namespace penpanel
