#include "penpanel/pages/keywindows/mux_func_index_wnd.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/language.h"
#include "penpanel/driverlink/app_sections.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/keywindows/dial_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/single_windows.h"
#include "protocol/driver_link.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace penpanel {
namespace fj = foundation::json;
namespace {

constexpr QRgb kSectorText = 0xffd9d9d9;
constexpr QRgb kSectorFill = 0xff141414;
constexpr QRgb kRingOutline = 0xff303030;
constexpr int kLabelPos = 95;
constexpr int kLabelFont = 0;

// The screen rectangle (inclusive) the indicator centres on: the first
// display holding the cursor, else the owner's screen, else the primary.
QRect ScreenUnderCursor(const QWidget* owner) {
  const QPoint cursor = QCursor::pos();
  std::vector<DisplayInfo> displays;
  GetDisplayList(displays);
  for (const DisplayInfo& d : displays) {
    const QRect geometry(d.x, d.y, d.width, d.height);
    if (geometry.contains(cursor)) return geometry;
  }
  QScreen* screen = nullptr;
  if (owner) screen = owner->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, kMuxWndSize, kMuxWndSize);
}

sMuxKeyCfg ReadDial(const QString& devKey, const QString& driverApp, int dialIndex, TabFuncCfg& cfg, QString& app) {
  app = FindAppPathOf(devKey, driverApp);
  LoadTabFuncCfgOf(devKey, app, cfg);
  sMuxKeyCfg dial;
  cfg.GetDialCfg(MKeyName(dialIndex), dial);
  return dial;
}

}  // namespace

ZMuxFuncIndexWnd* ZMuxFuncIndexWnd::Existing() { return TheSingleWindows().Find<ZMuxFuncIndexWnd>(); }

ZMuxFuncIndexWnd* ZMuxFuncIndexWnd::GetInstance(QWidget& owner) {
  return TheSingleWindows().Get<ZMuxFuncIndexWnd>([&owner] { return new ZMuxFuncIndexWnd(owner); });
}

ZMuxFuncIndexWnd::ZMuxFuncIndexWnd(QWidget& owner) : QWidget(nullptr), m_Owner(&owner) {
  setObjectName(QStringLiteral("ZMuxFuncIndexWnd"));
  // A tool window: no taskbar entry, and the window manager keeps it above without focusing it.
  SetUpPopup(this, PopupKind::kOverlay);
  SetWidgetBkColor(this, Qt::transparent);
  InitUI();
  setFixedSize(kMuxWndSize, kMuxWndSize);
  connect(&m_Timer, &QTimer::timeout, this, &ZMuxFuncIndexWnd::OnTimeOut);
}

ZMuxFuncIndexWnd::~ZMuxFuncIndexWnd() {
  if (isVisible()) HideIndicator();
}

void ZMuxFuncIndexWnd::InitUI() {
  m_Label = CreateLabel(QString(), QString(), kSectorText, kLabelFont, kMuxLabelSize, kMuxLabelSize);
  m_Label->setObjectName(QStringLiteral("ZMuxFuncIndexWnd_Label"));
  m_Label->SetBkColor(QColor::fromRgba(kSectorFill));
  m_Label->setParent(this);
  m_Label->move(kLabelPos, kLabelPos);

  m_Ring = new ZDialUI(kMuxRingThickness);
  m_Ring->setObjectName(QStringLiteral("ZMuxFuncIndexWnd_Ring"));
  m_Ring->setParent(this);
  m_Ring->setFixedSize(kMuxWndSize, kMuxWndSize);
  m_Ring->move(0, 0);
  m_Ring->raise();
  ZRingPainter& painter = m_Ring->Painter();
  painter.centerX = kMuxWndSize / 2;
  painter.centerY = kMuxWndSize / 2;
  painter.radius = kMuxWndSize / 2;
  painter.ringColor = QColor::fromRgba(GetColor("ZVKeyBoardWnd_Ring_BK"));
  painter.borderColor = QColor::fromRgba(kRingOutline);
  connect(m_Ring, &ZDialUI::RingArcClicked, this, &ZMuxFuncIndexWnd::OnRingArcClicked);

  const QString emptyText = Translate(KeyFuncText(sKeyFunc(), QString(), false));
  for (int i = 0; i < kMuxSectorCount; ++i) {
    ZRingArc arc(360 - 90 * i, 90, QColor::fromRgba(0xff000000), QStringLiteral("MuxFunc:%1").arg(i));
    arc.tag = QString::number(i);
    arc.text = emptyText;
    arc.textColor = QColor::fromRgba(kSectorText);
    arc.hotBkColor = QColor::fromRgba(kSectorFill);
    arc.selectedBkColor = QColor::fromRgba(kSectorFill);
    arc.bkColor = Qt::transparent;  // the ring shows through a plain sector
    arc.highlight = QColor::fromRgba(GetColor("Color_Norvi"));
    painter.AddArc(arc);
    // The painter keeps a copy that leaves the tag behind.
    painter.GetArc(i)->userValue = i;
    painter.GetArc(i)->tag = arc.tag;
  }
  painter.Rotate(45);
}

