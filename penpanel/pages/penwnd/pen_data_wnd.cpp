/*
 * Shows a pen's live samples as text, a pressure bar and a scrolling curve, while holding repaints
 * to the screen's refresh rate. Messages enter through OnCmdMsg; a sample goes on to ShowSample,
 * which feeds the bar and the curve at once but leaves the text for the frame timer. event() holds
 * back a repaint request that comes within a frame of the last one, and OnFrame posts it again.
 * The curve lives in a pixmap of its own, which CatchUp brings up to the stored samples when a
 * paint gets through.
 */
#include "penpanel/pages/penwnd/pen_data_wnd.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/penwnd/penwnd_logic.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/progress_bar.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/single_windows.h"
#include "protocol/driver_link.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace penpanel {

namespace {

// Serves both as the close button's object name and as the key OnClicked compares, so the two stay
// in step.
constexpr char kClose[] = "ZPrimaryPenDataWnd_ZBUttonUI_Close";
constexpr QRgb kGreen = 0xFF00FF00;
const QColor kCurve(240, 130, 0);
const QColor kGrid(80, 80, 80);

}  // namespace

ZCanvasUIEx::ZCanvasUIEx() : m_Pen(kCurve, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) {
  setObjectName(QStringLiteral("ZPrimaryPenDataWnd_Graph"));
}

ZCanvasUIEx::~ZCanvasUIEx() = default;

// Stores the sample without drawing it. Several samples may arrive before the next paint, and
// m_Added tells CatchUp how many are new.
void ZCanvasUIEx::AddSample(float fraction) {
  // Before the first resize there is no pixmap, and -1 selects the fixed capacity of 310. A pixmap
  // 1000 wide gives (1000 - 50) / 3 = 316.
  const size_t capacity = static_cast<size_t>(GraphCapacity(m_Pixmap ? m_Pixmap->width() : -1));
  while (!m_Samples.empty() && m_Samples.size() >= capacity) m_Samples.pop_front();
  m_Samples.push_back(fraction);
  ++m_Added;
  if (m_Pixmap) update();
}

// Needs m_Pixmap at its new size, since the grid copies that size. The result is kept apart from
// the curve so that Redraw and ScrollCurve can restore background from it.
void ZCanvasUIEx::DrawGrid() {
  m_Grid = QPixmap(m_Pixmap->size());
  // An unset background fills opaque black.
  m_Grid.fill(bkColor.isValid() ? bkColor : QColor(Qt::black));
  QPainter p(&m_Grid);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setFont(*GetFont(4));
  p.setPen(m_Pen);
  const int w = width();
  const int h = height();
  const int y0 = h - 5;
  p.drawLine(45, y0, w, y0);
  p.drawLine(45, y0, 45, 15);
  const std::vector<int> ys = GraphGridYs(h);
  for (int i = 1; i <= static_cast<int>(ys.size()); ++i) {
    const int y = ys[i - 1];
    p.setPen(QPen(i == 5 ? kCurve : kGrid, 1));
    p.drawLine(45, y, w, y);
    DrawTextAt(QString::number(i), &p, 25, y - 10, kCurve);
  }
}

// Segments k (sample k to sample k + 1) for k in [from, to).
void ZCanvasUIEx::DrawSegments(QPainter& p, size_t from, size_t to) {
  const int w = width();
  const int y0 = height() - 5;
  // The plot spans height - 20 pixels: a fraction of 0 lies at height - 5 and a fraction of 1 at y
  // = 15, the top of the vertical axis.
  const int c = height() - 20;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(m_Pen);
  // A segment needs the sample after it, so the k + 1 test lets callers pass the sample count as
  // `to` without reading past the end.
  for (size_t k = from; k < to && k + 1 < m_Samples.size(); ++k) {
    // Sample k sits at x = 45 + 3k, so segment k ends at 48 + 3k. Segment 0 runs from the axis at
    // 45 to 48.
    const int x = 48 + 3 * static_cast<int>(k);
    if (x >= w) break;
    p.drawLine(x - 3, y0 - static_cast<int>(c * m_Samples[k]), x, y0 - static_cast<int>(c * m_Samples[k + 1]));
  }
}

void ZCanvasUIEx::Redraw() {
  *m_Pixmap = m_Grid.copy();
  QPainter p(m_Pixmap.get());
  DrawSegments(p, 0, m_Samples.size());
}

