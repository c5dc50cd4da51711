/*
 * Shows a virtual keyboard in its own top-level window and sends the clicked key's function to the
 * driver. The static calls find or make the window stored under the model code and guid, and
 * ShowWnd then loads the keyboard, sizes and places the window, rebuilds its keys and shows it.
 * Key buttons and ring arcs carry their key index, and SendKey looks that index up again at the
 * click. The pin state, the keep-open flag and the timer together decide when the window hides by
 * itself. Each show or hide is announced on the message bus, which also brings the changes that
 * rebuild or hide a visible window.
 */
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/vkeyboard/ring_ui.h"
#include "penpanel/pages/vkeyboard/vkeyboard_ui.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/single_windows.h"
#include "protocol/driver_link.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>

namespace penpanel {
namespace {

// Free border around the main box in the grid layouts; paintEvent draws its shadow rings into it,
// one per pixel of this width, so the two change together.
constexpr int kOuterMargin = 5;
constexpr int kMainRadius = 10;
constexpr int kBarHeight = 40;
constexpr int kBarButton = 23;
constexpr int kRingBarRadius = 5;
constexpr int kTitleFontDefault = 2;
constexpr int kKeyTextPadding = 6;
constexpr int kRingRotation = 45;
constexpr int kMaxTransparency = 50;

// One window exists per result of this key, so lookup and creation must build it the same way. The
// same guid under two model codes gives two windows.
QString MapKey(const QString& modelCode, const QString& guid) { return modelCode + QLatin1Char(':') + guid; }

QString KeyText(const QString& modelCode, const sKeyFunc& key) { return KeyFuncText(key, modelCode, false); }

// The opacity of a transparency in percent; a stored value outside 0..50 is held to it.
qreal OpacityOf(int32_t transparency) {
  // Transparency 30 gives 0.7, while 80 is cut to 50 and gives 0.5 and -10 gives 1.0, so a bad
  // stored value cannot make the window invisible.
  return 1.0 - std::clamp(transparency, 0, kMaxTransparency) / 100.0;
}

QRect DesktopRect() {
  const ScreenRect r = GetVirtualScreenRect();
  return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

// The bar pictures, decoded once per skin: every window shows the same four pairs.
std::unique_ptr<QImage> BarImage(const QString& name) {
  // The button gets a QImage object of its own, but QImage shares its pixels until one side
  // writes, so the copy is cheap. A picture that cannot be found yields a null pointer.
  const QImage& image = CachedSkinImage(name);
  return image.isNull() ? nullptr : std::make_unique<QImage>(image);
}

// Falls back from the owner's screen to the primary one, which also covers an owner that has
// already been destroyed, since m_Owner then reads as null. With no screen at all the result is an
// empty rectangle.
QRect FirstPlaceArea(const QWidget* owner) {
  QScreen* screen = nullptr;
  if (owner) screen = owner->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

// The widget gets no Qt parent, so destroying the owner does not destroy it. InitUI comes before
// Register so that the title, bars and content already exist when the first message can arrive.
ZVKeyBoardWnd::ZVKeyBoardWnd(QWidget& owner) : QWidget(nullptr), m_Owner(&owner) {
  InitUI();
  ICmdMsgHandler::Register(this, CallHandlerOnCmdMsg);
}

// Takes the window off the bus, which would otherwise still hold a pointer to a destroyed handler.
ZVKeyBoardWnd::~ZVKeyBoardWnd() { ICmdMsgHandler::Unregister(this); }

// ---- the windows by keyboard ----

void ZVKeyBoardWnd::ShowVKeyBoard(QWidget& owner, const QString& modelCode, const QString& guid, bool forceShow,
                                  int previewMs, bool atCursor) {
  // Stops before Get, so an unknown keyboard leaves no empty window behind in the store.
  if (!FindVKeyBoard(modelCode, guid)) return;
  ZVKeyBoardWnd* wnd =
      TheSingleWindows().Get<ZVKeyBoardWnd>([&owner] { return new ZVKeyBoardWnd(owner); }, MapKey(modelCode, guid));
  wnd->ShowWnd(modelCode, guid, forceShow, previewMs, atCursor);
}

// Makes the window if needed and shows it with forceShow set, so the call cannot turn into a hide.
// An existing window skips ShowWnd and gets just the new opacity, which keeps its position and
// keys while the value is being changed.
void ZVKeyBoardWnd::ApplyTransparency(QWidget& owner, const QString& modelCode, const QString& guid, int previewMs) {
  if (!FindVKeyBoard(modelCode, guid)) return;
  ZVKeyBoardWnd* wnd = FindWnd(modelCode, guid);
  if (!wnd) {
    wnd = TheSingleWindows().Get<ZVKeyBoardWnd>([&owner] { return new ZVKeyBoardWnd(owner); }, MapKey(modelCode, guid));
    wnd->ShowWnd(modelCode, guid, true, previewMs, false);
  }
  wnd->UpdateOpacity(modelCode, guid, previewMs);
}

ZVKeyBoardWnd* ZVKeyBoardWnd::FindWnd(const QString& modelCode, const QString& guid) {
  return TheSingleWindows().Find<ZVKeyBoardWnd>(MapKey(modelCode, guid));
}

bool ZVKeyBoardWnd::IsVKeyBoardVisible(const QString& modelCode, const QString& guid) {
  const ZVKeyBoardWnd* wnd = FindWnd(modelCode, guid);
  return wnd && wnd->isVisible();
}

bool ZVKeyBoardWnd::IsAnyWndVisible() {
  const std::vector<ZVKeyBoardWnd*> wnds = TheSingleWindows().All<ZVKeyBoardWnd>();
  return std::any_of(wnds.begin(), wnds.end(), [](const ZVKeyBoardWnd* wnd) { return wnd->isVisible(); });
}

void ZVKeyBoardWnd::HideAllWnds() {
  for (ZVKeyBoardWnd* wnd : TheSingleWindows().All<ZVKeyBoardWnd>()) wnd->HideWnd();
}

void ZVKeyBoardWnd::CloseAllWnds() {
  for (ZVKeyBoardWnd* wnd : TheSingleWindows().All<ZVKeyBoardWnd>()) {
    // Hiding first posts the hidden state while the window can still name its keyboard; after the
    // delete nobody could report it.
    wnd->HideWnd();
    wnd->close();
    delete wnd;
  }
}

// ---- building ----

void ZVKeyBoardWnd::InitUI() {
  SetUpPopup(this, PopupKind::kFloatingWindow);
  setObjectName(QStringLiteral("ZVKeyBoardWnd"));
  SetWidgetBkColor(this, Qt::transparent);
  // The timer repeats, so after a tick that leaves the window open it goes on ticking until
  // HideWnd stops it.
  m_Timer.setSingleShot(false);
  connect(&m_Timer, &QTimer::timeout, this, &ZVKeyBoardWnd::OnTimeOut);

  m_MainBox = new ZVBoxUI();
  m_MainBox->setObjectName(QStringLiteral("ZVKeyBoardWnd_MainBox"));
  m_MainBox->SetBkColor(SkinColor("ZVKeyBoardWnd_BK"));
  m_MainBox->radiusX = m_MainBox->radiusY = kMainRadius;
  m_MainBox->borderWidth = {1, 1, 1, 1};
  m_MainBox->borderColor = SkinColor("ZVKeyBoardWnd_BD");
  m_MainBox->Add(CreateTitleBar());
  // This stretch and the one after the content keep the keys vertically centred in whatever height
  // the bars leave.
  m_MainBox->AddStretch();
  m_Content = new ZVBoxUI();
  m_Content->setObjectName(QStringLiteral("ZVKeyBoardWnd_Content"));
  m_MainBox->Add(m_Content);
  m_MainBox->AddStretch();
  m_MainBox->Add(CreateRingButtonBar());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kOuterMargin, kOuterMargin, kOuterMargin, kOuterMargin);
  layout->addWidget(m_MainBox);
}

// The name is more than a label: OnClicked tells the four bar buttons apart by their object name.
// The pin button gets its pictures from the current m_AutoHide, the close button has fixed ones.
ZButton* ZVKeyBoardWnd::CreateBarButton(const QString& name, bool pin) {
  ZButton* button = CreateButton(name, QString(), GetColor("Text"), 0, kBarButton, kBarButton);
  button->margin.top = 8;
  if (pin) {
    SetPinImages(button);
  } else {
    button->SetNormalImage(BarImage(QStringLiteral("close_normalV.png")));
    button->SetHotImage(BarImage(QStringLiteral("close_hotRV.png")));
  }
  connect(button, &ZButton::Clicked, this, &ZVKeyBoardWnd::OnClicked);
  return button;
}

// Takes the button as an argument because it first runs from CreateBarButton, before m_Ding or
// m_DingRing is assigned. Pinned is simply the opposite of m_AutoHide.
void ZVKeyBoardWnd::SetPinImages(ZButton* button) {
  const bool pinned = !m_AutoHide;
  button->SetNormalImage(BarImage(pinned ? QStringLiteral("ding_normal.png") : QStringLiteral("notding_normal.png")));
  button->SetHotImage(BarImage(pinned ? QStringLiteral("ding_hot.png") : QStringLiteral("notding_hot.png")));
}

ZHBoxUI* ZVKeyBoardWnd::CreateTitleBar() {
  m_TitleBar = new ZHBoxUI();
  m_TitleBar->setObjectName(QStringLiteral("ZVKeyBoardWnd_TitleBar"));
  m_TitleBar->setFixedHeight(kBarHeight);
  m_TitleBar->SetPadding(0, 0, 5, 0);
  m_Title = CreateLabel(QStringLiteral("ZVKeyBoardWnd_Title"), QString(), GetColor("Text"), kTitleFontDefault, 0,
                        kBarHeight);
  m_Title->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_Title->textPadding = {10, 0, 0, 0};
  m_Title->elide = true;
  m_TitleBar->Add(m_Title);
  m_Ding = CreateBarButton(QLatin1String(kVKeyWndDing), true);
  m_TitleBar->Add(m_Ding);
  m_TitleBar->AddSpace(10);
  m_Close = CreateBarButton(QLatin1String(kVKeyWndClose), false);
  m_TitleBar->Add(m_Close);
  return m_TitleBar;
}

// The ring layout has no title bar, so this second bar carries its own pin and close buttons. It
// starts hidden, and BuildRing and BuildKeyGrid switch between the two bars.
ZHBoxUI* ZVKeyBoardWnd::CreateRingButtonBar() {
  m_RingBar = new ZHBoxUI();
  m_RingBar->setObjectName(QStringLiteral("ZVKeyBoardWnd_RingBar"));
  m_RingBar->setFixedHeight(kBarHeight);
  m_RingBar->SetPadding(0, 0, 5, 0);
  m_RingBar->SetFloat(true, false, false);
  m_RingBar->SetBkColor(SkinColor("ZVKeyBoardWnd_Ring_BtnBK"));
  m_RingBar->radiusX = m_RingBar->radiusY = kRingBarRadius;
  m_RingBar->AddStretch();
  m_DingRing = CreateBarButton(QLatin1String(kVKeyWndDingRing), true);
  m_RingBar->Add(m_DingRing);
  m_RingBar->AddSpace(10);
  m_CloseRing = CreateBarButton(QLatin1String(kVKeyWndCloseRing), false);
  m_RingBar->Add(m_CloseRing);
  m_RingBar->setVisible(false);
  return m_RingBar;
}

void ZVKeyBoardWnd::StyleBarButtons(ZButton* pin, ZButton* close, const sVKeyWndGeometry& g) {
  for (ZButton* b : {pin, close}) {
    b->setFixedSize(g.buttonSize, g.buttonSize);
    b->margin.top = g.buttonMargin;
  }
}

// Throws the keys away and builds them anew from the stored keyboard, for a show as well as for a
// changed key. It works on m_ModelCode and m_Guid, so these must be set first. The outer window
// size is not touched here; ShowWnd sets it.
void ZVKeyBoardWnd::RebuildKeys() {
  if (!m_Content) return;
  const sVKeyWndGeometry g = GetVKeyWndGeometry(m_ModelCode, m_Guid);
  const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid);
  m_Content->RemoveAll();
  // The old ring went with the content, and paintEvent and mousePressEvent both test this pointer,
  // so it must be cleared even if no new ring follows.
  m_Ring = nullptr;
  // A keyboard that is no longer found gets type -1, which matches neither branch below and leaves
  // the content empty.
  const int type = board ? board->LayoutType : -1;
  auto* margins = static_cast<QVBoxLayout*>(layout());
  if (type == kVKeyLayoutRing) {
    BuildRing(g);
    margins->setContentsMargins(0, 0, 0, 0);
  } else {
    if (type >= kVKeyLayoutRect && type <= kVKeyLayoutHList) BuildKeyGrid(g);
    margins->setContentsMargins(kOuterMargin, kOuterMargin, kOuterMargin, kOuterMargin);
  }
  m_MainBox->UpdateLayout();
}

ZButton* ZVKeyBoardWnd::CreateKeyButton(int index, const QString& text, int fontIndex, int width, int height) {
  ZButton* key = CreateButton(QString(), text, GetColor("Text"), fontIndex, width, height);
  // The index is all a click hands on; OnEKeyUIClicked passes it to SendKey, so it must be the
  // key's position in the keyboard.
  key->userValue = index;
  // The label is elided when it does not fit, and the tooltip still shows the whole text.
  key->setToolTip(text);
  key->elide = true;
  key->SetBkColor(SkinColor("ZVKeyBoardWnd_EKey_BK"));
  key->hotBkColor = SkinColor("ZVKeyBoardWnd_EKey_HotBK");
  key->textPadding = {kKeyTextPadding, kKeyTextPadding, kKeyTextPadding, kKeyTextPadding};
  key->borderWidth = {1, 1, 1, 1};
  key->borderColor = SkinColor("Btn_BD");
  key->clickOnRelease = true;
  connect(key, &ZButton::Clicked, this, &ZVKeyBoardWnd::OnEKeyUIClicked);
  return key;
}

// Bars, main box and padding are shared with the ring layout, so everything BuildRing changes on
// them is set back here before the keys are laid out.
void ZVKeyBoardWnd::BuildKeyGrid(const sVKeyWndGeometry& g) {
  const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid);
  m_TitleBar->setVisible(true);
  m_RingBar->setVisible(false);
  m_MainBox->SetPadding(0, 0, 0, 0);
  m_MainBox->borderWidth = {1, 1, 1, 1};
  m_MainBox->SetBkColor(SkinColor("ZVKeyBoardWnd_BK"));
  m_TitleBar->setFixedHeight(g.titleBarHeight);
  m_Title->setFixedHeight(g.titleBarHeight);
  m_TitleBar->SetPadding(0, 0, g.barPadding, 0);
  m_Title->textPadding.left = g.titlePadding;
  StyleBarButtons(m_Ding, m_Close, g);
  m_MainBox->radiusX = m_MainBox->radiusY = g.radius;

