/*
 * Lays out the curve editor with its presets above a live pen test, and keeps both in step with
 * the stored configuration. Preset and reset clicks change the stored curve first, then load it
 * again and pass it to UpdatePressureLabel, which refreshes the maximum label, the editor and the
 * sample stroke. Tablet events go straight to the bar and the canvas and store nothing. Bus
 * messages refresh the page, empty the test on a disconnect, or repair the curve of the device
 * they name.
 */
#include "penpanel/pages/pen/pressure_page.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/pages/devsettings/senior_setting_page.h"
#include "penpanel/pages/pen/pressure_control_ui.h"
#include "penpanel/pages/pen/pressure_test_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/progress_bar.h"
#include "penpanel/widgets/qt_boxes.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QFontMetrics>
#include <QSet>
#include <QTabletEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace penpanel {

// A title over one of the two squares: its text and the image button beside it.
struct PressureTitle {
  const char* text;
  // The button's object name, by which OnClicked chooses the action; a change here must be made
  // there too.
  const char* button;
  const char* normalImage;
  const char* hotImage;
  const char* tip;
};

namespace {

constexpr int kDriverCmdReload = 4;
constexpr int32_t kHighPressureAbove = 8192;
constexpr double kRepairCurve[3] = {0.02, 0.4, 0.7};
const QColor kLegendColors[3] = {QColor(4, 176, 198), QColor(252, 80, 80), QColor(255, 138, 0)};

// Six coordinates per preset, measured in the kPresetSpace square. The zero entry only keeps the
// index equal to the preset number less one, and FindPressurePreset does not hand it out.
constexpr PressurePreset kPresets[] = {
    {6, 6, 32, 155, 70, 195},
    {6, 6, 70, 145, 130, 180},
    {0, 0, 0, 0, 0, 0},  // 3: the default curve
    {6, 6, 130, 80, 155, 105},
    {6, 6, 130, 40, 170, 65},
};

constexpr PressureTitle kCurveTitle = {"压力曲线", "CButtonUI_DefualtCoefficient", "reset_normal.png",
                                       "reset_hot.png", "恢复默认值"};
constexpr PressureTitle kTestTitle = {"压感测试", "CButtonUI_Clear", "clean_normal.png", "clean_hot.png", "清除"};

// The box carries the height in fixedSize until AddRow gives it to the widget around the row.
ZHBox* Row(int height) {
  auto* row = new ZHBox;
  row->fixedSize = height;
  return row;
}

// The row in a widget of the row's height, added to the page.
void AddRow(ZVBox* page, ZHBox* row) {
  auto* w = new QWidget;
  w->setFixedHeight(row->fixedSize);
  w->setLayout(row);
  page->addWidget(w);
}

QVBoxLayout* Column() {
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

ZControlUI* LegendSquare(const QColor& color) {
  auto* square = new ZControlUI;
  square->setFixedSize(8, 8);
  square->SetBkColor(color);
  return square;
}

QColor SquareBkColor() { return OpaqueColor(GetColor("ZPressurePage_Rect_BK")); }

}  // namespace

// Preset 4 is kPresets[3]. Null is the answer for 3, whose curve comes from ResetPressureCurve,
// and for numbers out of range, such as the 0 of a failed conversion.
const PressurePreset* FindPressurePreset(int n) {
  if (n == 1 || n == 2 || n == 4 || n == 5) return &kPresets[n - 1];
  return nullptr;
}

// The code must match in full, including upper and lower case.
bool IsHighPressureModel(const QString& modelCode) {
  static const QSet<QString> kModels = {"NORVI_DEV09", "NORVI_DEV10", "NORVI_DEV08", "NORVI_DEV07",
                                        "NORVI_DEV12", "NORVI_DEV11", "NORVI_DEV04", "NORVI_DEV05"};
  return kModels.contains(modelCode);
}

// The fixed text needs all three conditions. A maximum of exactly 8192 is still shown as a number,
// even for a listed model.
QString PressureLabelText(uint32_t maxP, const QString& modelCode, bool versionSecondFieldSet) {
  if (versionSecondFieldSet && maxP > static_cast<uint32_t>(kHighPressureAbove) && IsHighPressureModel(modelCode))
    return QLatin1String(kHighPressureText);
  return QString::number(maxP);
}

// A curve counts as broken when its second or third point lies at the origin, as in a
// configuration full of zeros. The first point may lie there, and one zero coordinate alone is
// accepted.
bool IsBrokenCurve(const PenCfg& cfg) {
  return (cfg.Ctr1X == 0 && cfg.Ctr1Y == 0) || (cfg.Ctr2X == 0 && cfg.Ctr2Y == 0);
}

// Each fraction serves as both x and y, so the points lie on the diagonal: a maximum of 8192 gives
// 163, 3276 and 5734. Without a usable maximum the fallback pressure sets the scale.
void SetRepairCurve(int32_t maxP, PenCfg& cfg) {
  const double m = maxP <= 0 ? kPressureFallback : maxP;
  int32_t* points[3][2] = {{&cfg.Ctr0X, &cfg.Ctr0Y}, {&cfg.Ctr1X, &cfg.Ctr1Y}, {&cfg.Ctr2X, &cfg.Ctr2Y}};
  for (int i = 0; i < 3; ++i) *points[i][0] = *points[i][1] = static_cast<int32_t>(std::trunc(m * kRepairCurve[i]));
}

ZPressurePage::ZPressurePage(ZLogFile& log, QWidget& owner, QWidget* parent)
    : QWidget(parent), m_Log(log), m_Owner(owner) {
  InitUI();
}

ZPressurePage::~ZPressurePage() = default;

// The tooltip repeats the text, so it can still be read in full where a fixed width cuts it.
ZLabelUI* ZPressurePage::CreateTipLabel(const QString& text, int width, int height) {
  ZLabelUI* label = CreateLabel(QString(), text, Colors().TipText, 0, width, height);
  // A free width is the text's own, never narrower than a preset button.
  if (width <= 0) label->setMinimumWidth(std::max(QFontMetrics(*GetFont(0)).horizontalAdvance(Translate(text)) + 2, 21));
  label->textOption = QTextOption(Qt::AlignLeft | Qt::AlignVCenter);
  label->setToolTip(Translate(text));
  return label;
}

// The name's last character picks the images here, 4 loading pres4_normal.png, and the preset in
// OnClicked. Names must therefore end in a single digit.
ZButton* ZPressurePage::CreatePresetButton(const QString& name) {
  ZButton* button = CreateButton(name, QString(), 0, 0, 21, 20);
  const QString n = name.right(1);
  button->SetNormalImage(LoadSkinImage(QStringLiteral("pres%1_normal.png").arg(n)));
  button->SetHotImage(LoadSkinImage(QStringLiteral("pres%1_hot.png").arg(n)));
  connect(button, &ZButton::Clicked, this, &ZPressurePage::OnClicked);
  return button;
}

void ZPressurePage::InitUI() {
  auto* page = new ZVBox;
  page->setContentsMargins(0, 0, 0, 0);
  page->addSpacing(10);
  AddRow(page, TitleRowOf(kCurveTitle));
  page->addSpacing(8);
  AddRow(page, CurveRow());
  AddRow(page, AxisRow());
  AddRow(page, LegendRow());
  // The spare height goes here, which holds the curve part at the top and the test part at the
  // bottom.
  page->addStretch(1);
  AddRow(page, TitleRowOf(kTestTitle));
  page->addSpacing(8);
  AddRow(page, TestRow());
  page->addSpacing(12);
  AddRow(page, SeniorRow());
  setLayout(page);
}

ZHBox* ZPressurePage::TitleRowOf(const PressureTitle& t) {
  ZHBox* row = Row(20);
  // This indent equals the width of the output label in CurveRow, so the titles, the axis caption
  // and the test canvas line up with the left edge of the editor.
  row->addSpacing(20);
  row->AddWidget(CreateTipLabel(QString::fromUtf8(t.text), 160, 20));
  ZButton* b = CreateButton(QLatin1String(t.button), QString(), 0, 3, 40, 20);
  b->SetNormalImage(LoadSkinImage(QLatin1String(t.normalImage)));
  b->SetHotImage(LoadSkinImage(QLatin1String(t.hotImage)));
  b->setToolTip(Translate(QString::fromUtf8(t.tip)));
  connect(b, &ZButton::Clicked, this, &ZPressurePage::OnClicked);
  row->AddWidget(b);
  row->addStretch(1);
  return row;
}

// The curve editor between its rotated "output" label and the preset column.
ZHBox* ZPressurePage::CurveRow() {
  ZHBox* row = Row(200);
  ZLabelUI* output = CreateLabel(QString(), QStringLiteral("输出"), Colors().TipText, 0, 20, 200);
  output->textOption = QTextOption(Qt::AlignCenter);
  output->rotation = 90;
  row->AddWidget(output);
  m_CurveControl = new ZPressureControlUI;
  // The size has to be fixed before UpdatePressureLabel passes the points on, because the editor
  // converts them to pixels with the size it has at that moment.
  m_CurveControl->setFixedSize(200, 200);
  m_CurveControl->SetBkColor(SquareBkColor());
  m_CurveControl->setToolTip(Translate(QStringLiteral("移动圆点调整笔尖压感")));
  row->AddWidget(m_CurveControl);
  row->addSpacing(12);
  QVBoxLayout* presets = Column();
  presets->addWidget(CreateTipLabel(QStringLiteral("轻柔"), 0, 16));
  // The presets run from soft at the top to hard at the bottom; a stretch before each one spreads
  // them evenly between the two captions.
  for (int n = 1; n <= 5; ++n) {
    presets->addStretch(1);
    presets->addWidget(CreatePresetButton(QStringLiteral("ZPressurePage_ZButtonUI_Pressure%1").arg(n)));
  }
  presets->addStretch(1);
  presets->addWidget(CreateTipLabel(QStringLiteral("坚硬"), 0, 16));
  row->addLayout(presets);
  row->addStretch(1);
  return row;
}

ZHBox* ZPressurePage::AxisRow() {
  ZHBox* row = Row(20);
  row->addSpacing(20);
  ZLabelUI* pressure = CreateTipLabel(QStringLiteral("压力"), 200, 20);
  pressure->textOption = QTextOption(Qt::AlignCenter);
  row->AddWidget(pressure);
  row->addStretch(1);
  return row;
}

// The three control points' colours and their caption.
ZHBox* ZPressurePage::LegendRow() {
  ZHBox* row = Row(20);
  row->addStretch(1);
  for (const QColor& c : kLegendColors) {
    auto* col = new QVBoxLayout;
    col->setContentsMargins(0, 6, 0, 0);
    col->addWidget(LegendSquare(c));
    col->addStretch(1);
    row->addLayout(col);
    row->addSpacing(5);
  }
  ZLabelUI* points = CreateTipLabel(QStringLiteral("控制点"), 0, 20);
  // Held at the width of its text, the caption leaves the spare room to the two stretches, which
  // centre the legend.
  points->setFixedWidth(points->minimumWidth());
  row->AddWidget(points);
  row->addStretch(1);
  // Moves the centre of the legend from the middle of the page to roughly below the editor: on a
  // page 353 wide it falls near (353 - 120) / 2 = 116, and the editor's centre is at 120.
  row->addSpacing(120);
  return row;
}

// The test canvas, the live pressure bar and its scale.
ZHBox* ZPressurePage::TestRow() {
  ZHBox* row = Row(200);
  row->addSpacing(20);
  m_TestCanvas = new ZPressureTestUI;
  m_TestCanvas->setFixedSize(200, 200);
  m_TestCanvas->SetBkColor(SquareBkColor());
  row->AddWidget(m_TestCanvas);
  row->addSpacing(20);
  auto* bar = new ZVProgressBar;
  // The bar has no member pointer; ShowPenPressure and OnCmdMsg find it by this name.
  bar->setObjectName(QLatin1String(kPressureBarName));
  bar->setFixedWidth(5);
  bar->SetBkColor(OpaqueColor(GetColor("ZPressurePage_Progress_BK")));
  bar->SetFillColor(GetColor("ZPressurePage_Progress"));
  bar->inset = Edges{};
  bar->SetMax(kPressureBarMax);
  bar->SetValue(0);
  row->AddWidget(bar);
  row->addSpacing(5);
  QVBoxLayout* scale = Column();
  // This number stands only until UpdatePressureLabel puts in the device's own maximum.
  m_MaxLabel = CreateTipLabel(QStringLiteral("8191"), 50, 20);
  scale->addWidget(m_MaxLabel);
  scale->addStretch(1);
  scale->addWidget(CreateTipLabel(QStringLiteral("0"), 50, 20));
  row->addLayout(scale);
  row->addStretch(1);
  return row;
}

ZHBox* ZPressurePage::SeniorRow() {
  ZHBox* row = Row(32);
  row->addSpacing(20);
  ZButton* senior = CreateButton(QStringLiteral("CButtonUI_SeniorSetting"), QStringLiteral("高级设置"), Colors().Text,
                                 0, 200, 32);
  senior->SetBkColor(SquareBkColor());
  senior->radiusX = senior->radiusY = 7;
  senior->borderWidth = Edges{1, 1, 1, 1};
  senior->borderColor = OpaqueColor(Colors().Btn_BD);
  senior->hotBkColor = senior->selectedHotBkColor = OpaqueColor(Colors().Btn_HotBK);
  senior->hotTextColor = senior->selectedHotTextColor = senior->hotBorderColor = OpaqueColor(Colors().Color_Norvi);
  connect(senior, &ZButton::Clicked, this, &ZPressurePage::OnClicked);
  row->AddWidget(senior);
  row->addStretch(1);
  return row;
}

// One slot serves all the buttons of the page and tells them apart by object name. The third
// preset is matched by its full name ahead of the prefix test, so it shares the path of the reset
// button.
void ZPressurePage::OnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == QLatin1String("CButtonUI_Clear")) {
    m_TestCanvas->Clear();
  } else if (name == QLatin1String("CButtonUI_DefualtCoefficient") ||
             name == QLatin1String("ZPressurePage_ZButtonUI_Pressure3")) {
    ResetCurve();
  } else if (name == QLatin1String("CButtonUI_SeniorSetting")) {
    OpenSeniorSetting();
  } else if (name.startsWith(QLatin1String("ZPressurePage_ZButtonUI_Pressure"))) {
    // A last character that is not a digit converts to 0, which FindPressurePreset turns down.
    const int n = name.right(1).toInt();
    if (FindPressurePreset(n)) ApplyPreset(n);
  }
}

