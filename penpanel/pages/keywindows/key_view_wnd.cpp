/*
 * Lays out and runs the floating key view. PlanKeyView turns a device layout and the application's
 * configuration into rectangles and texts without making widgets; BuildItems turns that plan into
 * items and labels. ShowKeyView and the bus messages in OnCmdMsg both go through Rebuild, which
 * compares the model and key group with those last built and rebuilds the widgets when they differ
 * or m_Rebuild is set. The hide timer and m_Pinned together decide how long the window stays.
 */
#include "penpanel/pages/keywindows/key_view_wnd.h"

#include "foundation/json_helpers.h"
#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/small_helpers.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/keywindows/key_window_math.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/geometry.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/single_windows.h"

#include <QDebug>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace penpanel {
namespace fj = foundation::json;
namespace {

constexpr QRgb kRootBk = 0xFF0B0B0D;
constexpr QRgb kContentBk = 0xFF151515;
constexpr int kTitleHeight = 30;
constexpr int kPinSize = 16;
constexpr int kPinTop = 7;
constexpr int kCloseWidth = 40;
constexpr int kCloseHeight = 28;
constexpr int kItemFont = 2;
constexpr int kLabelFont = 0;
constexpr int kKeyMargin = 20;
constexpr int kLabelGap = 10;
// Room beside a label's measured text, so rounding never elides it.
constexpr int kLabelSlack = 4;
// The root box's left and right insets.
constexpr int kRootSideInsets = 6;
// Title line, insets and the key margins around the key box.
constexpr int kHeightOverKeyBox = 81;
constexpr int kKindHKey = 0;
constexpr int kKindMKey = 2;
constexpr const char* kHKeyItem = "ZVKeyBoardWnd_ZOptionUI_HKeyItem";
constexpr const char* kMKeyItem = "ZVKeyBoardWnd_ZOptionUI_MKeyItem";

// The item of one key: its state picture's thirds as normal, hot and selected looks.
ZOptionUI* MakeItem(const KeyViewSpot& spot, const QString& group, const QString& model) {
  // The picture stacks its three looks vertically: a 40x120 picture gives 40x40 frames starting at
  // y 0, 40 and 80.
  const std::unique_ptr<QImage> picture = LoadDataPackImage(GetKeyStateImagePath(model, spot.kind, spot.index));
  const int w = picture->width();
  const int h = picture->height() / 3;
  ZOptionUI* item = CreateOption(spot.name, QString(), Qt::white, kItemFont, w, h, group);
  item->SetUserString(QStringLiteral("name"), spot.keyId);
  item->userValue = spot.index;
  if (!picture->isNull() && h > 0) {
    item->SetNormalImage(std::make_unique<QImage>(picture->copy(0, 0, w, h)));
    item->SetHotImage(std::make_unique<QImage>(picture->copy(0, h, w, h)));
    item->SetSelectedImage(std::make_unique<QImage>(picture->copy(0, 2 * h, w, h)));
  }
  item->setGeometry(spot.item);
  return item;
}

// A key's item before the columns move: its state picture's third, centred on the key.
QRect ItemRect(const QString& model, int kind, int index, const LayoutKey& key) {
  const std::unique_ptr<QImage> picture = LoadDataPackImage(GetKeyStateImagePath(model, kind, index));
  const int w = picture->width();
  const int h = picture->height() / 3;
  const QPoint c = GetRectCenter(key.rect.left, key.rect.top, key.rect.right, key.rect.bottom);
  // The half sizes are w / 2 and a sixth of the picture's height, which is half of one third: a
  // 48x144 picture gives 24 and 24, so a 48x48 item.
  const QRect r = MakeRectAround(c.x(), c.y(), w / 2, picture->height() / 6);
  // An empty picture would give an empty rectangle; at least one pixel each way keeps right() and
  // bottom() usable for the column and label arithmetic.
  return QRect(r.left(), r.top(), std::max(w, 1), std::max(h, 1));
}

}  // namespace