  const int columns = std::max(g.columns, 1);
  const int rows = g.keyCount / columns;
  for (int r = 0; r < rows; ++r) {
    auto* row = new ZHBoxUI();
    row->setFixedHeight(g.keyHeight);
    row->AddStretch();
    for (int c = 0; c < columns; ++c) {
      // Keys run row by row: with 12 keys in 4 columns there are 3 rows, and the second key of the
      // last row has index 2 * 4 + 1 = 9.
      const int index = r * columns + c;
      sKeyFunc key;
      if (board) board->GetKey(index, key);
      ZButton* button = CreateKeyButton(index, KeyText(m_ModelCode, key), g.keyFont, g.keyWidth, g.keyHeight);
      button->radiusX = button->radiusY = g.radius;
      row->Add(button);
      if (c + 1 < columns) row->AddSpace(g.hGap);
    }
    row->AddStretch();
    if (r > 0) m_Content->AddSpace(g.vGap);
    m_Content->Add(row);
  }
  // A fixed height equal to the content's own leaves the spare room to the two stretches of the
  // main box.
  m_Content->setFixedHeight(m_Content->GetContentHeight());
}

// Builds the ring of keys with a round disc in its middle and the small bar floating at the top
// right. The main box loses its border and colour, so just the disc, the ring and the bar are
// painted.
void ZVKeyBoardWnd::BuildRing(const sVKeyWndGeometry& g) {
  const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid);
  const int t = g.thickness;
  m_TitleBar->setVisible(false);
  m_RingBar->setVisible(true);
  m_MainBox->SetPadding(0, 0, 0, 0);
  m_MainBox->borderWidth = {0, 0, 0, 0};
  m_MainBox->SetBkColor(Qt::transparent);

