/*
 * Turns the current pen's layout and stored configuration into a picture with clickable buttons,
 * and writes changes back. OnCmdMsg drives it: device and configuration messages rebuild the
 * buttons, editor messages end an edit, and a curve message stores new control points. The editor
 * is a shared instance, so an edit carries an opener tag out and back. The configuration is loaded
 * afresh for each task instead of being kept in a member.
 */
#include "penpanel/pages/pen/pen_shortcut_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/key_func.h"
#include "penpanel/driverlink/pen_cfg.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/pen/pressure_control_ui.h"
#include "penpanel/pages/pen/pressure_page.h"
#include "penpanel/widgets/geometry.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/qt_boxes.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

namespace penpanel {

namespace {

constexpr uint32_t kNoPenKeyOption = 0x40000000;
constexpr int kWinInkBit = 2;
// Cut text may take 490 of the bubble's 500 pixels, so it leaves 10 for the margins where uncut
// text leaves 40.
constexpr int kBubbleElideWidth = 490;
constexpr int kPenPictureRowHeight = 452;
constexpr int kBubbleTextMargin = 40;
const QColor kWhite(255, 255, 255);

}  // namespace

// A text 100 wide gives 140, raised to the minimum of 152; 300 gives 340; 480 gives 520, cut to
// 500 with elide set. A text of 460 lands exactly on 500 and is not cut.
int PenKeyBubbleWidth(int textWidth, bool* elide) {
  int width = textWidth + kBubbleTextMargin;
  *elide = false;
  if (width < kBubbleMinWidth) width = kBubbleMinWidth;
  if (width > kBubbleMaxWidth) {
    width = kBubbleMaxWidth;
    *elide = true;
  }
  return width;
}

ZPenShortcutPage::ZPenShortcutPage(ZLogFile& log, QWidget& owner, QWidget* parent)
    : QWidget(parent), m_Log(log), m_Owner(owner) {
  InitUI();
}

ZPenShortcutPage::~ZPenShortcutPage() = default;

// The holder's address keeps the groups of two live pages apart. The holder is made once in
// InitUI, so the name stays the same over reloads, but it must not be asked for before that.
QString ZPenShortcutPage::GetGroupName() const {
  return QStringLiteral("GroupName:ZPenShortcutPage_%1").arg(reinterpret_cast<quintptr>(m_PictureHolder));
}

ZOptionUI* ZPenShortcutPage::CreateSwitchOption(const QString& name, const QString& text, const QString& group) {
  ZOptionUI* option = CreateOption(name, text, OpaqueColor(Colors().Text), 2, 120, 64, group);
  option->textOption = QTextOption(Qt::AlignLeft | Qt::AlignVCenter);
  option->textPadding = Edges{20, 0, 0, 0};
  const int textWidth = QFontMetrics(*GetFont(2)).horizontalAdvance(option->text);
  option->setFixedWidth(textWidth + 130);
  option->SetBkColor(OpaqueColor(Colors().SwitchOptBK));
  option->radiusX = option->radiusY = 10;
  // The check image gets a 36 x 20 box, centred in the height of 64. For a text 100 wide the
  // option is 230 wide and the box runs from 174 to 210, which leaves 20 pixels at the right.
  const QString dest = QStringLiteral("dest='%1,22,%2,42' ").arg(textWidth + 74).arg(textWidth + 110);
  option->SetNormalImageAttr(GetSkinImage(QStringLiteral("check_normal.png")), dest);
  option->SetSelectedImageAttr(GetSkinImage(QStringLiteral("check_selected.png")), dest);
  option->SetHotImageAttr(GetSkinImage(QStringLiteral("check_hot.png")), dest);
  option->SetSelectedHotImageAttr(GetSkinImage(QStringLiteral("check_selectedhot.png")), dest);
  connect(option, &ZOptionUI::SelectChanged, this, &ZPenShortcutPage::OnSelectChanged);
  return option;
}

void ZPenShortcutPage::InitUI() {
  auto* page = new ZHBox;
  page->setContentsMargins(0, 0, 0, 0);

  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(0);
  left->addStretch(1);
  // The row keeps its height; a taller pen picture is cut at the bottom.
  auto* pictureRowWidget = new QWidget;
  pictureRowWidget->setFixedHeight(kPenPictureRowHeight);
  auto* pictureRow = new QHBoxLayout(pictureRowWidget);
  pictureRow->setContentsMargins(0, 0, 0, 0);
  pictureRow->addStretch(1);
  m_PictureHolder = new ZControlUI;
  m_PictureHolder->setFixedSize(120, kPenPictureRowHeight);
  pictureRow->addWidget(m_PictureHolder, 0, Qt::AlignTop);
  pictureRow->addStretch(1);
  left->addWidget(pictureRowWidget);
  auto* switchRow = new QHBoxLayout;
  switchRow->setContentsMargins(0, 0, 0, 0);
  switchRow->addStretch(1);
  switchRow->addWidget(CreateSwitchOption(QLatin1String(kWinInkOptionName), QStringLiteral("启用Windows Ink"), QString()));
  switchRow->addStretch(1);
  left->addLayout(switchRow);
  left->addSpacing(40);
  page->addLayout(left, 1);

  m_PressurePage = new ZPressurePage(m_Log, m_Owner);
  m_PressurePage->setFixedWidth(kPressurePageWidth);
  page->addWidget(m_PressurePage);
  setLayout(page);
}

// Without a pen the page keeps what it last showed. If no layout is found, the picture and its
// size stay, yet BuildPenKeys still runs and removes the old buttons.
void ZPenShortcutPage::Reload() {
  if (!m_PictureHolder || !CurrentDevice().HasPen()) return;
  TabletLayout layout;
  if (GetTabletLayoutForPen(layout)) {
    m_PictureHolder->setFixedSize(layout.width, layout.height);
    m_PictureHolder->SetNormalImage(LoadDataPackImage(layout.image));
  }
  qDebug().noquote() << "PenImg:" + layout.image;
  BuildPenKeys(layout);
  PenCfg cfg;
  LoadPenCfg(cfg);
  SetWinInkOption(cfg);
}

void ZPenShortcutPage::BuildPenKeys(const TabletLayout& layout) {
  const QString group = GetGroupName();
  DeleteChildWidgets(m_PictureHolder);
  // The hidden option was a child of the holder and went with the buttons, so the pointer must be
  // cleared for the block below to make a new one. The bubble belongs to the page and survives the
  // rebuild.
  m_HiddenMember = nullptr;
  PenCfg cfg;
  LoadPenCfg(cfg);
  for (size_t i = 1; i < layout.hkeys.size(); ++i) {
    const LayoutKey& key = layout.hkeys[i];
    sKeyFunc func;
    cfg.GetKeyFunc(key.id, func);
    if (func.EKFunc == kNoPenKeyOption) continue;
    std::unique_ptr<QImage> picture = LoadDataPackImage(GetKeyStateImagePath(layout.name, 0, static_cast<int>(i)));
    const int w = picture ? picture->width() : 0;
    const int h = picture ? picture->height() : 0;
    // The picture stacks three states of equal height: with h 90, the normal, hot and selected
    // images start at 0, 30 and 60. A missing picture gives an option of size zero without images.
    const int s = h / 3;
    ZOptionUI* option = CreateOption(QLatin1String(kPenKeyOptionName), QString(), kWhite, 2, w, s, group);
    connect(option, &ZOptionUI::SelectChanged, this, &ZPenShortcutPage::OnSelectChanged);
    option->installEventFilter(this);
    // The tag is the key id under which the function is read; userValue is the layout index that
    // OpenPenKeyEditor compares with the pen's own key index.
    option->tag = key.id;
    option->userValue = static_cast<qint64>(i);
    option->setParent(m_PictureHolder);
    const QPoint c = GetRectCenter(key.rect.left, key.rect.top, key.rect.right, key.rect.bottom);
    // The option is one state high, so half of it is h / 6: with h 90 it moves up 15 from the
    // key's centre.
    option->move(c.x() - w / 2, c.y() - h / 6);
    if (picture && s > 0) {
      option->SetNormalImage(std::make_unique<QImage>(picture->copy(0, 0, w, s)));
      option->SetHotImage(std::make_unique<QImage>(picture->copy(0, s, w, s)));
      option->SetSelectedImage(std::make_unique<QImage>(picture->copy(0, 2 * s, w, s)));
    }
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    option->show();
  }
  if (!m_HiddenMember) {
    m_HiddenMember = CreateOption(QString(), QString(), kWhite, 2, 10, 10, group);
    m_HiddenMember->setParent(m_PictureHolder);
    m_HiddenMember->hide();
  }
  if (!m_Bubble) {
    m_Bubble = CreateLabel(QString(), QString(), qRgb(255, 255, 255), 2, 300, 28);
    m_Bubble->SetNormalImageAttr(GetSkinImage(QStringLiteral("EKeyV.png")), QStringLiteral("corner='20,4,5,4'"));
    m_Bubble->setParent(this);
    m_Bubble->hide();
  }
}

void ZPenShortcutPage::SetWinInkOption(const PenCfg& cfg) {
  SelectOptionByName(this, QLatin1String(kWinInkOptionName), cfg.GetOpt(kWinInkBit) != 0, false);
}

void ZPenShortcutPage::OnSelectChanged(ZOptionUI* option) {
  if (!option) return;
  const QString name = option->objectName();
  if (name == QLatin1String(kPenKeyOptionName)) {
    // Losing the selection is ignored here, or a button would open the editor when it gives way to
    // another one. The Windows Ink switch, by contrast, acts on both changes.
    if (option->IsSelected()) OpenPenKeyEditor(option);
  } else if (name == QLatin1String(kWinInkOptionName)) {
    OnWinInkChanged(option);
  }
}

void ZPenShortcutPage::OpenPenKeyEditor(ZOptionUI* option) {
  sKeyFunc func;
  ReadPenKeyFunc(option->tag, func);
  const int penKey = GetPenKeyIndex(GetCurrentPenId());
  // With a pen key index of 2, the option for layout entry 2 opens as a pen button and the other
  // entries open as express keys.
  const int source = option->userValue == penKey ? kKeySourcePenButton : kKeySourceExpressKey;
  ZKeySettingPage* editor = ZKeySettingPage::GetInstance();
  editor->ShowPanel(func, source, kKeyPlacePen);
  editor->SetKeyFunc(option->tag, 0, func, QLatin1String(kPenShortcutOpenerTag));
}

// The message does not say who opened the editor, so the function is stored only when this page's
// tag comes back. The selection is released in either case, as it is on cancel.
void ZPenShortcutPage::OnKeyEditorOK() {
  QString keyName, tag;
  int keyIndex = 0;
  sKeyFunc func;
  ZKeySettingPage::GetInstance()->GetKeyFunc(keyName, keyIndex, func, tag);
  if (tag == QLatin1String(kPenShortcutOpenerTag)) SetPenKeyFunc(keyName, func);
  SelectHiddenMember();
}

// Moves the group's selection to the invisible option, so that a click on the button just edited
// counts as a new selection and opens the editor again.
void ZPenShortcutPage::SelectHiddenMember() {
  if (m_HiddenMember) m_HiddenMember->SetSelected(true, true);
}

void ZPenShortcutPage::OnWinInkChanged(ZOptionUI* option) {
  PenCfg cfg;
  EnableWinInk(option->IsSelected(), cfg);
}

// The whole configuration is loaded, six fields are replaced and everything is saved, which keeps
// the other pen settings. A payload that CurveFromPayload turns down leaves the stored
// configuration as it was.
void ZPenShortcutPage::StorePressureCurve(const Json::Value& payload) {
  PenCfg cfg;
  LoadPenCfg(cfg);
  const int32_t stored[6] = {cfg.Ctr0X, cfg.Ctr0Y, cfg.Ctr1X, cfg.Ctr1Y, cfg.Ctr2X, cfg.Ctr2Y};
  int32_t curve[6];
  if (!CurveFromPayload(payload, CurrentDevice().maxP, stored, curve)) return;
  int32_t* fields[6] = {&cfg.Ctr0X, &cfg.Ctr0Y, &cfg.Ctr1X, &cfg.Ctr1Y, &cfg.Ctr2X, &cfg.Ctr2Y};
  for (int i = 0; i < 6; ++i) *fields[i] = curve[i];
  SavePenCfg(cfg);
}

void ZPenShortcutPage::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::ConfigIndexChanged) ||
      name == QLatin1String(msg::DevConfigChanged) || name == QLatin1String(msg::ReLoadPen)) {
    Reload();
  } else if (name == QLatin1String(msg::ZKeySettingPanel_OK)) {
    OnKeyEditorOK();
  } else if (name == QLatin1String(msg::ZKeySettingPanel_Cancel)) {
    SelectHiddenMember();
  } else if (name == QLatin1String(msg::PressureControlPointChanged)) {
    StorePressureCurve(param.jsParam);
  }
}

