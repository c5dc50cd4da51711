/*
 * Lays a dimming overlay over one screen, leaves a framed area around the cursor clear, and sends
 * that area to the driver as the device's mapping. ToggleShow drives it: AdjustMouseArea picks the
 * screen, sizes the blocks and sends the mapping, and the window is shown when that succeeds.
 * Hiding, whether by toggle, disconnect or a vanished device, ends in hideEvent, which sends an
 * empty mapping and enables the owner again. m_Uuid ties both messages to the same device, so it
 * must not change while the overlay is visible.
 */
#include "penpanel/pages/penwnd/precise_mode_wnd.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/display_info.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/screen_map.h"
#include "penpanel/pages/penwnd/penwnd_logic.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/single_windows.h"
#include "protocol/driver_link.h"

#include <QCursor>
#include <QDebug>
#include <QHideEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace penpanel {

namespace {

const QColor kBlock(0, 0, 0, 150);

// A width or height of 0 sets no fixed size, which leaves that dimension to the layout.
ZControlUI* CreateColorBlock(int width, int height, const QColor& color) {
  auto* block = new ZControlUI();
  if (width != 0) block->setFixedWidth(width);
  if (height != 0) block->setFixedHeight(height);
  block->bkColor = color;
  return block;
}

}  // namespace

ZPreciseModeWnd::ZPreciseModeWnd(QWidget& owner) : m_Owner(&owner) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  setObjectName(QStringLiteral("ZPreciseModeWnd"));
  // Every press and stroke goes through to the windows below.
  SetUpPopup(this, PopupKind::kClickThroughOverlay);
  SetWidgetBkColor(this, Qt::transparent);
  InitUI();
}

ZPreciseModeWnd::~ZPreciseModeWnd() {
  // Closing the application while precise mode is on returns the device to its mapping.
  if (isVisible()) SendDriverCmdParamEx(protocol::kCmdSetAppScreenMap, Json::Value(), m_Uuid);
  ICmdMsgHandler::Unregister(this);
}

ZPreciseModeWnd* ZPreciseModeWnd::GetInstance(QWidget& owner) {
  return TheSingleWindows().Get<ZPreciseModeWnd>([&owner] { return new ZPreciseModeWnd(owner); });
}

ZPreciseModeWnd* ZPreciseModeWnd::Existing() { return TheSingleWindows().Find<ZPreciseModeWnd>(); }

// Stacks a top block, a middle row of left block, frame and right block, and a bottom block. The
// fixed sizes are starting values that AdjustMouseArea replaces; the right and bottom blocks have
// none and take what is left. The label floats outside this arrangement.
void ZPreciseModeWnd::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* main = new ZVBoxUI();
  main->bkColor = QColor(10, 10, 10, 0);
  layout->addWidget(main);
  m_Top = CreateColorBlock(0, 200, kBlock);
  m_Top->setObjectName(QStringLiteral("ZPreciseModeWnd_Top"));
  main->Add(m_Top);
  m_Middle = new ZHBoxUI();
  m_Middle->setObjectName(QStringLiteral("ZPreciseModeWnd_Middle"));
  m_Middle->setFixedHeight(500);
  m_Left = CreateColorBlock(200, 0, kBlock);
  m_Left->setObjectName(QStringLiteral("ZPreciseModeWnd_Left"));
  m_Middle->Add(m_Left);
  m_Frame = CreateColorBlock(500, 0, QColor(0, 0, 0, 0));
  m_Frame->setObjectName(QStringLiteral("ZPreciseModeWnd_Frame"));
  m_Frame->borderWidth = Edges{1, 1, 1, 1};
  m_Frame->borderColor = QColor(255, 255, 255, 255);
  m_Middle->Add(m_Frame);
  m_Middle->Add(CreateColorBlock(0, 0, kBlock));
  main->Add(m_Middle);
  main->Add(CreateColorBlock(0, 0, kBlock));
  m_Label = CreateLabel(QStringLiteral("ZPreciseModeWnd_Label"), QStringLiteral("精确模式"), 0xFFFFFFFF, 8, 300, 30);
  m_Label->textOption = QTextOption(Qt::AlignLeft | Qt::AlignVCenter);
  m_Label->SetFloat(true, false, false);
  main->Add(m_Label);
}

