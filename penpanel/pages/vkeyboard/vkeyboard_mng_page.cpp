/*
 * Shows the current device's keyboards as a list of radio rows and edits the selected one in a
 * detail panel beside it. Construction builds only the controls: RefreshVKeyBoardList fills the
 * rows, and the row it selects signals OnSelectChanged, which sets m_CurrentGuid and loads the
 * panel through ShowKeyboard. An edit of name, size or transparency finds the board again by model
 * code and m_CurrentGuid, changes it in place, saves the file and then informs the keyboard window
 * or posts a message. A filter on the whole application closes the type panel, drags the scroll
 * bars and commits the name when its edit loses focus.
 */
#include "penpanel/pages/vkeyboard/vkeyboard_mng_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/base/text_window.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/vkeyboard/vkeyboard_ui.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace penpanel {
namespace {

// Holds a pointer to a registry that the application owns. Get() needs one to be installed, while
// Find() may return null, which is why the destructor uses Find().
ServiceSlot<VKeyBoardMngPageRegistry> g_Registry("the keyboard manager page's registry (VKeyBoardMngPageRegistry)");

// These object names double as dispatch keys: the shared slots and the event filter compare
// objectName() with them to tell the controls apart. kTypeName and kItemName are each carried by
// several widgets, which then differ by userValue or tag.
constexpr const char* kAddName = "ZVKeyBoardMngPage_ZButtonUI_AddVK";
constexpr const char* kDeleteName = "ZVKeyBoardMngPage_ZButtonUI_DeleteVK";
constexpr const char* kTypeName = "ZVKeyBoardMngPage_ZOptionUI_VKeyBoardType";
constexpr const char* kItemName = "ZVKeyBoardMngPage_ZOptionUI_VKeyBoardItem";
constexpr const char* kEnableName = "ZVKeyBoardMngPage_ZOptionUI_EnableVKeyBoard";
constexpr const char* kNameEditName = "ZVKeyBoardMngPage_ZEditUI_VKeyBoardName";
constexpr const char* kSizeName = "ZVKeyBoardMngPage_ZSliderUI_Size";
constexpr const char* kTransName = "ZVKeyBoardMngPage_ZSliderUI_Transparency";

constexpr int kColumnWidth = 360;
constexpr int kHeaderHeight = 52;
constexpr int kDetailWidth = 469;
constexpr int kRowHeight = 60;
constexpr int kRowGap = 10;
constexpr int kTypePanelWidth = 210;
constexpr int kTypeGap = 30;
constexpr int kWrapWidth = 369;
constexpr QRgb kEmptyTextColor = 0xFF7C7F81;
constexpr QRgb kSliderHotColor = 0xFF007684;
constexpr int kMaxNameLength = 100;

// The four types in the order the type panel lists them.
constexpr int kTypeOrder[] = {kVKeyLayoutRing, kVKeyLayoutRect, kVKeyLayoutHList, kVKeyLayoutVList};

// An unknown type gives an empty file name; CreateListItem adds the icon only when an image was
// loaded.
QString TypeIcon(int type) {
  switch (type) {
    case kVKeyLayoutRing: return QStringLiteral("ring.png");
    case kVKeyLayoutRect: return QStringLiteral("rect.png");
    case kVKeyLayoutHList: return QStringLiteral("list_h.png");
    case kVKeyLayoutVList: return QStringLiteral("list_v.png");
    default: return QString();
  }
}

// A label whose height grows by one line per kWrapWidth of text width.
ZLabelUI* WrappedLabel(const QString& text, QRgb color, int font, Qt::Alignment align) {
  // The translated text is measured, because its length decides the number of lines. A width of
  // 500 gives 500 / 369 + 1 = 2 lines; a width of exactly 369 also gets 2, so the estimate errs
  // towards more height.
  const QSize extent = GetTextExtent(Translate(text), *GetFont(font));
  ZLabelUI* label = CreateLabel(QString(), text, color, font, 0, extent.height() * (extent.width() / kWrapWidth + 1));
  label->textOption.setAlignment(align);
  label->textOption.setWrapMode(QTextOption::WordWrap);
  return label;
}

ZLabelUI* PlainLabel(const QString& text, int font, int height, Qt::Alignment align) {
  ZLabelUI* label = CreateLabel(QString(), text, GetColor("Text"), font, 0, height);
  label->textOption.setAlignment(align);
  return label;
}

// Tells whether a press on this widget may drag the page's content. Controls that use the mouse
// themselves are excluded by class name, and a widget that belongs to no control never starts a
// drag.
bool IsDragStartControl(QWidget* widget) {
  ZControlUI* control = ControlFromWidget(widget);
  if (!control) return false;
  static const QStringList kActive = {"ZScrollBarUI", "ZButton", "ZOptionUI", "ZEditUI", "ZSliderUI"};
  return !kActive.contains(control->GetClassName());
}

// Measures in font 4, the font BuildDetailPanel gives the name edit; the two must stay the same or
// the cut no longer matches what the edit displays.
int NameWidth(const QString& text) { return GetTextExtent(text, *GetFont(4)).width(); }

}  // namespace