void ZMuxFuncIndexWnd::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::MuxKeyDown)) OnMuxKeyDown(param.jsParam);
}

void ZMuxFuncIndexWnd::OnMuxKeyDown(const Json::Value& param) {
  m_DriverAppPath = QString::fromStdString(fj::GetString(param, "appPath"));
  m_DialIndex = fj::GetInt(param, "mkeyNum");
  if (!fj::GetBool(param, "show")) {
    m_Timer.stop();
    HideIndicator();
    return;
  }
  DeviceInfo info;
  m_DevKey = GetDeviceInfo(QString::fromStdString(fj::GetString(param, "UUID")), info) ? info.modelCode : QString();
  TabFuncCfg cfg;
  QString app;
  UpdateArcs(ReadDial(m_DevKey, m_DriverAppPath, m_DialIndex, cfg, app));
  MoveToCursorScreen();
  m_TickCount = 0;
  m_Timer.start(kMuxTickMs);
}

void ZMuxFuncIndexWnd::MoveToCursorScreen() {
  const QRect s = ScreenUnderCursor(m_Owner);
  show();
  move(s.left() + (s.right() - s.left() - (kMuxWndSize - 1)) / 2, s.top() + (s.bottom() - s.top() - (kMuxWndSize - 1)) / 2);
}

void ZMuxFuncIndexWnd::UpdateArcs(const sMuxKeyCfg& dial) {
  ZRingPainter& painter = m_Ring->Painter();
  const int groups = static_cast<int>(dial.groups.size());
  for (int n = 0; n < painter.GetArcCount(); ++n) {
    ZRingArc* arc = painter.GetArc(n);
    if (n >= groups) {
      // A sector without a group is blank and takes no click.
      arc->text.clear();
      arc->selected = false;
      arc->state = 2;
      continue;
    }
    MuxKeyGroup group;
    dial.GetGroup(n, group);
    arc->state = 0;
    arc->text = Translate(group.CurFuncText(true));
    arc->selected = n == dial.CurGroupIndex;
    if (arc->selected) m_Label->SetText(Translate(MuxFuncClassName(group)));
  }
  m_Ring->update();
}

void ZMuxFuncIndexWnd::OnTimeOut() {
  if (++m_TickCount > kMuxHideAfterTicks) {
    m_Timer.stop();
    HideIndicator();
  }
}

void ZMuxFuncIndexWnd::HideIndicator() {
  SendDriverCmdParamEx(protocol::kCmdStopDialGroupSwitch, Json::Value(), QString());
  hide();
}

void ZMuxFuncIndexWnd::OnRingArcClicked(ZDialUI* ring, ZRingArc* arc) {
  if (!ring || !arc || arc->state == 2) return;
  m_TickCount = kMuxTicksAfterClick;
  ring->SelectArc(arc);
  TabFuncCfg cfg;
  QString app;
  sMuxKeyCfg dial = ReadDial(m_DevKey, m_DriverAppPath, m_DialIndex, cfg, app);
  dial.CurGroupIndex = static_cast<int32_t>(arc->userValue);
  cfg.SetDialCfg(MKeyName(m_DialIndex), dial);
  SaveTabFuncCfgOf(m_DevKey, app, cfg);
  PostUIConfigChanged(true);
}

}  // namespace penpanel