  m_Content->AddStretch();
  auto* disc = new ZVBoxUI();
  disc->setObjectName(QStringLiteral("ZVKeyBoardWnd_RingDisc"));
  // The disc is 10 pixels wider than the ring's opening, so no gap shows at the inner edge. For
  // width 360 and thickness 106 it is 360 - 212 + 10 = 158 wide and sits at (360 - 158) / 2 = 101.
  const int discW = g.width - 2 * t + 10, discH = g.height - 2 * t + 10;
  disc->setFixedSize(discW, discH);
  disc->SetBkColor(SkinColor("ZVKeyBoardWnd_Ring_BtnBK"));
  disc->radiusX = discW / 2;
  disc->radiusY = discH / 2;
  disc->SetFloat(true, false, false);
  disc->SetFloatPos((g.width - discW) / 2, (g.height - discH) / 2);
  // Presses on the disc pass through it, so the middle of the ring can serve for dragging the
  // window.
  disc->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_Content->Add(disc);

  m_Ring = new ZRingUI(t);
  m_Ring->setObjectName(QStringLiteral("ZVKeyBoardWnd_Ring"));
  m_Ring->setFixedSize(g.width - 5, g.height);
  m_Ring->margin.left = 5;
  m_Ring->painter.ringColor = SkinColor("ZVKeyBoardWnd_Ring_BK");
  m_Ring->painter.borderColor = SkinColor("ZVKeyBoardWnd_BD");
  m_Ring->painter.cornerLabels = true;
  m_Ring->clickOnRelease = true;
  connect(m_Ring, &ZRingUI::RingArcClicked, this, &ZVKeyBoardWnd::OnRingArcClicked);
  // Without a board or keys there is no arc, and the check below also keeps 360 / n from dividing
  // by zero.
  const int n = board ? board->KeyCount() : 0;
  if (n > 0) {
    // Eight keys get 45 degrees each, with arc 3 starting at 135 before the whole ring is turned
    // by kRingRotation.
    const int span = 360 / n;
    for (int i = 0; i < n; ++i) {
      m_Ring->painter.AddArc(ZRingArc(i * span, span, SkinColor("Color_Norvi"), MakeKeyItemName(kVKeyWndArcPrefix, i)));
      // AddArc was given a temporary, so the remaining settings go to the arc the painter holds.
      ZRingArc* arc = m_Ring->painter.GetArc(i);
      sKeyFunc key;
      board->GetKey(i, key);
      arc->bkColor = SkinColor("ZVKeyBoardWnd_RingArc_BK");
      arc->userValue = i;
      arc->text = KeyText(m_ModelCode, key);
      arc->fontIndex = g.keyFont;
      arc->textColor = SkinColor("Text");
      arc->hotBkColor = SkinColor("ZVKeyBoardWnd_RingArc_HotBK");
    }
    m_Ring->painter.Rotate(kRingRotation);
  }
  m_Content->Add(m_Ring);