// Grows the prefix one character at a time and relies on the width not shrinking as it grows. With
// 20 characters of 10 px each, the text is 200 px wide, the prefixes of 10 to 16 characters fit,
// the one of 17 is 170 px and ends the loop, and 16 characters are returned. At 20 px each, the
// first prefix is already 200 px, so `best` stays empty and the text comes back whole.
QString CutVKeyBoardName(const QString& text, int (*widthOf)(const QString&)) {
  if (text.size() <= kVKeyNameMinChars || widthOf(text) <= kVKeyNameMaxPx) return text;
  QString best;
  for (int n = kVKeyNameMinChars; n < text.size(); ++n) {
    const QString prefix = text.left(n);
    if (widthOf(prefix) > kVKeyNameMaxPx) break;
    best = prefix;
  }
  return best.isEmpty() ? text : best;
}

void InstallVKeyBoardMngPageRegistry(VKeyBoardMngPageRegistry* registry) { g_Registry.Install(registry); }

// The order matters: OnMousePress uses m_TypePanel and OnCmdMsg uses m_Enable without a null
// check, so the filter and the message handler are hooked up only after BuildUI has made the
// controls. No list is loaded here, and m_Preview stays null until a row is selected.
ZVKeyBoardMngPage::ZVKeyBoardMngPage(QWidget& owner, QWidget* parent) : ZControlUI(parent), m_Owner(owner) {
  g_Registry.Get().page = this;
  setObjectName(QStringLiteral("ZVKeyBoardMngPage"));
  BuildUI();
  qApp->installEventFilter(this);
  ICmdMsgHandler::Register(this, CallHandlerOnCmdMsg);
}

// Both hookups are undone before the members and child widgets go, so no message or event reaches
// a half-destroyed page. The registry entry is cleared only if it still points here, since a page
// made later has already replaced it.
ZVKeyBoardMngPage::~ZVKeyBoardMngPage() {
  ICmdMsgHandler::Unregister(this);
  qApp->removeEventFilter(this);
  // The registry may have gone first, at the end of an application that left the page to its owner.
  if (VKeyBoardMngPageRegistry* registry = g_Registry.Find(); registry && registry->page == this)
    registry->page = nullptr;
}

ZVKeyBoardMngPage* ZVKeyBoardMngPage::Instance() { return g_Registry.Get().page; }

// Asked anew on each call, so the page follows a change of the current device. Methods that make
// several store calls read it once into `code`, which keeps those calls on one device.
QString ZVKeyBoardMngPage::ModelCode() const {
  DeviceInfo info;
  GetCurrentDeviceInfo(info);
  return info.modelCode;
}

// ---- building ----

void ZVKeyBoardMngPage::BuildUI() {
  setFocusPolicy(Qt::ClickFocus);
  SetUpPopup(this, PopupKind::kTranslucentPage);
  SetWidgetBkColor(this, Qt::transparent);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(30, 20, 30, 38);

  auto* root = new ZHBoxUI();
  root->setObjectName(QStringLiteral("ZVKeyBoardMngPage_Root"));
  root->SetBkColor(SkinColor("ZVKeyBoardMngPage_BK"));
  root->radiusX = root->radiusY = 10;
  root->SetHScrollEnable(false, false);
  root->Add(BuildListColumn());
  root->AddLine(GetColor("HLine"), kHeaderHeight, kHeaderHeight, 1);

  m_RightTab = new ZTabCtrl();
  m_RightTab->setObjectName(QStringLiteral("ZVKeyBoardMngPage_RightTab"));
  SetWidgetBkColor(m_RightTab, Qt::transparent);
  // The page order is shared with RefreshVKeyBoardList: index 0 is the blank page shown when there
  // are no keyboards, index 1 the detail panel. m_LeftTab uses the same two indexes for its empty
  // panel and its list.
  m_RightTab->GetTabWidget()->addTab(new ZControlUI(), QString());
  m_RightTab->GetTabWidget()->addTab(BuildDetailPanel(), QString());
  root->Add(m_RightTab);
  layout->addWidget(root);
}