KeyViewPlan PlanKeyView(const TabletLayout& layout, const QString& model, const QString& appPath) {
  KeyViewPlan plan;
  TabFuncCfg cfg;
  LoadTabFuncCfgOf(model, appPath, cfg);
  const LayoutRect box = KeyViewKeyBox(layout);
  // Moves the key box's top left corner to (20, 20) in the content canvas; a box starting at x 100
  // shifts everything by -80.
  const QPoint shift(kKeyMargin - box.left, kKeyMargin - box.top);
  const QFont& font = *GetFont(kLabelFont);
  const auto add = [&](const char* prefix, int kind, int index, const LayoutKey& key, const QString& text) {
    // The name carries the index in the layout, not the position in `spots`. SelectPressedKey
    // finds an item by this name, so keys skipped as hidden must not renumber those after them.
    KeyViewSpot spot{QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(index), kind, index, key.id,
                     ItemRect(model, kind, index, key).translated(shift), QRect(), text};
    plan.spots.push_back(spot);
  };
  for (int i = 0; i < static_cast<int>(layout.mkeys.size()); ++i) {
    sMuxKeyCfg dial;
    cfg.GetDialCfgByIndex(i, dial);
    add(kMKeyItem, kKindMKey, i, layout.mkeys[i], dial.CurFuncText());
  }
  for (int i = 0; i < static_cast<int>(layout.hkeys.size()); ++i) {
    sKeyFunc byName;
    cfg.GetKeyFuncByName(layout.hkeys[i].id, byName);
    if (IsHiddenKeyFunc(byName.EKFunc)) continue;
    sKeyFunc func;
    cfg.GetKeyFunc(kKindHKeys, i, func);
    add(kHKeyItem, kKindHKey, i, layout.hkeys[i], KeyFuncText(func, model, false));
  }
  // Two columns of keys: the left column's labels get room before the right column.
  std::vector<QRect> items;
  std::vector<int> widths;
  for (const KeyViewSpot& spot : plan.spots) {
    items.push_back(spot.item);
    // A text measured at 120 gets a width of 124; one of 298 is capped at 300 and may be elided.
    widths.push_back(std::min(GetTextSize(spot.text, font).width() + kLabelSlack, kKeyViewLabelMaxWidth));
  }
  const std::vector<int> moves = KeyViewColumnShifts(items, widths, kLabelGap);
  int right = 0;
  for (size_t i = 0; i < plan.spots.size(); ++i) {
    KeyViewSpot& spot = plan.spots[i];
    // The item moves first, because the label's place is taken from the moved item. QRect::right()
    // is the last column inside, hence the + 1: an item at x 20 and 40 wide ends at 59, and its
    // label starts at 70.
    spot.item.translate(moves[i], 0);
    spot.label = QRect(spot.item.right() + 1 + kLabelGap, spot.item.top(), widths[i], spot.item.height());
    right = std::max(right, spot.label.right());
  }
  // With the last label ending at 193 the sum is 210, so the minimum of 212 holds; ending at 219
  // it gives 236. For the height, the box's bottom is inclusive: a box from 100 to 499 is 400
  // high, and 399 + 81 = 480 leaves 80 for the title line, the insets and both key margins.
  plan.window = QSize(std::max(kKeyViewWidth, right + 1 + kLabelGap + kRootSideInsets),
                      box.bottom - box.top + kHeightOverKeyBox);
  return plan;
}

ZKeyViewWnd* ZKeyViewWnd::Existing() { return TheSingleWindows().Find<ZKeyViewWnd>(); }

ZKeyViewWnd* ZKeyViewWnd::GetInstance() {
  return TheSingleWindows().Get<ZKeyViewWnd>([] { return new ZKeyViewWnd(); });
}

ZKeyViewWnd::ZKeyViewWnd() : QWidget(nullptr) {
  setObjectName(QStringLiteral("ZKeyViewWnd"));
  SetUpPopup(this, PopupKind::kOverlay);
  SetWidgetBkColor(this, Qt::transparent);
  setWindowOpacity(kKeyViewOpacity);
  connect(&m_HideTimer, &QTimer::timeout, this, &ZKeyViewWnd::OnTimeOut);
  // Gives minimumSize() a value for ShowKeyView even when Rebuild returns before making a plan.
  setFixedSize(kKeyViewWidth, kKeyViewMinHeight);
  InitUI();
  hide();
}

ZKeyViewWnd::~ZKeyViewWnd() = default;