  m_RingBar->SetPadding(0, 0, g.barPadding, 0);
  StyleBarButtons(m_DingRing, m_CloseRing, g);
  m_RingBar->setFixedHeight(g.titleBarHeight);
  // The width is measured after the padding and button sizes are set, since both count in it. The
  // bar is then placed so that its right edge meets the window's content width.
  const int barWidth = m_RingBar->GetContentWidth() + 10;
  m_RingBar->setFixedWidth(barWidth);
  m_RingBar->SetFloatPos(g.width - barWidth, 1);
  m_Content->AddStretch();
  m_Content->setFixedHeight(m_Content->GetContentHeight());
}

// ---- showing and hiding ----

void ZVKeyBoardWnd::ShowWnd(const QString& modelCode, const QString& guid, bool forceShow, int previewMs,
                            bool atCursor) {
  // A second request for the same visible keyboard closes it, so one shortcut can open and close;
  // forceShow turns this toggle off.
  if (guid == m_Guid && isVisible() && !forceShow) {
    HideWnd();
    return;
  }
  // Zero means a real opening rather than a preview: the flag makes OnTimeOut ignore a preview
  // timer that may still be running. A later preview does not clear it, HideWnd does.
  if (previewMs == 0) m_KeepOpen = true;
  m_ModelCode = modelCode;
  m_Guid = guid;
  const sVKeyBoard* board = FindVKeyBoard(modelCode, guid);
  const sVKeyWndGeometry g = GetVKeyWndGeometry(modelCode, guid);
  m_Title->SetText(board ? board->CustomName : QString());
  m_Title->fontIndex = g.titleFont;
  m_Title->update();

  const QSize outer(g.width + kVKeyWndFrame, g.height + kVKeyWndFrame);
  // Overwrites the remembered place, so the window opens at the cursor now and returns near there
  // next time.
  if (atCursor) m_Remembered = QRect(QCursor::pos(), outer);
  // The rectangle starts out invalid, which marks a window that has no place of its own yet.
  // Otherwise the remembered corner is clamped first, because the desktop may have shrunk since.
  if (!m_Remembered.isValid()) {
    setGeometry(QRect(FirstPlaceArea(m_Owner).topLeft(), outer));
  } else {
    const QPoint at = ClampVKeyWndPos(m_Remembered.topLeft(), outer, DesktopRect());
    setGeometry(QRect(at, outer));
    m_Remembered.moveTopLeft(at);
  }
  setFixedSize(outer);
  setWindowOpacity(OpacityOf(board ? board->Transparency : 0));
  RebuildKeys();
  show();
  raise();
  // Only the sign of previewMs counts; the preview lasts kVKeyWndPreviewMs.
  if (previewMs > 0) m_Timer.start(kVKeyWndPreviewMs);
  SetWndNoActivate(this, false);
  // Must follow show(), because the message takes its state from isVisible().
  PostVisibleStatuMsg();
}

