/*
 * Runs a nine-point calibration over the mapped screen: it shows one red target after another,
 * collects the raw position of each tap and hands the nine to StoreCalibration. StartCalibrate
 * starts the driver's calibration mode, sizes the window and posts a relayout message; once that
 * arrives in OnCmdMsg, the targets are placed and taps are accepted. m_NextIndex ties the parts
 * together, being both the slot for the next tap and the target painted red. The dialog is hidden
 * between runs, so StartCalibrate clears what the last one left.
 */
#include "penpanel/pages/mapping/screen_calibrate_dlg.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/app_log.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/mapping/mapping_math.h"
#include "penpanel/widgets/container_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/qt_boxes.h"
#include "penpanel/widgets/single_windows.h"

#include <QPainter>

namespace penpanel {
namespace {

// Posted by this dialog only, so the targets follow the new window size.
constexpr int kPointCount = 9;
constexpr int kDotHalf = 5;
constexpr int kArmGap = 10;
constexpr QRgb kBackground = 0xFFF8F8F8;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kButtonBorder = 0xFFAAAAAA;
constexpr int kFontIndex = 4;

constexpr char kCloseName[] = "ZScreenCalibrateDlg_ButtonUI_Close";
constexpr char kDefaultName[] = "ZScreenCalibrateDlg_CButtonUI_DefaultCalibrate";
constexpr char kRestartName[] = "ZScreenCalibrateDlg_ButtonUI_Restart";
constexpr char kHintText[] = "校准：请点击十字中心的红点";
constexpr char kFailedText[] = "校准失败：点击的位置无法计算校准，请重新点击";

ZButton* MakeButton(const char* name, const char* text) {
  ZButton* b = CreateButton(QLatin1String(name), QString::fromUtf8(text), kBlack, kFontIndex, 250, 30);
  b->borderWidth = {1, 1, 1, 1};
  b->borderColor = b->hotBorderColor = QColor::fromRgba(kButtonBorder);
  return b;
}

}  // namespace

ZScreenCalibrateDlg* ZScreenCalibrateDlg::GetInstance(ZLogFile& log) {
  // The lambda runs only when no instance exists, so a later caller's log is not taken up. The
  // dialog keeps a reference, so the first log must outlive it.
  return TheSingleWindows().Get<ZScreenCalibrateDlg>([&log] { return new ZScreenCalibrateDlg(log); });
}

ZScreenCalibrateDlg* ZScreenCalibrateDlg::Existing() { return TheSingleWindows().Find<ZScreenCalibrateDlg>(); }

void ZScreenCalibrateDlg::DeleteInstance() { TheSingleWindows().Delete<ZScreenCalibrateDlg>(); }

ZScreenCalibrateDlg::ZScreenCalibrateDlg(ZLogFile& log) : QDialog(nullptr), m_Log(log) {
  ResetPoints();
  m_Targets.assign(kPointCount, QPoint());
  SetUpPopup(this, PopupKind::kTopDialog);
  setObjectName(QStringLiteral("ZScreenCalibrateDlg"));
  SetWidgetBkColor(this, QColor::fromRgba(kBackground));
  BuildControls();
  Register(this, &CallHandlerOnCmdMsg);
  hide();
}

ZScreenCalibrateDlg::~ZScreenCalibrateDlg() {
  Unregister(this);
}

void ZScreenCalibrateDlg::BuildControls() {
  auto* layout = new ZVBox();
  setLayout(layout);
  m_Canvas = new ZCanvasUI();
  m_Canvas->setObjectName(QStringLiteral("ZScreenCalibrateDlg_Canvas"));
  m_Canvas->SetBkColor(QColor::fromRgba(kBackground));
  m_Canvas->SetPaintCallback([this](ZCanvasUI*, QPainter* p, const QRect&, void*) { PaintTargets(p); }, nullptr);
  layout->AddWidget(m_Canvas);

  m_Hint = CreateLabel(QString(), QString::fromUtf8(kHintText), kBlack, kFontIndex, 630, 45);
  m_Hint->setParent(m_Canvas);
  m_Close = MakeButton(kCloseName, "取消校准");
  m_Default = MakeButton(kDefaultName, "恢复出厂设置");
  m_Restart = MakeButton(kRestartName, "重新校准");
  for (ZButton* b : {m_Close, m_Default, m_Restart}) {
    b->setParent(m_Canvas);
    connect(b, &ZButton::Clicked, this, &ZScreenCalibrateDlg::OnClicked);
  }
}

// The index alone decides which points count: resize leaves old coordinates in a vector that
// already has nine entries, and new taps overwrite them in order before StoreCalibration reads
// them.
void ZScreenCalibrateDlg::ResetPoints() {
  m_Points.resize(kPointCount);
  m_NextIndex = 0;
}

void ZScreenCalibrateDlg::StartCalibrate(int, int left, int top, int right, int bottom, const QString& uuid) {
  m_Uuid = uuid;
  ResetPoints();
  // Targets of an earlier run may still be in m_Targets; taps are ignored until they are laid out
  // for the new size.
  m_LaidOut = false;
  m_Hint->SetText(QString::fromUtf8(kHintText));
  SendCalibrateBegin();
  // A right or bottom one past the screen would spill onto the neighbour.
  std::vector<DisplayInfo> displays;
  GetDisplayList(displays);
  const MapRect r = CalibrationRect({left, top, right, bottom}, displays);
  m_Left = r.left, m_Top = r.top, m_Right = r.right, m_Bottom = r.bottom;
  // Right and bottom lie on the last pixel, hence the + 1: left 1920 and right 3839 give a width
  // of 1920. The lower bound of 1 keeps an inverted rectangle from giving a zero or negative size.
  setFixedSize(std::max(1, m_Right - m_Left + 1), std::max(1, m_Bottom - m_Top + 1));
  move(m_Left, m_Top);
  showNormal();
  m_Restart->hide();
  PostCmdMsg(QLatin1String(msg::RELAYOUT_UI), CmdMsgParam{});
}

void ZScreenCalibrateDlg::RelayoutTargets() {
  ScreenMapCfg m;
  LoadScreenMapCfg(m);
  m_Targets = CalibrationTargets(width(), height(), m.RotateAngle);
  const int w = width();
  // Targets run row by row, so indices 1, 4 and 7 are the middle column from top to bottom; the
  // hint goes below the first of them.
  m_Hint->move((w - m_Hint->width()) / 2, m_Targets[1].y() + 80);
  const int yM = m_Targets[4].y(), yB = m_Targets[7].y();
  const int hC = m_Close->GetMinHeight(), hD = m_Default->GetMinHeight(), hR = m_Restart->GetMinHeight();
  // Centres the button stack between the middle and bottom targets. With yM 540, yB 1000 and
  // buttons 30 high, 460 - 90 - 30 leaves 340, so g is 710 and the buttons start at 710, 750 and
  // 790.
  const int g = yM + (yB - yM - hR - hC - hD - 30) / 2;
  m_Close->move((w - m_Close->GetMinWidth()) / 2, g);
  m_Default->move((w - m_Default->GetMinWidth()) / 2, g + hC + 10);
  m_Restart->move((w - m_Restart->GetMinWidth()) / 2, g + hC + 10 + hD + 10);
  m_Canvas->update();
}

void ZScreenCalibrateDlg::PaintTargets(QPainter* p) {
  p->fillRect(m_Canvas->rect(), QColor::fromRgba(kBackground));
  const int arm = m_Canvas->width() / 48;
  QPen pen(QColor::fromRgba(kBlack), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
  p->setPen(pen);
  // Targets after the current one stay hidden: with m_NextIndex 2, targets 0 and 1 are black, 2 is
  // red and the rest are not drawn.
  for (int i = 0; i < static_cast<int>(m_Targets.size()) && i <= m_NextIndex; ++i) {
    const int x = m_Targets[i].x(), y = m_Targets[i].y();
    p->setBrush(i == m_NextIndex ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
    // A QRect built from two points includes both, so the dot's box is 11 x 11 pixels around the
    // target.
    p->drawEllipse(QRect(QPoint(x - kDotHalf, y - kDotHalf), QPoint(x + kDotHalf, y + kDotHalf)));
    p->drawLine(x - kArmGap, y, x - arm, y);
    p->drawLine(x + kArmGap, y, x + arm, y);
    p->drawLine(x, y - kArmGap, x, y - arm);
    p->drawLine(x, y + kArmGap, x, y + arm);
  }
}

void ZScreenCalibrateDlg::AddCalibrationPoint(int32_t x, int32_t y) {
  if (m_NextIndex >= kPointCount) return;
  m_Restart->show();
  m_Points[m_NextIndex] = {x, y};
  ++m_NextIndex;
  if (m_NextIndex < kPointCount) {
    m_Canvas->update();
    return;
  }
  if (StoreCalibration(std::vector<CalibrationPoint>(m_Points))) {
    HideDlg();
    return;
  }
  // Repeated or collinear taps give no sound correction: the old one stays,
  // and the user starts over on the first target.
  m_Log.WriteLogA("ZScreenCalibrateDlg: the nine points give no calibration");
  ResetPoints();
  m_Hint->SetText(QString::fromUtf8(kFailedText));
  m_Restart->hide();
  m_Canvas->update();
}

void ZScreenCalibrateDlg::OnClicked(ZButton* button) {
  const QString name = button ? button->objectName() : QString();
  if (name == QLatin1String(kCloseName)) {
    SendCalibrateEnd();
    hide();
  } else if (name == QLatin1String(kRestartName)) {
    ResetPoints();
    m_Hint->SetText(QString::fromUtf8(kHintText));
    m_Canvas->update();
    m_Restart->hide();
  } else if (name == QLatin1String(kDefaultName)) {
    ResetCalibration();
    hide();
  }
}

void ZScreenCalibrateDlg::HideDlg() {
  SendCalibrateEnd();
  hide();
  m_Log.WriteLogA("ZScreenCalibrateDlg::HideDlg()");
}

void ZScreenCalibrateDlg::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::CORE_MONITOR_CHANGED) || name == QLatin1String(msg::DisplaySettingsChanged) ||
      name == QLatin1String(msg::DevDisConnected)) {
    // The covered rectangle may no longer fit the screen, or the device is gone, so the run ends.
    // The visibility test keeps a hidden dialog from sending another calibrate end.
    if (isVisible()) HideDlg();
  } else if (name == QLatin1String(msg::MsgType_Exit)) {
    close();
  } else if (name == QLatin1String(msg::RELAYOUT_UI)) {
    RelayoutTargets();
    m_LaidOut = true;
  } else if (name == QLatin1String(msg::CalibrateData)) {
    // The low 32 bits are read as a signed number, so 0xFFFFFFFF becomes -1. A tap that arrives
    // while the dialog is hidden or before the relayout belongs to no target shown and is dropped.
    if (isVisible() && m_LaidOut)
      AddCalibrationPoint(static_cast<int32_t>(param.nArg1 & 0xFFFFFFFF), static_cast<int32_t>(param.nArg2 & 0xFFFFFFFF));
  } else if (name == QLatin1String(msg::UpDateDevList)) {
    DeviceInfo info;
    if (isVisible() && !GetDeviceInfo(m_Uuid, info)) HideDlg();
  }
}

}  // namespace penpanel