ZVBoxUI* ZVKeyBoardMngPage::BuildListColumn() {
  m_LeftColumn = new ZVBoxUI();
  m_LeftColumn->setObjectName(QStringLiteral("ZVKeyBoardMngPage_LeftColumn"));
  m_LeftColumn->setFixedWidth(kColumnWidth);
  m_LeftColumn->SetPadding(24, 0, 20, 10);

  auto* header = new ZHBoxUI();
  header->setFixedHeight(kHeaderHeight);
  header->Add(PlainLabel(QStringLiteral("虚拟键盘"), 25, 0, Qt::AlignLeft | Qt::AlignVCenter));
  // Both header buttons report to the one OnClicked slot, which tells them apart by the name given
  // here.
  auto makeButton = [this](const char* name, const char* image, const char* hot, const char* tip) {
    ZButton* b = CreateButton(QLatin1String(name), QString(), GetColor("Text"), 0, 24, 24);
    b->SetNormalImage(LoadSkinImage(QLatin1String(image)));
    b->SetHotImage(LoadSkinImage(QLatin1String(hot)));
    b->setToolTip(Translate(QString::fromUtf8(tip)));
    b->margin.top = 14;
    connect(b, &ZButton::Clicked, this, &ZVKeyBoardMngPage::OnClicked);
    return b;
  };
  header->Add(makeButton(kDeleteName, "delete_vk.png", "deletevk_hot.png", "删除"));
  header->AddSpace(10);
  // Kept as a member because RefreshVKeyBoardList hides it once the device has kMaxVKeyBoards
  // keyboards.
  m_AddButton = makeButton(kAddName, "add_vk.png", "addvk_hot.png", "新建");
  header->Add(m_AddButton);
  m_LeftColumn->Add(header);

  m_LeftTab = new ZTabCtrl();
  m_LeftTab->setObjectName(QStringLiteral("ZVKeyBoardMngPage_LeftTab"));
  SetWidgetBkColor(m_LeftTab, Qt::transparent);
  m_LeftTab->GetTabWidget()->addTab(BuildEmptyPanel(), QString());
  m_List = new ZVBoxUI();
  m_List->setObjectName(QStringLiteral("ZVKeyBoardMngPage_List"));
  m_List->SetVScrollEnable(true, false);
  m_List->SetPadding(0, 0, 2, 0);
  m_LeftTab->GetTabWidget()->addTab(m_List, QString());
  m_LeftColumn->Add(m_LeftTab);
  m_LeftColumn->Add(BuildTypePanel());
  m_TypePanel->setVisible(false);  // after Add, which shows its child
  return m_LeftColumn;
}

// The type buttons all carry kTypeName; the layout type travels in userValue, from where OnClicked
// passes it to AddKeyboard.
ZButton* ZVKeyBoardMngPage::CreateTypeButton(int type) {
  ZButton* b = CreateButton(QLatin1String(kTypeName), GetVKeyBoardTypeName(type), GetColor("Text"), 2, 0, 40);
  b->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  b->textOption.setWrapMode(QTextOption::NoWrap);
  // The icon takes the first 40 px of the button, so 50 leaves a gap of 10 before the text.
  b->textPadding.left = 50;
  b->elide = true;
  b->setToolTip(b->text);
  b->hotBkColor = SkinColor("ZVKeyBoardMngPage_VKeyTypeBtn_HotBK");
  b->radiusX = b->radiusY = 6;
  const QImage icon = GetSkinImage(TypeIcon(type));
  b->SetNormalImageAttr(icon, QStringLiteral("dest='0,0,40,40'"));
  b->SetHotImageAttr(icon, QStringLiteral("dest='0,0,40,40'"));
  b->userValue = type;
  connect(b, &ZButton::Clicked, this, &ZVKeyBoardMngPage::OnClicked);
  return b;
}

ZVBoxUI* ZVKeyBoardMngPage::BuildTypePanel() {
  m_TypePanel = new ZVBoxUI();
  m_TypePanel->setObjectName(QStringLiteral("ZVKeyBoardMngPage_TypePanel"));
  // The panel floats over the column instead of taking a place in its flow, so opening it does not
  // push the list down. Its y position is the header height, which puts it right under the
  // buttons.
  m_TypePanel->SetFloat(true, false, false);
  m_TypePanel->SetFloatPos(-1, kHeaderHeight);
  m_TypePanel->setFixedWidth(kTypePanelWidth);
  m_TypePanel->SetBkColor(SkinColor("ZVKeyBoardMngPage_VKeyTypePanel_BK"));
  m_TypePanel->radiusX = m_TypePanel->radiusY = 10;
  m_TypePanel->SetPadding(10, 20, 10, 20);
  SetDropShadow(m_TypePanel, GetColor("Shadow"));
  bool first = true;
  for (int type : kTypeOrder) {
    if (!first) m_TypePanel->AddSpace(kTypeGap);
    first = false;
    m_TypePanel->Add(CreateTypeButton(type));
  }
  // Read only after the buttons are in, as it depends on them: four buttons of 40 px and three
  // gaps of 30 px alone make 250 px.
  m_TypePanel->setFixedHeight(m_TypePanel->GetContentHeight());
  m_TypePanel->setVisible(false);
  return m_TypePanel;
}