bool ZPenShortcutPage::eventFilter(QObject* object, QEvent* event) {
  auto* option = qobject_cast<ZOptionUI*>(object);
  // The bubble is tested because, on the first build, the options get this filter before the
  // bubble exists.
  if (option && m_Bubble && option->objectName() == QLatin1String(kPenKeyOptionName)) {
    if (event->type() == QEvent::Enter && m_Bubble->isHidden()) {
      m_Bubble->move(option->mapTo(this, QPoint(option->width() + 20, 0)));
      // The function is read at each hover, so the bubble shows a fresh edit without the buttons
      // being rebuilt.
      sKeyFunc func;
      ReadPenKeyFunc(option->tag, func);
      m_Bubble->SetText(KeyFuncText(func, QString(), false));
      const QFontMetrics metrics(*GetFont(m_Bubble->fontIndex));
      bool elide = false;
      const int width = PenKeyBubbleWidth(metrics.horizontalAdvance(m_Bubble->text), &elide);
      if (elide) m_Bubble->text = metrics.elidedText(m_Bubble->text, Qt::ElideRight, kBubbleElideWidth);
      m_Bubble->setFixedWidth(width);
      m_Bubble->show();
      m_Bubble->raise();
    } else if (event->type() == QEvent::Leave) {
      m_Bubble->hide();
    }
  }
  return QWidget::eventFilter(object, event);
}

}  // namespace penpanel