void ZPressurePage::tabletEvent(QTabletEvent* e) {
  // The canvas is given screen coordinates, not positions within this page.
  const QPoint global = e->globalPosF().toPoint();
  switch (e->type()) {
    case QEvent::TabletMove:
      ShowPenPressure(static_cast<float>(e->pressure()), global);
      m_TestCanvas->LineTo(global.x(), global.y());
      break;
    case QEvent::TabletPress:
      ShowPenPressure(static_cast<float>(e->pressure()), global);
      m_TestCanvas->SetPenDown(global.x(), global.y(), true);
      break;
    case QEvent::TabletRelease:
      // The release passes a plain zero instead of the event's pressure, so the bar is sure to
      // empty when the pen lifts.
      ShowPenPressure(0.0f, global);
      m_TestCanvas->SetPenDown(global.x(), global.y(), false);
      break;
    default:
      break;
  }
  // Qt then also delivers the mouse events it makes from the tablet event.
  e->ignore();
}

// Takes the pressure as a fraction from 0 to 1 and scales it twice, to the device's range for the
// canvas and to the bar's own range. Half pressure on a device with a maximum of 8191 reaches the
// canvas as 4095.
void ZPressurePage::ShowPenPressure(float pressure, QPoint global) {
  DeviceInfo dev;
  GetCurrentDeviceInfo(dev);
  auto* bar = findChild<ZVProgressBar*>(QLatin1String(kPressureBarName));
  if (!bar) return;
  // A NaN has to be caught before the clamp, which cannot bring it into range; converting it to an
  // integer further down would be undefined.
  const double p = std::isfinite(pressure) ? std::clamp(static_cast<double>(pressure), 0.0, 1.0) : 0.0;
  const QPoint local = m_TestCanvas->mapFromGlobal(global);
  // Stays 0 while the pen is off the canvas: the bar then empties, but the canvas keeps the
  // pressure it was last given.
  unsigned value = 0;
  if (m_TestCanvas->rect().contains(local)) {
    m_TestCanvas->SetPressure(static_cast<int32_t>(std::trunc(std::max(dev.maxP, 0) * p)));
    value = static_cast<unsigned>(std::trunc(kPressureBarMax * p));
  }
  bar->SetValue(value);
}