void ZVKeyBoardWnd::UpdateOpacity(const QString& modelCode, const QString& guid, int previewMs) {
  const sVKeyBoard* board = FindVKeyBoard(modelCode, guid);
  setWindowOpacity(OpacityOf(board ? board->Transparency : 0));
  if (!isVisible()) {
    show();
    raise();
    SetWndNoActivate(this, false);
    PostVisibleStatuMsg();
  }
  // Starting a running timer restarts it, so each further change of the opacity prolongs the
  // preview.
  if (previewMs > 0) m_Timer.start(kVKeyWndPreviewMs);
}

void ZVKeyBoardWnd::HideWnd() {
  // Read before hide() and just while visible, so hiding a hidden window leaves the remembered
  // place alone.
  if (isVisible()) m_Remembered = geometry();
  m_Timer.stop();
  hide();
  // Cleared so that the next preview can time out again, even after the window had been opened to
  // stay.
  m_KeepOpen = false;
  QToolTip::hideText();
  PostVisibleStatuMsg();
}

void ZVKeyBoardWnd::OnTimeOut() {
  if (!m_KeepOpen) HideWnd();
}

void ZVKeyBoardWnd::PostVisibleStatuMsg() {
  CmdMsgParam p;
  p.nArg1 = isVisible() ? 1 : 0;
  p.jsParam = Json::Value(Json::objectValue);
  p.jsParam["DevRDCode"] = m_ModelCode.toStdString();
  p.jsParam["VKeyBoardID"] = m_Guid.toStdString();
  PostCmdMsg(QLatin1String(msg::VKeyBoardWndVisibleStatuChanged), p);
}