ZVBoxUI* ZVKeyBoardMngPage::BuildEmptyPanel() {
  auto* panel = new ZVBoxUI();
  panel->setObjectName(QStringLiteral("ZVKeyBoardMngPage_EmptyPanel"));
  panel->AddStretch();
  auto* imageRow = new ZHBoxUI();
  imageRow->setFixedHeight(100);
  imageRow->AddStretch();
  auto* image = new ZControlUI();
  image->setFixedWidth(100);
  image->SetBkImageAttr(GetSkinImage(QStringLiteral("nodev.png")), QString());
  imageRow->Add(image);
  imageRow->AddStretch();
  panel->Add(imageRow);
  panel->Add(WrappedLabel(QStringLiteral("您没有添加任何键盘"), kEmptyTextColor, 25, Qt::AlignCenter));
  panel->AddSpace(8);
  panel->Add(WrappedLabel(QStringLiteral("需要添加键盘后才能执行相关操作"), kEmptyTextColor, 0, Qt::AlignCenter));
  panel->AddStretch();
  return panel;
}

namespace {

// Gives both sliders one look. The insets of 6 px above and below leave a track 2 px high in the
// 14 px control, with the 12 px thumb drawn over it.
ZSliderUI* MakeSlider(const char* name, int minimum, int maximum, int ticks) {
  auto* s = new ZSliderUI(0, true);
  s->setObjectName(QLatin1String(name));
  s->minimum = minimum;
  s->maximum = maximum;
  s->tickCount = ticks;
  s->setFixedHeight(14);
  s->thumbWidth = s->thumbHeight = 12;
  s->SetThumbImage(LoadSkinImage(QStringLiteral("dot_normal.png")));
  s->SetThumbHotImage(LoadSkinImage(QStringLiteral("dot_hot.png")));
  s->SetBkColor(SkinColor("SliderBK"));
  s->bkInset = {10, 6, 10, 6};
  s->trackInset = {10, 6, 10, 6};
  s->trackColor = SkinColor("Color_Norvi");
  s->trackHotColor = QColor::fromRgba(kSliderHotColor);
  s->margin = {50, 8, 38, 0};
  return s;
}

// The spacers bring the two words close to the ends of the track, which starts 60 px in on the
// left (margin 50 plus inset 10) and ends 48 px before the right edge (38 plus 10).
ZHBoxUI* EndLabels(const QString& low, const QString& high) {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(30);
  row->AddSpace(58);
  row->Add(PlainLabel(low, 3, 30, Qt::AlignLeft | Qt::AlignVCenter));
  row->Add(PlainLabel(high, 3, 30, Qt::AlignRight | Qt::AlignVCenter));
  row->AddSpace(50);
  return row;
}

// A titled slider with a word at either end.
struct KeyboardSlider {
  const char* title;
  const char* name;
  int minimum;
  int maximum;
  int ticks;
  const char* low;
  const char* high;
};
constexpr KeyboardSlider kSizeRow = {"尺寸", kSizeName, 1, 5, 4, "小", "大"};
constexpr KeyboardSlider kTransparencyRow = {"透明度", kTransName, 0, 50, 1, "不透明", "透明"};

// Adds title, slider and end words as one block and returns the slider, so that the caller can
// keep it and connect its own ValueChanged slot. The row's texts are UTF-8 bytes and are decoded
// here.
ZSliderUI* AddKeyboardSlider(ZVBoxUI* box, const KeyboardSlider& row) {
  box->Add(PlainLabel(QString::fromUtf8(row.title), 3, 20, Qt::AlignLeft | Qt::AlignVCenter));
  box->AddSpace(8);
  ZSliderUI* slider = MakeSlider(row.name, row.minimum, row.maximum, row.ticks);
  box->Add(slider);
  box->AddSpace(5);
  box->Add(EndLabels(QString::fromUtf8(row.low), QString::fromUtf8(row.high)));
  box->AddSpace(20);
  return slider;
}

}  // namespace