void ZPressurePage::UpdatePressureLabel(const PenCfg& loaded) {
  DeviceInfo dev;
  GetCurrentDeviceInfo(dev);
  const QString text =
      PressureLabelText(static_cast<uint32_t>(std::max(dev.maxP, 0)), dev.modelCode, IsVersionSecondFieldSet());
  m_MaxLabel->SetText(text);
  m_MaxLabel->setToolTip(text);
  // Works on a copy, because a broken curve is reset in storage and loaded again. The editor below
  // thus shows the repaired points, and the caller's configuration is left alone.
  PenCfg cfg = loaded;
  if (IsBrokenCurve(cfg)) {
    ResetPressureCurve();
    LoadPenCfg(cfg);
  }
  m_CurveControl->SetControlPoints(cfg.Ctr0X, cfg.Ctr0Y, cfg.Ctr1X, cfg.Ctr1Y, cfg.Ctr2X, cfg.Ctr2Y);
  // Comes last, so that the sample stroke is drawn after a broken curve has been replaced.
  m_TestCanvas->DrawSampleStroke();
}

// A number without a table entry, such as 3, falls back to the default curve.
void ZPressurePage::ApplyPreset(int n) {
  const PressurePreset* preset = FindPressurePreset(n);
  if (!preset) {
    ResetCurve();
    return;
  }
  // The points go out in preset units together with the size of their square, and are not scaled
  // here.
  SetPressureCurve(kPresetSpace, kPresetSpace, preset->x0, preset->y0, preset->x1, preset->y1, preset->x2, preset->y2);
  PenCfg cfg;
  // Reading the configuration back makes the editor show what is stored now, in the device's
  // pressure units, and not the preset's numbers.
  LoadPenCfg(cfg);
  UpdatePressureLabel(cfg);
  update();
}