void ZKeyViewWnd::InitUI() {
  m_Root = new ZVBoxUI();
  m_Root->SetBkColor(QColor::fromRgba(kRootBk));
  m_Root->radiusX = m_Root->radiusY = 10;
  m_Root->SetPadding(3, 5, 3, 5);
  auto* title = new ZHBoxUI();
  title->setFixedHeight(kTitleHeight);
  title->AddStretch();
  // OnSelectChanged recognises the pin by this object name, and OnClicked does the same for the
  // close button; a name changed here must be changed in the slot too.
  ZOptionUI* pin = CreateOption(QStringLiteral("ZKeyViewWnd_ZBUttonUI_Fixed"), QString(), Qt::white, 0, kPinSize,
                                kPinSize, QString());
  pin->SetNormalImage(LoadSkinImage(QStringLiteral("fixed_not.png")));
  pin->SetSelectedImage(LoadSkinImage(QStringLiteral("fixed.png")));
  pin->margin.top = kPinTop;
  connect(pin, &ZOptionUI::SelectChanged, this, &ZKeyViewWnd::OnSelectChanged);
  title->Add(pin);
  title->AddSpace(5);
  ZButton* close = CreateButton(QStringLiteral("ZKeyViewWnd_ZBUttonUI_Close"), QString(), 0, 0, kCloseWidth, kCloseHeight);
  close->SetNormalImage(LoadSkinImage(QStringLiteral("close_normal.png")));
  close->SetHotImage(LoadSkinImage(QStringLiteral("close_hot.png")));
  connect(close, &ZButton::Clicked, this, &ZKeyViewWnd::OnClicked);
  title->Add(close);
  m_Root->Add(title);
  // Gets no layout of its own: BuildItems places the items and labels in it by the plan's absolute
  // rectangles.
  m_Content = new ZControlUI();
  m_Content->setObjectName(QStringLiteral("ZKeyViewWnd_Content"));
  m_Content->SetBkColor(QColor::fromRgba(kContentBk));
  m_Root->Add(m_Content);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_Root);
}

void ZKeyViewWnd::ShowKeyView(const QString& uuid, const QString& appPath, int keyIndex) {
  // Must be compared before m_AppPath is overwritten below. The assignment also drops a flag left
  // set by an earlier configuration message.
  m_Rebuild = appPath != m_AppPath;
  m_Uuid = uuid;
  m_AppPath = appPath;
  m_PressedKey = keyIndex;
  // Built first: the window's size follows the device's keys, and the centring uses it.
  Rebuild();
  // Rebuild fixes the window's size, so the minimum size is the size of the plan just built, or
  // the previous one if the device or its layout was not found.
  const QSize size = minimumSize();
  // True until a drag or the close button has stored a geometry. Centring a 212x480 window in a
  // 1920x1040 area at the origin puts it at (854, 280).
  if (m_LastGeometry.right() < m_LastGeometry.left() || m_LastGeometry.bottom() < m_LastGeometry.top()) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableGeometry() : QRect(0, 0, size.width(), size.height());
    move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
  } else {
    move(m_LastGeometry.topLeft());
  }
  resize(size);
  show();
  raise();
  // Starting a running timer restarts it, so each call gives the full display time again.
  m_HideTimer.start(kKeyViewHideMs);
}

void ZKeyViewWnd::Rebuild() {
  DeviceInfo info;
  // For an unknown device or a model without a layout, the previous items, selection and size stay
  // as they are.
  if (!GetDeviceInfo(m_Uuid, info)) return;
  QString model = info.modelCode;
  TabletLayout layout;
  if (!GetTabletLayoutRec(model, layout)) return;
  const int group = GetKeyGroupIndexOf(model);
  // The key group counts because the same keys have other functions in another group. m_Rebuild
  // covers what the two comparisons cannot see, such as an edited configuration; otherwise the
  // widgets are kept and just the selection is updated.
  if (model != m_ShownModel || m_Rebuild || group != m_ShownGroup) {
    m_ShownModel = model;
    m_ShownGroup = group;
    const KeyViewPlan plan = PlanKeyView(layout, model, m_AppPath);
    setFixedSize(plan.window);
    BuildItems(plan);
  }
  SelectPressedKey();
}