// Moves the kept curve `dropped` samples to the left: the grid comes back where
// no kept segment lies, and the first segments are drawn again over the axis.
void ZCanvasUIEx::ScrollCurve(int dropped) {
  constexpr int kLeft = 48;  // the first segment's end; left of it the axis and the numbers
  constexpr int kHalo = 3;   // a segment's round cap and antialiasing beyond its end
  const int w = m_Pixmap->width();
  const int h = m_Pixmap->height();
  // Samples are 3 pixels apart, so 4 dropped samples move the picture 12 pixels. The horizontal
  // grid lines look the same after the shift; the axis and its numbers do not, which is why the
  // left strip is restored below.
  m_Pixmap->scroll(-3 * dropped, 0, m_Pixmap->rect());
  // The caller guarantees dropped < m_DrawnCount, so at least one sample is kept and the
  // subtraction cannot wrap.
  const size_t kept = m_DrawnCount - static_cast<size_t>(dropped);
  // The last kept segment has index kept - 2. With 316 drawn and 4 dropped, kept is 312, segment
  // 310 ends at x = 978, and the grid is restored from 981 on. A single kept sample has no
  // segment, so everything right of the strip is restored.
  const int keptEnd = std::min(w, kept >= 2 ? 48 + 3 * static_cast<int>(kept - 2) + kHalo : kLeft);
  QPainter p(m_Pixmap.get());
  p.drawPixmap(QPoint(keptEnd, 0), m_Grid, QRect(keptEnd, 0, w - keptEnd, h));
  p.drawPixmap(QPoint(0, 0), m_Grid, QRect(0, 0, kLeft, h));
  // The clip confines the redraw to the restored strip, so the scrolled part is not painted twice.
  // Segment 1 starts at x = 48 and its round cap reaches into the strip, hence two segments.
  p.setClipRect(QRect(0, 0, kLeft, h));
  DrawSegments(p, 0, 2);
}

// Brings the pixmap up to the samples: the new segments only, where it can.
void ZCanvasUIEx::CatchUp() {
  if (!m_Pixmap) return;
  const size_t count = m_Samples.size();
  // Samples that were on the pixmap but have since left the deque. With 316 drawn, 4 added and 316
  // stored, 4 were dropped.
  const size_t dropped = m_DrawnCount + m_Added > count ? m_DrawnCount + m_Added - count : 0;
  // An incremental update needs at least one drawn sample that is still stored, to join the new
  // ones to. The test also covers an empty pixmap, where 0 >= 0 leads to Redraw and keeps
  // `m_DrawnCount - dropped - 1` below from wrapping.
  if (m_FullRedraw || dropped >= m_DrawnCount || m_Added >= count) {
    Redraw();
  } else if (m_Added > 0) {
    if (dropped > 0) ScrollCurve(static_cast<int>(dropped));
    // Continuing the example of 316 drawn and 4 dropped, the range is 311 to 315, which is the
    // four segments ending at the four new samples.
    QPainter p(m_Pixmap.get());
    // The first new sample joins the last drawn one.
    DrawSegments(p, m_DrawnCount - dropped - 1, count - 1);
  }
  m_FullRedraw = false;
  m_DrawnCount = count;
  m_Added = 0;
}

void ZCanvasUIEx::resizeEvent(QResizeEvent* e) {
  ZCanvasUI::resizeEvent(e);
  // A repeated resize to the same size keeps the pixmap and its curve. An empty size is skipped
  // too, leaving the previous pixmap in place.
  if (m_Pixmap && m_Pixmap->size() == size()) return;
  if (width() <= 0 || height() <= 0) return;
  m_Pixmap = std::make_unique<QPixmap>(size());
  DrawGrid();
  // The curve's scale depends on the height, so nothing from the old pixmap can be reused. The new
  // one is uninitialised until Redraw copies the grid over it.
  m_FullRedraw = true;
  CatchUp();
}

void ZCanvasUIEx::paintEvent(QPaintEvent* e) {
  ZCanvasUI::paintEvent(e);
  if (!m_Pixmap) return;
  // Catching up here rather than in AddSample makes one paint cover all samples since the last.
  CatchUp();
  QPainter p(this);
  p.drawPixmap(0, 0, *m_Pixmap);
}

ZPrimaryPenDataWnd::ZPrimaryPenDataWnd(ZLogFile& log) : m_Log(log) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  setObjectName(QStringLiteral("ZPrimaryPenDataWnd"));
  setWindowTitle(QStringLiteral("Pen data"));
  SetUpPopup(this, PopupKind::kFloatingWindow);
  SetWidgetBkColor(this, Qt::transparent);
  setWindowOpacity(0.8);
  // The fixed size also sets minimumSize(), which ShowWnd reads back as the window's size.
  setFixedSize(ReadPenDataWndSize(GetAppDirPath() + QStringLiteral("/WintabMapMode.ini")));
  m_FrameTimer.setSingleShot(true);
  m_FrameTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_FrameTimer, &QTimer::timeout, this, &ZPrimaryPenDataWnd::OnFrame);
  // Started before any repaint request can arrive, since event() and ScheduleFrame read its
  // elapsed time.
  m_SinceRepaint.start();
  InitUI();
}

ZPrimaryPenDataWnd::~ZPrimaryPenDataWnd() { ICmdMsgHandler::Unregister(this); }

