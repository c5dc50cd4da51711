// The device selector and the new-device tip of the device detail page.
#include "penpanel/pages/device/dev_detail_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/language.h"
#include "penpanel/base/small_helpers.h"
#include "penpanel/base/text_window.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/device/device_rules.h"
#include "penpanel/pages/device/page_images.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/img_view.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QApplication>
#include <QTimer>

namespace penpanel {

namespace {

// BuildDevItem gives each mark this object name and SelectMark finds it by the same name, so the
// two must stay in step.
constexpr const char* kMarkName = "ZControlUI_DevItemSlectedStatuUI";
constexpr const char* kDevGroup = "ZDevDetailPage_DevGroup";
constexpr const char* kUuidKey = "UUID";
constexpr const char* kNewDevTipTimer = "ZDevDetailPage_NewDevTipTimer";
constexpr const char* kPlaceholderProduct = "Norvi Tablet";
// Both the drawing of the selector's text and the measuring of its width in RefreshDevList use
// this font index; with two different fonts the name would no longer fit its box.
constexpr int kSelectorFont = 29;
constexpr int kDevEntryHeight = 80;
constexpr int kDevSpacerHeight = 16;

// Both images are set or cleared together, so the arrow never shows in just one of the normal and
// hot states. The target rectangle is 16 wide and 16 high.
void SetArrow(ZCombUI* selector, bool shown) {
  if (shown) {
    selector->SetNormalImageAttr(CachedSkinImage(QStringLiteral("down1.png")), QStringLiteral("dest='-18,10,-2,26'"));
    selector->SetHotImageAttr(CachedSkinImage(QStringLiteral("down1_hot.png")), QStringLiteral("dest='-18,10,-2,26'"));
  } else {
    selector->SetNormalImage(nullptr);
    selector->SetHotImage(nullptr);
  }
}

// A null entry is accepted, so RefreshDevList can pass its result on when the current device is
// not in the list. An entry without a mark, such as a spacer, is left alone. Only one mark is set
// here and no other is cleared.
void SelectMark(QWidget* entry) {
  if (!entry) return;
  if (auto* mark = entry->findChild<ZOptionUI*>(QLatin1String(kMarkName))) mark->SetSelected(true, false);
}

}  // namespace

// Creates the selector with a placeholder text and a provisional width; RefreshDevList later
// replaces both and fills the list. The two signals connected at the end lead to
// OnCombItemSelected, which asks for another device, and OnExpandStatuChanged, which sets the mark
// when the list opens.
ZCombUI* ZDevDetailPage::BuildDevSelector() {
  m_DevSelector = new ZCombUI(m_Owner);
  m_DevSelector->setObjectName(QStringLiteral("ZDevDetailPage_ZCombUI_DevList"));
  m_DevSelector->SetText(QLatin1String(kPlaceholderProduct));
  m_DevSelector->setFixedSize(140, 36);
  m_DevSelector->fontIndex = kSelectorFont;
  m_DevSelector->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_DevSelector->margin = Edges{0, 4, 0, 0};
  m_DevSelector->textColor = QColor::fromRgba(Colors().Text);
  m_DevSelector->hotTextColor = QColor::fromRgba(Colors().Color_Norvi);
  SetArrow(m_DevSelector, true);
  m_DevSelector->SetDropDownOffset(-35, 0);
  if (ZListUI* list = m_DevSelector->GetList()) {
    list->dropWidth = 288;
    list->dropMaxHeight = 550;
    list->SetBkColor(QColor::fromRgba(Colors().SettingPageBK));
    list->SetPadding(0, 16, 0, 16);
    list->radiusX = list->radiusY = 10;
    list->borderWidth = Edges{1, 1, 1, 1};
    list->borderColor = Qt::transparent;
    SetDropShadow(list, GetColor("Shadow"));
  }
  connect(m_DevSelector, &ZCombUI::ItemSelected, this, &ZDevDetailPage::OnCombItemSelected);
  connect(m_DevSelector, &ZCombUI::ExpandStatuChanged, this, &ZDevDetailPage::OnExpandStatuChanged);
  return m_DevSelector;
}

// Loads each picture once and answers later calls from m_DevPictures. The reference points into
// that container, so use or copy it before another picture is added; BuildDevItem copies it at
// once.
const QImage& ZDevDetailPage::DevPicture(const QString& name) {
  auto it = m_DevPictures.find(name);
  if (it == m_DevPictures.end()) {
    std::unique_ptr<QImage> image = LoadDataPackImage(name);
    // A picture that cannot be loaded is stored as an empty image, so later calls get that image
    // without trying the load again.
    it = m_DevPictures.insert(name, image ? *image : QImage());
  }
  return *it;
}

// Builds one list entry: the inner box with picture and name, and the selection mark floating at
// the left edge. The UUID stored on the outer entry is what ties it to its device; both slots read
// it from there, so it must not move to an inner widget.
ZHBoxUI* ZDevDetailPage::BuildDevItem(const QString& uuid, const DeviceInfo& info) {
  auto* entry = new ZHBoxUI();
  entry->setFixedHeight(kDevEntryHeight);
  entry->SetUserString(QLatin1String(kUuidKey), uuid);
  entry->SetText(info.DisplayName());
  // The label in the inner box shows the name. The entry carries the same text, and the
  // transparent colour keeps it from being seen twice.
  entry->textColor = Qt::transparent;
  entry->AddSpace(24);
  auto* inner = new ZHBoxUI();
  inner->SetBkColor(QColor::fromRgba(GetColor("ZDevDetailPage_DevItem_BK")));
  inner->hotBkColor = QColor::fromRgba(GetColor("ZDevDetailPage_DevItem_HotBK"));
  inner->radiusX = inner->radiusY = 10;
  inner->AddSpace(20);
  auto* picture = new ZImgView();
  picture->setFixedSize(60, 60);
  // Centres the picture: 10 above and 60 of picture leave 10 below in an entry 80 high.
  picture->margin = Edges{0, 10, 0, 0};
  QString model = info.modelCode;
  TabletLayout layout;
  // A device without a model code or a layout record keeps an empty picture of the same size, so
  // its name still lines up with the others.
  if (!model.isEmpty() && GetTabletLayoutRec(model, layout)) picture->SetImageCopy(DevPicture(layout.image));
  // The picture, the name and the mark let mouse events through to the widgets beneath them, so
  // they do not block hovering over or choosing the entry.
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  inner->Add(picture);
  inner->AddSpace(10);
  ZLabelUI* name = CreateLabel(QStringLiteral("ZLabelUI_DevName"), info.DisplayName(), Colors().Text, 2, 0, 0);
  name->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  name->setAttribute(Qt::WA_TransparentForMouseEvents);
  inner->Add(name);
  entry->Add(inner);
  entry->AddSpace(20);
  // The marks of all entries share one group name. SelectMark does not unselect the former mark
  // itself, so the group matters here.
  ZOptionUI* mark = CreateOption(QLatin1String(kMarkName), QString(), QColor(Qt::transparent), 0, 6, 40,
                                 QLatin1String(kDevGroup));
  mark->selectedBkColor = QColor::fromRgba(Colors().Color_Norvi);
  mark->SetFloat(true, false, false);
  // Centres the mark vertically: 20 above and 40 of mark leave 20 below in the 80 of the entry.
  mark->SetFloatPos(1, 20);
  mark->setEnabled(false);
  mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  entry->Add(mark);
  return entry;
}

// Rebuilds the whole list from the device list, then brings text, width, mark, arrow and enabled
// state in line with it. The widgets of the old entries are not reused, so keep no pointer to an
// entry across this call.
void ZDevDetailPage::RefreshDevList() {
  // Read before the entries are removed, so that the last line can put the drop-down back as it
  // was.
  const bool wasOpen = m_DevSelector->IsDropDownVisible();
  m_DevSelector->RemoveAll();
  QStringList uuids;
  GetDeviceList(uuids);
  DeviceInfo current;
  GetCurrentDeviceInfo(current);
  QWidget* currentEntry = nullptr;
  for (int i = 0; i < uuids.size(); ++i) {
    DeviceInfo info;
    GetDeviceInfo(uuids[i], info);
    ZHBoxUI* entry = BuildDevItem(uuids[i], info);
    m_DevSelector->AddItem(entry, kDevEntryHeight, true);
    // Spacers stand between entries and not after the last one. Three devices give five items,
    // with the devices at 0, 2 and 4, as SelectionMarkIndex counts them. Six devices need 6 * 80 +
    // 5 * 16 = 560, which is more than the list's height limit of 550.
    if (i + 1 < uuids.size()) {
      auto* spacer = new ZControlUI();
      spacer->setFixedHeight(kDevSpacerHeight);
      m_DevSelector->AddItem(spacer, kDevSpacerHeight, false);
    }
    // Without a current device its UUID is empty and no entry is chosen. Otherwise the first match
    // counts.
    if (!currentEntry && !current.uuid.isEmpty() && uuids[i] == current.uuid) currentEntry = entry;
  }
  const QString name = current.DisplayName();
  m_DevSelector->SetText(name);
  // The selector is as wide as the name plus 24, which leaves room for the arrow: a name 100 wide
  // gives 124.
  m_DevSelector->setFixedWidth(GetTextExtent(name, *GetFont(kSelectorFont)).width() + 24);
  SelectMark(currentEntry);
  // With no device or just one there is nothing to choose, so the selector is disabled and loses
  // its arrow.
  const bool several = uuids.size() > 1;
  m_DevSelector->setEnabled(several);
  SetArrow(m_DevSelector, several);
  m_DevSelector->ShowDropDown(wasOpen);
}

// Sets the mark anew whenever the list opens, because the current device may have changed since
// RefreshDevList built the entries. Closing the list changes nothing.
void ZDevDetailPage::OnExpandStatuChanged(ZCombUI* combo) {
  if (combo != m_DevSelector || !combo->IsDropDownVisible()) return;
  const QString uuid = GetCurrentUuid();
  for (int i = 0;; ++i) {
    // GetItem returning null is what ends this loop; it has no other upper bound.
    QWidget* entry = combo->GetItem(i);
    if (!entry) break;
    const ZControlUI* control = ControlFromWidget(entry);
    // Spacers get no UUID. Should one match an empty current UUID, SelectMark finds no mark in it
    // and nothing is selected.
    if (control && control->GetUserString(QLatin1String(kUuidKey)) == uuid) {
      SelectMark(entry);
      break;
    }
  }
}

// Only asks for the switch by posting SwitchDev with the entry's UUID. The selector's text is not
// touched here; RefreshDevList sets it from the current device. An index without an entry returns
// early and leaves the drop-down as it is.
void ZDevDetailPage::OnCombItemSelected(ZCombUI* combo, int index) {
  if (combo != m_DevSelector) return;
  const ZControlUI* entry = ControlFromWidget(combo->GetItem(index));
  if (!entry) return;
  CmdMsgParam param;
  param.jsParam = Json::Value(Json::objectValue);
  param.jsParam["UUID"] = entry->GetUserString(QLatin1String(kUuidKey)).toStdString();
  PostCmdMsg(QLatin1String(msg::SwitchDev), param);
  combo->ShowDropDown(false);
}

// Builds the tip with an empty text, which ShowNewDevTip fills in. It has to run before the other
// tip methods, since they use m_TipPanel and m_TipText directly.
void ZDevDetailPage::BuildNewDevTip() {
  m_TipPanel = new ZVBoxUI();
  m_TipPanel->setObjectName(QStringLiteral("ZDevDetailPage_ZVBoxUI_NewDevTip"));
  m_TipPanel->setFixedWidth(400);
  m_TipPanel->SetBkColor(QColor::fromRgba(Colors().SettingPageBK));
  m_TipPanel->radiusX = m_TipPanel->radiusY = 8;
  SetDropShadow(m_TipPanel, GetColor("Shadow"));
  m_TipPanel->AddSpace(12);
  auto* header = new ZHBoxUI();
  header->setFixedHeight(21);
  header->AddSpace(16);
  const QImage dot = CachedSkinImage(QStringLiteral("dot_green.png"));
  auto* dotView = new ZImgView(nullptr, &dot);
  dotView->setFixedSize(20, 20);
  header->Add(dotView);
  header->AddSpace(1);
  ZLabelUI* title = CreateLabel(QStringLiteral("ZLabelUI_NewDevTitle"), QStringLiteral("连接到新设备"), Colors().Text, 25, 0, 0);
  title->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->Add(title);
  ZButton* close = CreateButton(QStringLiteral("ZButtonUI_CloseDevConnectedTip"), QString(), 0, 2, 20, 20);
  close->SetNormalImage(CachedSkinImagePtr(QStringLiteral("close3_normal.png")));
  close->SetHotImage(CachedSkinImagePtr(QStringLiteral("close3_hot.png")));
  connect(close, &ZButton::Clicked, this, &ZDevDetailPage::OnBtnClicked);
  header->Add(close);
  header->AddSpace(12);
  m_TipPanel->Add(header);
  m_TipPanel->AddSpace(4);
  m_TipText = CreateLabel(QStringLiteral("ZLabelUI_NewDevText"), QString(), Colors().TipText, 2, 0, 0);
  m_TipText->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_TipText->textOption.setWrapMode(QTextOption::WordWrap);
  // The left margin puts the text under the title, which starts at 16 + 20 + 1 = 37. The text gets
  // 400 - 38 - 16 = 346, just above the 344 per line that TipTextHeight reckons with; change these
  // together.
  m_TipText->margin = Edges{38, 0, 16, 0};
  m_TipPanel->Add(m_TipText);
  m_TipPanel->AddSpace(12);
  m_TipPanel->setFixedHeight(m_TipPanel->GetContentHeight());
  // A notice, not a dialog: it goes by itself and leaves the device picture free.
  auto* timer = new QTimer(m_TipPanel);
  // The timer has no member of its own. The panel owns it, and ShowNewDevTip finds it by this
  // name.
  timer->setObjectName(QLatin1String(kNewDevTipTimer));
  timer->setSingleShot(true);
  connect(timer, &QTimer::timeout, this, [this] { HideNewDevTip(); });
}

// Call this once for each list update: the tracker remembers the list it is given, so a repeated
// call with the same list finds nothing new and leaves the tip as it is.
void ZDevDetailPage::ShowNewDevTip() {
  QStringList uuids;
  GetDeviceList(uuids);
  const QString found = m_TipTracker.Check(uuids, GetCurrentUuid(), GetCurrentMSecs());
  if (found.isEmpty()) return;
  DeviceInfo info;
  GetDeviceInfo(found, info);
  const QString text = Translate(QStringLiteral("您已成功连接")) + QLatin1Char(' ') + info.DisplayName();
  m_TipText->SetText(text);
  // This must be the font m_TipText was created with, or the height would be worked out for
  // another text size.
  const QFont& font = *GetFont(2);
  const QSize extent = GetTextExtent(text, font);
  m_TipText->setFixedHeight(TipTextHeight(extent.width(), extent.height()));
  m_TipPanel->setFixedHeight(m_TipPanel->GetContentHeight());
  m_TipPanel->UpdateLayout();
  m_TipPanel->show();
  m_TipPanel->raise();
  // Starting a running timer restarts it, so a second device found while the tip is up gets the
  // full time.
  m_TipPanel->findChild<QTimer*>(QLatin1String(kNewDevTipTimer))->start(kNewDevTipShowMs);
  // The page sees the application's events only while the tip is up. Installing the same filter
  // again does not double it, so the single removal in HideNewDevTip is enough.
  QApplication::instance()->installEventFilter(this);
}

// May be called when the tip is already hidden. The timer keeps running after an early hide; its
// timeout then merely hides the panel again, and the next ShowNewDevTip restarts it.
void ZDevDetailPage::HideNewDevTip() {
  m_TipPanel->hide();
  QApplication::instance()->removeEventFilter(this);
}

bool ZDevDetailPage::IsNewDevTipVisible() const { return m_TipPanel->IsVisible(); }

}  // namespace penpanel