void ZVKeyBoardWnd::ReclampPosition() {
  const QPoint at = ClampVKeyWndPos(m_Remembered.topLeft(), size(), DesktopRect());
  move(at);
  m_Remembered.moveTopLeft(at);
}

// ---- clicks ----

void ZVKeyBoardWnd::SendKey(int index) {
  // The key is read from the store at the moment of the click, so the driver gets the current
  // setting rather than the one the label was built from. A vanished keyboard or a bad index sends
  // nothing.
  const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid);
  sKeyFunc key;
  if (!board || !board->GetKey(index, key)) return;
  SendDriverCmdParam(protocol::kCmdDoEKeyCfg, key.ToJson());
  if (m_AutoHide) HideWnd();
}

void ZVKeyBoardWnd::OnEKeyUIClicked(ZButton* button) {
  if (button) SendKey(static_cast<int>(button->userValue));
}

void ZVKeyBoardWnd::OnRingArcClicked(ZRingUI*, ZRingArc* arc) {
  if (arc) SendKey(static_cast<int>(arc->userValue));
}

void ZVKeyBoardWnd::OnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == QLatin1String(kVKeyWndClose) || name == QLatin1String(kVKeyWndCloseRing)) {
    HideWnd();
  } else if (name == QLatin1String(kVKeyWndDing) || name == QLatin1String(kVKeyWndDingRing)) {
    // The title bar and the ring bar share one pin state, so both buttons are redrawn whichever
    // was clicked; the hidden one is then right after a change of layout.
    m_AutoHide = !m_AutoHide;
    SetPinImages(m_Ding);
    SetPinImages(m_DingRing);
  }
}