void ZPressurePage::ResetCurve() {
  ResetPressureCurve();
  PenCfg cfg;
  LoadPenCfg(cfg);
  UpdatePressureLabel(cfg);
  update();
}

void ZPressurePage::OpenSeniorSetting() { ZSeniorSettingPage::GetInstance(m_Log, m_Owner)->ShowPage(); }

// Works on the device the uuid names, which need not be the current one, and so uses the calls
// that take a model and pen id.
void ZPressurePage::RepairDeviceCurve(const QString& uuid) {
  DeviceInfo dev;
  GetDeviceInfo(uuid, dev);
  PenCfg cfg;
  if (!LoadPenCfgOf(dev.modelCode, dev.penId, QString(), cfg)) return;
  if (dev.HasPen() && IsBrokenCurve(cfg)) {
    SetRepairCurve(dev.maxP, cfg);
    // The save comes before the reload command, so the repaired curve is in place when the command
    // goes out. The command is posted even if nothing needed repair, but not if the configuration
    // failed to load.
    SavePenCfgOf(dev.modelCode, dev.penId, QString(), cfg);
  }
  PostDriverCmd(kDriverCmdReload, uuid);
}

void ZPressurePage::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::ConfigIndexChanged) ||
      name == QLatin1String(msg::DevConfigChanged) || name == QLatin1String(msg::ReLoadPen)) {
    PenCfg cfg;
    // The page is left as it is when the device has no pen or its configuration cannot be loaded.
    if (CurrentDevice().HasPen() && LoadPenCfg(cfg)) UpdatePressureLabel(cfg);
  } else if (name == QLatin1String(msg::DevDisConnected)) {
    // No release event may follow once the device is gone, so the pressure, the bar and the stroke
    // in progress are ended here.
    m_TestCanvas->SetPressure(0);
    if (auto* bar = findChild<ZVProgressBar*>(QLatin1String(kPressureBarName))) bar->SetValue(0);
    m_TestCanvas->StopDrawing();
  } else if (name == QLatin1String(msg::CheckDevCfg)) {
    RepairDeviceCurve(QString::fromStdString(foundation::json::GetString(param.jsParam, "UUID")));
  } else if (name == QLatin1String(msg::PressureControlPointChanged)) {
    // The pen button page stores the curve on the same message; the bus's
    // order between the two pages is not fixed, so redraw once both ran.
    QTimer::singleShot(0, m_TestCanvas, &ZPressureTestUI::DrawSampleStroke);
  }
}

}  // namespace penpanel