ZVBoxUI* ZVKeyBoardMngPage::BuildDetailPanel() {
  m_Detail = new ZVBoxUI();
  m_Detail->setObjectName(QStringLiteral("ZVKeyBoardMngPage_Detail"));
  m_Detail->setFixedWidth(kDetailWidth);
  m_Detail->SetPadding(24, 10, 24, 10);
  m_Detail->SetVScrollEnable(true, false);

  auto* enableRow = new ZHBoxUI();
  enableRow->setFixedHeight(32);
  enableRow->Add(PlainLabel(QStringLiteral("启用键盘"), 3, 32, Qt::AlignLeft | Qt::AlignVCenter));
  m_Enable = CreateOption(QLatin1String(kEnableName), QString(), Qt::black, 2, 36, 20, QString());
  m_Enable->margin.top = 6;
  m_Enable->SetNormalImage(LoadSkinImage(QStringLiteral("check_normal.png")));
  m_Enable->SetSelectedImage(LoadSkinImage(QStringLiteral("check_selected.png")));
  m_Enable->SetHotImage(LoadSkinImage(QStringLiteral("check_hot.png")));
  m_Enable->SetSelectedHotImage(LoadSkinImage(QStringLiteral("check_selectedhot.png")));
  connect(m_Enable, &ZOptionUI::SelectChanged, this, &ZVKeyBoardMngPage::OnSelectChanged);
  enableRow->Add(m_Enable);
  m_Detail->Add(enableRow);
  m_Detail->AddSpace(10);
  m_Detail->Add(WrappedLabel(QStringLiteral("开启后虚拟键盘在电脑桌面显示"), GetColor("TipText"), 2,
                             Qt::AlignLeft | Qt::AlignVCenter));
  m_Detail->AddSpace(20);

  m_Detail->Add(PlainLabel(QStringLiteral("名称"), 3, 30, Qt::AlignLeft | Qt::AlignVCenter));
  m_Detail->AddSpace(8);
  m_NameEdit = new ZEditUI(nullptr, 10, 5, 5, 5);
  // OnTextChanged and the FocusOut case of eventFilter both look for this name; without it the
  // width cut and the saving of the name stop working.
  m_NameEdit->SetObjectName(QLatin1String(kNameEditName));
  m_NameEdit->setFixedHeight(48);
  m_NameEdit->SetTextColor(SkinColor("Text"));
  m_NameEdit->SetFont(4);
  m_NameEdit->SetTextPadding(10, 5, 5, 5);
  m_NameEdit->radiusX = m_NameEdit->radiusY = 10;
  m_NameEdit->borderWidth = {1, 1, 1, 1};
  m_NameEdit->borderColor = SkinColor("Edit_BD");
  m_NameEdit->SetBkColor(SkinColor("ParagraphBK"));
  m_NameEdit->SetMaxLength(kMaxNameLength);
  connect(m_NameEdit, &ZEditUI::TextChanged, this, &ZVKeyBoardMngPage::OnTextChanged);
  m_Detail->Add(m_NameEdit);
  m_Detail->AddSpace(20);

  m_SizeSlider = AddKeyboardSlider(m_Detail, kSizeRow);
  connect(m_SizeSlider, &ZSliderUI::ValueChanged, this, &ZVKeyBoardMngPage::OnSizeChanged);
  m_TransSlider = AddKeyboardSlider(m_Detail, kTransparencyRow);
  connect(m_TransSlider, &ZSliderUI::ValueChanged, this, &ZVKeyBoardMngPage::OnTransparencyChanged);

  m_Detail->Add(PlainLabel(QStringLiteral("按键设置"), 3, 20, Qt::AlignLeft | Qt::AlignVCenter));
  m_Detail->AddSpace(12);
  // Stays empty here; ShowKeyboard puts a new preview into it for each selected keyboard and sets
  // its height.
  m_KeyArea = new ZHBoxUI();
  m_KeyArea->setObjectName(QStringLiteral("ZVKeyBoardMngPage_KeyArea"));
  m_Detail->Add(m_KeyArea);
  m_Detail->AddStretch();
  return m_Detail;
}

ZOptionUI* ZVKeyBoardMngPage::CreateListItem(const QString& guid, const QString& name, int type) {
  // The group name contains this page's address, so selecting a row in one page cannot deselect a
  // row in another page that exists at the same time.
  ZOptionUI* row = CreateOption(QLatin1String(kItemName), name, SkinColor("Text"), 2, 0, kRowHeight,
                                QStringLiteral("Group_VKeyBoard:%1").arg(reinterpret_cast<quintptr>(this)));
  row->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->textOption.setWrapMode(QTextOption::NoWrap);
  row->elide = true;
  // 60 px on the left clear the type icon, which ends at 49, and 40 px on the right clear the
  // radio image.
  row->textPadding = {60, 0, 40, 0};
  row->SetBkColor(SkinColor("ZVKeyBoardMngPage_VKOpt_BK"));
  row->hotBkColor = SkinColor("ZVKeyBoardMngPage_VKOpt_HotBK");
  row->selectedHotBkColor = SkinColor("ZVKeyBoardMngPage_VKOpt_HotBK");
  row->selectedBkColor = Qt::transparent;
  row->hotTextColor = SkinColor("Color_Norvi");
  row->selectedHotTextColor = SkinColor("Color_Norvi");
  row->hotBorderColor = SkinColor("Color_Norvi");
  row->borderWidth = {1, 1, 1, 1};
  row->borderColor = Qt::transparent;
  row->radiusX = row->radiusY = 7;
  if (auto icon = LoadSkinImage(TypeIcon(type)))
    row->AddIconItem(std::make_unique<sIconItem>(std::move(icon), 10, 10, 49, 49, 0, 0, 0, 0), QStringLiteral("type"));
  // The image box is 24 by 24 px, from -34 to -10 across and from 18 to 42 down, which leaves 18
  // px above and below it in the 60 px row.
  row->SetNormalImageAttr(GetSkinImage(QStringLiteral("radio_normal.png")), QStringLiteral("dest='-34,18,-10,42'"));
  row->SetHotImageAttr(GetSkinImage(QStringLiteral("radio_normalhot.png")), QStringLiteral("dest='-34,18,-10,42'"));
  row->SetSelectedImageAttr(GetSkinImage(QStringLiteral("radio_selected.png")), QStringLiteral("dest='-34,18,-10,42'"));
  // The guid is the row's identity: OnSelectChanged copies it into m_CurrentGuid and FindListItem
  // searches by it, so renaming a keyboard never breaks the link.
  row->tag = guid;
  connect(row, &ZOptionUI::SelectChanged, this, &ZVKeyBoardMngPage::OnSelectChanged);
  return row;
}