// ---- the shadow ----

// A soft shadow in the margin around the main box, drawn by hand: a blur
// effect costs more than the whole rest of an opening.
void ZVKeyBoardWnd::paintEvent(QPaintEvent*) {
  // In the ring layout the margins are zero and the main box is transparent, so there is no border
  // to shade.
  if (!m_MainBox || m_Ring) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  const QColor shadow = SkinColor("Shadow");
  const QRectF box = QRectF(m_MainBox->geometry());
  // Draws from the outside in, with alpha 12 at distance 5 up to 60 at distance 1. The rings
  // overlap, which darkens the shadow further towards the box, and the shift of one pixel down
  // makes it look lit from above.
  for (int i = kOuterMargin; i >= 1; --i) {
    QColor c = shadow;
    c.setAlpha(12 * (kOuterMargin + 1 - i));
    p.setBrush(c);
    const qreal r = m_MainBox->radiusX + i;
    p.drawRoundedRect(box.adjusted(-i, -i + 1, i, i + 1), r, r);
  }
}

// ---- dragging and hover ----

void ZVKeyBoardWnd::mousePressEvent(QMouseEvent* e) {
  m_PressPos = e->localPos().toPoint();
  m_Dragging = true;
  raise();
  // A press on an arc belongs to that key and must not start a drag; the ring's opening and its
  // corners hit no arc and still move the window.
  if (m_Ring && m_Ring->isVisible()) {
    const QPoint inRing = m_Ring->mapFrom(this, m_PressPos);
    if (m_Ring->rect().contains(inRing) && m_Ring->ArcAt(inRing.x(), inRing.y())) m_Dragging = false;
  }
}