void ZPreciseModeWnd::ToggleShow(int level, const QString& uuid) {
  // While shown, the device that switched it on keeps it: its reset goes to it.
  if (isVisible()) {
    hide();
    return;
  }
  m_Level = ClampPreciseLevel(level);
  // Set before AdjustMouseArea, which addresses its message to this device.
  m_Uuid = uuid;
  // On failure nothing has been sent or shown, and the owner stays enabled.
  if (!AdjustMouseArea()) return;
  show();
  raise();
  if (m_Owner) m_Owner->setEnabled(false);
}

// Returns false, before any resize or message, when no screen is found or the cursor is not on the
// chosen one.
bool ZPreciseModeWnd::AdjustMouseArea() {
  ScreenMapCfg map;
  LoadScreenMapCfg(map);
  const QPoint cursor = QCursor::pos();
  QScreen* screen = nullptr;
  // With the whole desktop mapped, the screen under the cursor is used; otherwise the mapped
  // screen is, wherever the cursor may be.
  if (map.ScreenNum == kScreenNumDesktop) {
    for (QScreen* s : GetScreensInDisplayOrder()) {
      if (s && s->geometry().contains(cursor)) {
        screen = s;
        break;
      }
    }
  } else {
    screen = GetMappedQScreen();
  }
  const QRect rect = screen ? screen->geometry() : QRect();
  const QString screenName = screen ? screen->name() : QString();
  qDebug().noquote() << QStringLiteral("ZPreciseModeWnd::AdjustMouseArea()--ScreenName=") + screenName;
  // A missing screen leaves an empty rectangle, which contains no point, so this one test covers
  // both failures.
  if (!rect.contains(cursor)) return false;

  setFixedSize(rect.size());
  move(rect.topLeft());
  const PreciseArea area = ComputePreciseArea(m_Level, rect, cursor);
  m_Middle->setFixedHeight(area.height);
  m_Frame->setFixedWidth(area.width);
  // A cursor on the screen's top or left edge gives an offset of 0. The blocks keep at least one
  // pixel, while the fractions sent below still use the exact offset.
  m_Top->setFixedHeight(std::max(area.top, 1));
  m_Left->setFixedWidth(std::max(area.left, 1));
  // Puts the label's lower edge on the frame's top edge, aligned with its left side.
  m_Label->SetFloatPos(area.left, area.top - m_Label->minimumHeight());
  // Climbs from the top block to the nearest enclosing box and lays it out again with the new
  // sizes. The search ends at this window.
  for (QWidget* w = m_Top->parentWidget(); w && w != this; w = w->parentWidget()) {
    if (auto* box = qobject_cast<ZBoxUI*>(w)) {
      box->UpdateLayout();
      break;
    }
  }

  NamedScreenArea named;
  named.Left = area.fLeft;
  named.Right = area.fRight;
  named.Top = area.fTop;
  named.Bottom = area.fBottom;
  named.ScreenName = screenName;
  // Sent before ToggleShow calls show(), so the mapping is requested ahead of the overlay
  // appearing.
  SendDriverCmdParamEx(protocol::kCmdSetAppScreenMap, WriteScreenArea(named), m_Uuid);
  return true;
}

void ZPreciseModeWnd::hideEvent(QHideEvent* e) {
  // A hide of the visible window returns the device to its normal mapping.
  if (!e->spontaneous()) {
    SendDriverCmdParamEx(protocol::kCmdSetAppScreenMap, Json::Value(), m_Uuid);
    if (m_Owner) m_Owner->setEnabled(true);
  }
  QWidget::hideEvent(e);
}

void ZPreciseModeWnd::OnCmdMsg(QString name, const CmdMsgParam&) {
  // While hidden there is no mapping to take back, so device changes are ignored.
  if (!isVisible()) return;
  if (name == QLatin1String(msg::DevDisConnected)) {
    hide();
  } else if (name == QLatin1String(msg::UpDateDevList)) {
    DeviceInfo info;
    // The lookup serves as an existence test: a changed device list ends precise mode if this
    // overlay's device is no longer found, and the details in `info` go unused.
    if (!GetDeviceInfo(m_Uuid, info)) hide();
  }
}

}  // namespace penpanel