// Returns null when no row carries the guid, so callers must check the result.
ZOptionUI* ZVKeyBoardMngPage::FindListItem(const QString& guid) const {
  for (ZOptionUI* row : m_List->findChildren<ZOptionUI*>(QLatin1String(kItemName)))
    if (row->tag == guid) return row;
  return nullptr;
}

// ---- the list ----

void ZVKeyBoardMngPage::RefreshVKeyBoardList(const QString& guid) {
  // An empty guid means "keep the current selection"; callers pass one to select another keyboard,
  // as AddKeyboard does with the new one. The add button is visible with 19 keyboards and hidden
  // with 20.
  std::vector<QString> ids;
  GetVKeyBoardIDs(ModelCode(), ids);
  m_AddButton->setVisible(static_cast<int>(ids.size()) < kMaxVKeyBoards);
  RebuildList(guid.isEmpty() ? m_CurrentGuid : guid);
  const int page = ids.empty() ? 0 : 1;
  m_LeftTab->SetCurSel(page);
  m_RightTab->SetCurSel(page);
}

// Makes one row per stored keyboard and selects the one with `guid`, or the first row if that one
// is gone. With no rows it returns early and leaves m_CurrentGuid and the detail controls as they
// were; RefreshVKeyBoardList then hides them behind tab page 0.
void ZVKeyBoardMngPage::RebuildList(const QString& guid) {
  m_List->RemoveAll();
  m_List->SetPadding(0, 0, 2, 0);
  const QString code = ModelCode();
  std::vector<QString> ids;
  GetVKeyBoardIDs(code, ids);
  ZOptionUI* toSelect = nullptr;
  ZOptionUI* first = nullptr;
  for (size_t i = 0; i < ids.size(); ++i) {
    const sVKeyBoard* board = FindVKeyBoard(code, ids[i]);
    // An id without a record gets no row, so the first row need not belong to ids[0]; that is why
    // `first` is tracked separately.
    if (!board) continue;
    ZOptionUI* row = CreateListItem(ids[i], board->CustomName, board->LayoutType);
    m_List->Add(row);
    if (i + 1 < ids.size()) m_List->AddSpace(kRowGap);
    if (!first) first = row;
    if (ids[i] == guid && !toSelect) toSelect = row;
  }
  if (!toSelect) toSelect = first;
  if (!toSelect) return;
  // This selection is what fills the detail panel: ShowKeyboard is called only from
  // OnSelectChanged, so the row has to emit its signal here.
  toSelect->SetSelected(true, true);
  // The new rows need their positions before GetChildPos can be asked. With rows of 60 px and gaps
  // of 10 px, the fourth row starts 210 px down, and the list scrolls there.
  m_List->UpdateLayout();
  int pos = 0;
  if (m_List->GetChildPos(toSelect, pos)) m_List->SetVScrollPos(pos);
}

// Loads the stored values into the controls. A change signal raised here would count as a user's
// edit: OnSizeChanged, for one, would save the file and bring up the keyboard window just because
// a row was selected. If the board is not found, the controls keep their previous values and only
// the preview is replaced.
void ZVKeyBoardMngPage::ShowKeyboard(const QString& guid) {
  const QString code = ModelCode();
  if (const sVKeyBoard* board = FindVKeyBoard(code, guid)) {
    // Remembers the name as displayed, which is the translation of the stored one; CommitName
    // compares against it to see whether the user typed anything.
    m_ShownName = Translate(board->CustomName);
    m_NameEdit->SetText(m_ShownName, false);
    m_SizeSlider->SetValue(board->Size, false);
    m_TransSlider->SetValue(board->Transparency, false);
    m_Enable->SetSelected(ZVKeyBoardWnd::IsVKeyBoardVisible(code, guid), false);
  }
  m_KeyArea->RemoveAll();
  m_Preview = new ZVKeyBoardUI(guid);
  m_KeyArea->AddStretch();
  m_KeyArea->Add(m_Preview);
  m_KeyArea->AddStretch();
  // The preview fixes its own size while it is constructed, so its minimum height is already its
  // real height, for example 360 for the ring and 120 for the horizontal list.
  m_KeyArea->setFixedHeight(m_Preview->minimumHeight());
  m_Detail->UpdateLayout();
}