void ZVKeyBoardWnd::mouseMoveEvent(QMouseEvent* e) {
  if (!m_Dragging || !m_MoveEnabled) return;
  // m_PressPos is relative to the window, so subtracting it keeps the grabbed point under the
  // cursor.
  move(e->globalPos() - m_PressPos);
  m_Remembered = geometry();
}

void ZVKeyBoardWnd::mouseReleaseEvent(QMouseEvent*) { m_Dragging = false; }

void ZVKeyBoardWnd::UpdateButtonsHoverState() {
  if (!isVisible()) return;
  const QPoint cursor = QCursor::pos();
  if (!frameGeometry().contains(cursor)) return;
  // The cursor may be inside the frame while another window covers that spot; then the hover
  // states are left as they are.
  QWidget* under = QApplication::widgetAt(cursor);
  if (!under || (under != this && !isAncestorOf(under))) return;
  for (QWidget* w : findChildren<QWidget*>()) {
    ZControlUI* control = ControlFromWidget(w);
    if (!control) continue;
    const QString cls = control->GetClassName();
    if (cls == QLatin1String("ZButton") || cls == QLatin1String("ZRingUI")) control->UpdateHoverState(false);
  }
}

// ---- the bus ----

bool ZVKeyBoardWnd::Matches(const Json::Value& js, const char* codeKey) const {
  const QString code = QString::fromStdString(foundation::json::GetString(js, codeKey));
  const QString guid = QString::fromStdString(foundation::json::GetString(js, "VKeyBoardID"));
  return code.compare(m_ModelCode, Qt::CaseInsensitive) == 0 && guid.compare(m_Guid, Qt::CaseInsensitive) == 0;
}

void ZVKeyBoardWnd::OnCmdMsg(QString name, const CmdMsgParam& param) {
  // A hidden window can skip every message because ShowWnd reads name, size, opacity and keys
  // afresh.
  if (!isVisible()) return;
  const Json::Value& js = param.jsParam;
  namespace fj = foundation::json;
  if (name == QLatin1String(msg::VKeyboardDeleted)) {
    if (Matches(js, "DevRDCode")) HideWnd();
  } else if (name == QLatin1String(msg::UpdateVKeyWndPosition)) {
    ReclampPosition();
  } else if (name == QLatin1String(msg::DevRemoved)) {
    if (QString::fromStdString(fj::GetString(js, "RDCode")) == m_ModelCode) HideWnd();
  } else if (name == QLatin1String(msg::UpdateButtonsMouseEnterAndLeaveStatus)) {
    UpdateButtonsHoverState();
  } else if (name == QLatin1String(msg::VKeyBoard_NameChanged)) {
    if (!Matches(js, "RDCode")) return;
    if (const sVKeyBoard* board = FindVKeyBoard(m_ModelCode, m_Guid)) m_Title->SetText(board->CustomName);
  } else if (name == QLatin1String(msg::ResetToDefaultConfig)) {
    if (QString::fromStdString(fj::GetString(js, "RDCode")).compare(m_ModelCode, Qt::CaseInsensitive) == 0) HideWnd();
  } else if (name == QLatin1String(msg::VKeyBoard_KeySettingChanged)) {
    if (Matches(js, "RDCode")) RebuildKeys();
  }
}

}  // namespace penpanel