// The window keeps `log` by reference, so the log must outlive it.
ZPrimaryPenDataWnd* ZPrimaryPenDataWnd::GetInstance(ZLogFile& log) {
  return TheSingleWindows().Get<ZPrimaryPenDataWnd>([&log] { return new ZPrimaryPenDataWnd(log); });
}

ZPrimaryPenDataWnd* ZPrimaryPenDataWnd::Existing() { return TheSingleWindows().Find<ZPrimaryPenDataWnd>(); }

void ZPrimaryPenDataWnd::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_Main = new ZVBoxUI();
  m_Main->bkColor = OpaqueColor(0xFF0B0B0D);
  layout->addWidget(m_Main);

  m_Title = new ZHBoxUI();
  m_Title->setObjectName(QStringLiteral("ZPrimaryPenDataWnd_Title"));
  m_Title->setFixedHeight(28);
  m_Title->textColor = OpaqueColor(kGreen);
  m_Title->fontIndex = 0;
  m_Title->textOption = QTextOption(Qt::AlignLeft | Qt::AlignVCenter);
  m_Title->textPadding = Edges{10, 0, 0, 0};
  m_Title->elide = true;
  m_Title->AddStretch();
  ZButton* close = CreateButton(QLatin1String(kClose), QString(), 0xFF000000, 2, 40, 28);
  close->SetNormalImageAttr(GetSkinImage(QStringLiteral("close_normal.png")), QString());
  close->SetHotImageAttr(GetSkinImage(QStringLiteral("close_hot.png")), QString());
  connect(close, &ZButton::Clicked, this, &ZPrimaryPenDataWnd::OnClicked);
  m_Title->Add(close);
  m_Main->Add(m_Title);

  auto* row = new ZHBoxUI();
  row->setFixedHeight(300);
  m_Data = CreateLabel(QStringLiteral("ZPrimaryPenDataWnd_Data"), QString(), kGreen, 20, 0, 300);
  m_Data->textOption = QTextOption(Qt::AlignLeft | Qt::AlignTop);
  m_Data->textPadding = Edges{10, 0, 5, 0};
  row->Add(m_Data);
  m_Bar = new ZVProgressBar();
  m_Bar->setObjectName(QStringLiteral("ZPrimaryPenDataWnd_Bar"));
  m_Bar->setFixedWidth(30);
  // Must equal the maximum that ShowSample passes to PressureBarValue.
  m_Bar->SetMax(300);
  m_Bar->bkColor = OpaqueColor(0xFFAAAAAA);
  m_Bar->SetFillColor(kGreen);
  m_Bar->margin.bottom = 40;
  row->Add(m_Bar);
  row->AddSpace(5);
  m_Main->Add(row);
  m_Main->AddLine(0xFF222222, 0, 0, 1);
  m_Graph = new ZCanvasUIEx();
  m_Main->Add(m_Graph);
}

void ZPrimaryPenDataWnd::ShowWnd() {
  const QSize size = minimumSize();
  QPoint at = m_Remembered.topLeft();
  // The initial rectangle has right = -1 and left = 0, which marks that no place is remembered
  // yet. The window is then centred horizontally at y = 0: 1000 wide on an available width of 1920
  // from 0, it starts at x = 460.
  if (m_Remembered.right() < m_Remembered.left() || m_Remembered.bottom() < m_Remembered.top()) {
    const QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                         : QRect(0, 0, 1920, 1080);
    at = QPoint(avail.left() + (avail.width() - size.width()) / 2, 0);
  }
  // Makes the first sample after each ShowWnd go to the log once.
  m_FirstSampleLogged = false;
  setGeometry(QRect(at, size));
  show();
  raise();
  // Sent after show(), because OnCmdMsg ignores samples while the window is hidden.
  SendDriverMsg(QLatin1String(protocol::kMsgShowPenData), Json::Value(0));
}

void ZPrimaryPenDataWnd::HideWnd() {
  SendDriverMsg(QLatin1String(protocol::kMsgClosePenData), Json::Value(0));
  m_Remembered = geometry();
  hide();
}

void ZPrimaryPenDataWnd::OnClicked(ZButton* button) {
  if (button && button->objectName() == QLatin1String(kClose)) HideWnd();
}

// The bar and curve take every sample passed in, while the text keeps just the latest: a newer
// sample overwrites m_PendingSample before the frame timer formats it.
void ZPrimaryPenDataWnd::ShowSample(const Json::Value& sample) {
  m_PendingSample = sample;
  m_TextPending = true;
  ScheduleFrame();
  const float f = PressureFraction(sample);
  m_Bar->SetValue(static_cast<unsigned>(PressureBarValue(f, 300)));
  m_Graph->AddSample(f);
  if (!m_FirstSampleLogged) {
    m_FirstSampleLogged = true;
    namespace fj = foundation::json;
    m_Log.WriteLog(QStringLiteral("live pen data: X %1  Y %2  P %3")
                              .arg(fj::GetInt64(sample, "X"))
                              .arg(fj::GetInt64(sample, "Y"))
                              .arg(fj::GetInt64(sample, "P")));
  }
}