// The store returns the new keyboard's guid, and passing it on makes the rebuilt list select that
// keyboard and scroll to it.
void ZVKeyBoardMngPage::AddKeyboard(int type) {
  m_TypePanel->setVisible(false);
  const QString guid = AddVKeyBoard(ModelCode(), type);
  SaveVKeyBoardFile();
  RefreshVKeyBoardList(guid);
}

void ZVKeyBoardMngPage::DeleteKeyboard() {
  const QString code = ModelCode();
  // With nothing valid selected, no question is asked.
  if (!FindVKeyBoard(code, m_CurrentGuid)) return;
  ZMsgDlg dlg(window(), ZMsgDlg::kOK | ZMsgDlg::kCancel);
  dlg.setObjectName(QStringLiteral("ZVKeyBoardMngPage_DeleteDlg"));
  dlg.title->SetText(QStringLiteral("确定要删除吗？"));
  dlg.text->SetText(QStringLiteral("此操作不可撤回，将永久删除"));
  dlg.cancelButton->SetText(QStringLiteral("取消"));
  dlg.okButton->SetText(QStringLiteral("确定"));
  if (dlg.DoModal() != 1) return;
  const QString guid = m_CurrentGuid;
  std::vector<QString> ids;
  GetVKeyBoardIDs(code, ids);
  // The place counts from 0 and has to be found before the deletion, because afterwards the guid
  // is no longer in the list. Deleting the third of five keyboards gives 2, which
  // RenumberStoredVKeyBoardFuncs needs.
  const int place = static_cast<int>(std::find(ids.begin(), ids.end(), guid) - ids.begin());
  DeleteVKeyBoard(code, guid);
  SaveVKeyBoardFile();
  // Keys that open a keyboard by its place keep opening the same one.
  RenumberStoredVKeyBoardFuncs(code, place);
  CmdMsgParam p;
  p.jsParam = Json::Value(Json::objectValue);
  p.jsParam["DevRDCode"] = code.toStdString();
  p.jsParam["VKeyBoardID"] = guid.toStdString();
  PostCmdMsg(QLatin1String(msg::VKeyboardDeleted), p);
  // The deleted guid must not be looked for again. With both it and the argument empty,
  // RebuildList matches no row and selects the first one.
  m_CurrentGuid.clear();
  RefreshVKeyBoardList(QString());
}

// Stores the edit's text for the keyboard selected when focus leaves. An empty edit never clears a
// name: the stored name returns, or a generated one if nothing was stored. The file is saved and
// the message posted on each loss of focus, whether or not the name differs.
void ZVKeyBoardMngPage::CommitName() {
  const QString code = ModelCode();
  sVKeyBoard* board = FindVKeyBoard(code, m_CurrentGuid);
  if (!board) return;
  QString name = m_NameEdit->GetText();
  if (name.isEmpty()) {
    name = board->CustomName.isEmpty() ? MakeVKeyBoardName(code, *board) : board->CustomName;
    m_NameEdit->SetText(Translate(name), true);
    m_ShownName = Translate(name);
  } else if (name == m_ShownName.trimmed()) {
    // Unchanged: the stored (possibly source-language) name stays as it is.
    name = board->CustomName;
  }
  board->CustomName = name;
  SaveVKeyBoardFile();
  CmdMsgParam p;
  p.jsParam = Json::Value(Json::objectValue);
  p.jsParam["RDCode"] = code.toStdString();
  p.jsParam["VKeyBoardID"] = m_CurrentGuid.toStdString();
  PostCmdMsg(QLatin1String(msg::VKeyBoard_NameChanged), p);
  // Only this row's text is replaced; a full refresh would build all rows and the preview again.
  if (ZOptionUI* row = FindListItem(m_CurrentGuid)) row->SetText(name);
}

// ---- handlers ----

void ZVKeyBoardMngPage::OnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == QLatin1String(kAddName)) {
    // The panel overlaps the list, so it is raised above it, and the column is laid out again to
    // place it. A press on the add button while the panel is open first hides it in OnMousePress;
    // the click that follows shows it again.
    m_TypePanel->setVisible(true);
    m_TypePanel->raise();
    m_LeftColumn->UpdateLayout();
  } else if (name == QLatin1String(kDeleteName)) {
    DeleteKeyboard();
  } else if (name == QLatin1String(kTypeName)) {
    AddKeyboard(static_cast<int>(button->userValue));
  }
}

void ZVKeyBoardMngPage::OnSelectChanged(ZOptionUI* option) {
  if (!option) return;
  const QString name = option->objectName();
  if (name == QLatin1String(kItemName)) {
    // A row that reports losing its selection is ignored; only the newly selected one changes
    // m_CurrentGuid.
    if (!option->IsSelected()) return;
    m_CurrentGuid = option->tag;
    ShowKeyboard(m_CurrentGuid);
  } else if (name == QLatin1String(kEnableName)) {
    // The switch controls the window, not a stored field. It passes a time of 0, whereas the
    // slider slot passes kVKeyWndPreviewMs.
    const QString code = ModelCode();
    if (FindVKeyBoard(code, m_CurrentGuid))
      ZVKeyBoardWnd::ShowVKeyBoard(m_Owner, code, m_CurrentGuid, option->IsSelected(), 0, false);
  }
}