void ZKeyViewWnd::BuildItems(const KeyViewPlan& plan) {
  DeleteChildWidgets(m_Content);
  const QString group = QStringLiteral("GroupName:ZKeyViewWnd_%1").arg(GetCurrentMSecs());
  qDebug().noquote() << "strCurApp=" + m_AppPath;
  for (const KeyViewSpot& spot : plan.spots) {
    ZOptionUI* item = MakeItem(spot, group, m_ShownModel);
    item->setParent(m_Content);
    // The items are a display: disabled, they take no clicks that could change the selection.
    item->setEnabled(false);
    // setParent hides a widget, and a child added to an already visible parent stays hidden until
    // it is shown.
    item->show();
    ZLabelUI* label = CreateLabel(QString(), spot.text, 0xFFFFFFFF, kLabelFont, 0, 0);
    label->elide = true;
    label->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setParent(m_Content);
    label->setGeometry(spot.label);
    label->show();
  }
}

// Searches for express keys alone, so a dial is not highlighted. An index without an item, such as
// the initial -1 or a hidden key, finds nothing and changes nothing.
void ZKeyViewWnd::SelectPressedKey() {
  const QString name = QStringLiteral("%1_%2").arg(QLatin1String(kHKeyItem)).arg(m_PressedKey);
  if (auto* item = m_Content->findChild<ZOptionUI*>(name)) item->SetSelected(true, false);
}

void ZKeyViewWnd::OnClicked(ZButton* button) {
  if (!button || button->objectName() != QLatin1String("ZKeyViewWnd_ZBUttonUI_Close")) return;
  m_LastGeometry = geometry();
  hide();
}

void ZKeyViewWnd::OnSelectChanged(ZOptionUI* option) {
  if (!option || option->objectName() != QLatin1String("ZKeyViewWnd_ZBUttonUI_Fixed")) return;
  m_Pinned = option->IsSelected();
  // Restarted on pinning and unpinning alike: after unpinning the window stays for one more full
  // period, while a pinned window simply lets the timeout pass.
  m_HideTimer.start(kKeyViewHideMs);
}

void ZKeyViewWnd::OnTimeOut() {
  // A QTimer repeats by default; stopping it makes each start a single timeout. A pinned window
  // then has no timer running until the pin changes or the view is shown again.
  m_HideTimer.stop();
  if (!m_Pinned) hide();
}

void ZKeyViewWnd::mousePressEvent(QMouseEvent* e) {
  m_GrabPoint = e->pos();
  m_Dragging = true;
}

void ZKeyViewWnd::mouseMoveEvent(QMouseEvent* e) {
  if (!m_Dragging || !m_Movable) return;
  // Keeps the grabbed point under the cursor: grabbed at (50, 10) with the cursor now at (850,
  // 310), the window moves to (800, 300).
  move(e->globalPos() - m_GrabPoint);
  m_LastGeometry = geometry();
}

void ZKeyViewWnd::mouseReleaseEvent(QMouseEvent*) { m_Dragging = false; }

void ZKeyViewWnd::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::UpdateKeyViewWnd)) {
    if (!isVisible()) return;
    m_Uuid = QString::fromStdString(fj::GetString(param.jsParam, "UUID"));
    m_AppPath = QString::fromStdString(fj::GetString(param.jsParam, "appPath"));
    // Refreshes in place without restarting the hide timer, so an update does not prolong the
    // display.
    Rebuild();
    show();
  } else if (name == QLatin1String(msg::UIConfigChanged) || name == QLatin1String(msg::DevConfigChanged)) {
    if (isVisible()) {
      m_Rebuild = true;
      Rebuild();
      show();
    } else {
      // Forces a rebuild at the next show: no real model equals the empty name. Setting m_Rebuild
      // would not do, since ShowKeyView overwrites it.
      m_ShownModel.clear();
    }
  } else if (name == QLatin1String(msg::DevDisConnected)) {
    hide();
  } else if (name == QLatin1String(msg::UpDateDevList)) {
    DeviceInfo info;
    // A changed device list closes the view just when its own device is gone; a disconnect message
    // above closes it whichever device is meant.
    if (!GetDeviceInfo(m_Uuid, info)) hide();
  }
}

}  // namespace penpanel