void ZPrimaryPenDataWnd::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::UpdatePrimaryPenData)) {
    if (isVisible()) ShowSample(param.jsParam);
  } else if (name == QLatin1String(msg::CurAppPathInDriver)) {
    if (!isVisible()) return;
    const QString path = QString::fromStdString(foundation::json::GetString(param.jsParam, "AppPath"));
    // An unchanged path causes no repaint.
    if (path != m_Title->text) {
      m_Title->text = path;
      m_Title->update();
    }
  } else if (name == QLatin1String(msg::DevDisConnected)) {
    // Penhost stops sending as well; the remembered place stays as it was.
    if (isVisible()) SendDriverMsg(QLatin1String(protocol::kMsgClosePenData), Json::Value(0));
    hide();
  }
}

// The frame length is cut to whole milliseconds: 60 Hz gives 16 and 144 Hz gives 6. A missing
// screen or a rate of 1 or less counts as 60 Hz, and the result is at least 1.
int ZPrimaryPenDataWnd::FrameMs() const {
  const QScreen* s = screen();
  const double hz = s && s->refreshRate() > 1 ? s->refreshRate() : 60.0;
  return std::max(1, static_cast<int>(1000.0 / hz));
}

void ZPrimaryPenDataWnd::ScheduleFrame() {
  // A running timer is left alone; restarting it on each sample would gain nothing, as it already
  // ends with the current frame.
  if (m_FrameTimer.isActive()) return;
  // With a 16 ms frame and 5 ms gone, the timer waits 11 ms. After a longer pause the difference
  // is negative and the timer fires as soon as the event loop runs.
  const qint64 left = FrameMs() - m_SinceRepaint.elapsed();
  m_FrameTimer.start(static_cast<int>(std::max<qint64>(0, left)));
}

void ZPrimaryPenDataWnd::ApplyPendingText() {
  if (!m_TextPending) return;
  m_TextPending = false;
  m_Data->SetText(PenDataText(m_PendingSample));
}

void ZPrimaryPenDataWnd::OnFrame() {
  // The text goes first, so the change it makes to the label joins the repaint posted next.
  ApplyPendingText();
  if (m_RepaintHeld) {
    m_RepaintHeld = false;
    // event() swallowed the earlier request, so it has to be posted again. If the timer came
    // slightly early, event() holds it once more and schedules the remaining time. The event queue
    // takes ownership of the new event.
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }
}

bool ZPrimaryPenDataWnd::event(QEvent* e) {
  // Qt asks for one repaint per batch of changes; within a frame of the last
  // one it waits for the frame timer, which asks again.
  if (e->type() == QEvent::UpdateRequest) {
    if (m_SinceRepaint.elapsed() < FrameMs()) {
      m_RepaintHeld = true;
      ScheduleFrame();
      // Returning without the base class leaves the changes unpainted for now; m_RepaintHeld
      // records that a request is owed.
      return true;
    }
    // Restarted just for requests let through, so held ones do not push the next repaint further
    // away.
    m_SinceRepaint.restart();
  }
  return QWidget::event(e);
}

void ZPrimaryPenDataWnd::hideEvent(QHideEvent* e) {
  // What came before the window went is what it shows when it comes back.
  ApplyPendingText();
  m_FrameTimer.stop();
  // With the timer stopped, OnFrame would not return the held request, so it is posted here.
  if (m_RepaintHeld) {
    m_RepaintHeld = false;
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }
  QWidget::hideEvent(e);
}

void ZPrimaryPenDataWnd::mousePressEvent(QMouseEvent* e) {
  m_PressPos = e->localPos().toPoint();
  // A drag can start in the top 40 pixels, which take in the 28-pixel title bar and a little below
  // it.
  m_Dragging = m_PressPos.y() < 40;
  QWidget::mousePressEvent(e);
}

void ZPrimaryPenDataWnd::mouseMoveEvent(QMouseEvent* e) {
  if (m_Dragging && m_MoveEnabled) {
    // Subtracting the press position keeps the grabbed point under the cursor.
    move(e->globalPos() - m_PressPos);
    // Saved during the drag, because the hide on a lost device does not go through HideWnd and
    // saves nothing.
    m_Remembered = geometry();
  }
  QWidget::mouseMoveEvent(e);
}

void ZPrimaryPenDataWnd::mouseReleaseEvent(QMouseEvent* e) {
  m_Dragging = false;
  QWidget::mouseReleaseEvent(e);
}

}  // namespace penpanel