// Cuts while the user types. The edit is written to only when the cut changed something, so text
// that fits is left untouched.
void ZVKeyBoardMngPage::OnTextChanged(ZEditUI* edit, QString text) {
  if (!edit || edit->objectName() != QLatin1String(kNameEditName)) return;
  const QString cut = CutVKeyBoardName(text, NameWidth);
  if (cut != text) edit->SetText(cut, false);
}

// Each value is saved at once, then the window is shown for kVKeyWndPreviewMs so that the new size
// can be seen even if the keyboard is switched off. The board is changed first, because the window
// is told only the guid and not the value.
void ZVKeyBoardMngPage::OnSizeChanged(ZSliderUI*, int value) {
  const QString code = ModelCode();
  sVKeyBoard* board = FindVKeyBoard(code, m_CurrentGuid);
  if (!board) return;
  board->Size = value;
  SaveVKeyBoardFile();
  ZVKeyBoardWnd::ShowVKeyBoard(m_Owner, code, m_CurrentGuid, true, kVKeyWndPreviewMs, false);
}

void ZVKeyBoardMngPage::OnTransparencyChanged(ZSliderUI*, int value) {
  const QString code = ModelCode();
  sVKeyBoard* board = FindVKeyBoard(code, m_CurrentGuid);
  if (!board) return;
  board->Transparency = value;
  SaveVKeyBoardFile();
  ZVKeyBoardWnd::ApplyTransparency(m_Owner, code, m_CurrentGuid, kVKeyWndPreviewMs);
}

void ZVKeyBoardMngPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::VKeyBoardWndVisibleStatuChanged)) {
    // The window's visibility can change without the switch, for instance through the preview
    // after a size change, so the switch is set from the window's actual state.
    m_Enable->SetSelected(ZVKeyBoardWnd::IsVKeyBoardVisible(ModelCode(), m_CurrentGuid), false);
  } else if (name == QLatin1String(msg::VKeyboardChanged)) {
    RefreshVKeyBoardList(QString());
  }
}

// ---- the application-wide filter ----

void ZVKeyBoardMngPage::OnMousePress(QObject* watched, QMouseEvent* e) {
  // Handles two independent things: a press outside the open type panel closes it, while one
  // inside leaves it open so that the click can reach its button; then a press on inactive content
  // may start a scroll drag.
  const QPoint global = e->globalPos();
  if (m_TypePanel->isVisible() && !QRect(m_TypePanel->mapToGlobal(QPoint(0, 0)), m_TypePanel->size()).contains(global))
    m_TypePanel->setVisible(false);
  auto* widget = qobject_cast<QWidget*>(watched);
  // One press can pass the application filter several times, for the window object and for each
  // widget it propagates through. Accepting only a direct child of the page lets a drag begin for
  // just one of them.
  if (!widget || widget->parentWidget() != this || !m_Detail) return;
  // Returns true when the press lies in the area, even if no drag starts there, so the second area
  // is tried only for presses outside the first. The left column counts as a whole, but what it
  // scrolls is m_List inside it.
  auto tryDrag = [&](QWidget* area, ZBoxUI* box) {
    if (!area->isVisible() || !QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).contains(global)) return false;
    QWidget* under = area->childAt(area->mapFromGlobal(global));
    if (under && IsDragStartControl(under) && box->vScrollBar) box->vScrollBar->BeginDrag(e);
    return true;
  };
  if (!tryDrag(m_Detail, m_Detail)) tryDrag(m_LeftColumn, m_List);
}

// Only observes: it returns false for each event, so the normal handling continues. Listening
// application-wide lets a drag go on, and end, when the mouse has left the area where it began.
// Moves and releases go to both scroll bars, although OnMousePress starts a drag on one at most.
bool ZVKeyBoardMngPage::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      OnMousePress(watched, static_cast<QMouseEvent*>(e));
      break;
    case QEvent::MouseMove:
      if (m_Detail && m_Detail->vScrollBar) m_Detail->vScrollBar->DragTo(static_cast<QMouseEvent*>(e));
      if (m_List && m_List->vScrollBar) m_List->vScrollBar->DragTo(static_cast<QMouseEvent*>(e));
      break;
    case QEvent::MouseButtonRelease:
      if (m_Detail && m_Detail->vScrollBar) m_Detail->vScrollBar->EndDrag();
      if (m_List && m_List->vScrollBar) m_List->vScrollBar->EndDrag();
      break;
    case QEvent::FocusOut:
      // The current keyboard's name is stored here, when the edit is left, and not on each
      // keystroke.
      if (watched->objectName() == QLatin1String(kNameEditName)) CommitName();
      break;
    default:
      break;
  }
  return false;
}

}  // namespace penpanel
