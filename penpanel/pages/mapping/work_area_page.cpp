/*
 * Builds the work-area page and keeps three things in step: the stored mapping record, the
 * controls and the preview. User choices arrive through slots and the key filter, other changes as
 * named messages in OnCmdMsg; both change m_Cfg through the driver link's functions.
 * ApplyConfigToUI then shows the record again, with signals held back so that showing does not
 * store. A drag in the preview and typing in the area boxes take narrower paths, since a full
 * refresh would disturb the input in progress. The boxes show the area as the preview displays it
 * under the current rotation, while the record holds it in stored form, so typed values are
 * converted on the way in.
 */
#include "penpanel/pages/mapping/work_area_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/display_info.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/string_util.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/pages/mapping/mapping_math.h"
#include "penpanel/pages/mapping/screen_mapping_ui.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"
#include "platform/inject/vk_keysyms.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace penpanel {
namespace {

// These object names are given when the controls are built and used again with findChild, so both
// sides must share the constant.
constexpr char kAllScreenName[] = "COptionUI_AllScreen";
constexpr char kEditsName[] = "ZHBoxUI_Edits";
constexpr char kRotateGroup[] = "Group_Rotate";
// Left, top, right, bottom: FillAreaEdits and CommitAreaEdits index their value arrays by position
// in this list, so a new order here needs the same order there. The bar's own order in kAreaEdits
// is separate, because the boxes are found by name.
constexpr const char* kEditNames[] = {"ZEditUI_Left", "ZEditUI_Top", "ZEditUI_Right", "ZEditUI_Bottom"};
// Counts the point as well, so 0.125 just fits.
constexpr int kEditMaxLength = 5;

struct RotateOption {
  const char* name;
  const char* text;
  // Degrees, compared for equality with the record's RotateAngle; a record with another angle
  // leaves the options as they were.
  int angle;
};
constexpr RotateOption kRotateOptions[] = {{"COptionUI_Rotate0", "0°", 0},
                                           {"COptionUI_Rotate90", "90°", 90},
                                           {"COptionUI_Rotate180", "180°", 180},
                                           {"COptionUI_Rotate270", "270°", 270}};

// The four area boxes, each behind its icon, in the order the bar shows them.
struct AreaEdit {
  const char* icon;
  const char* name;
};
constexpr AreaEdit kAreaEdits[] = {{"area_top.png", "ZEditUI_Top"},
                                   {"area_bottom.png", "ZEditUI_Bottom"},
                                   {"area_left.png", "ZEditUI_Left"},
                                   {"area_right.png", "ZEditUI_Right"}};

struct AreaModelEntry {
  const char* text;
  const char* name;
};
// The position of an entry is its AreaModel value, because ApplyConfigToUI passes AreaModel
// straight to SetCurSel. The names are matched in OnItemSelected, so a renamed entry must be
// changed there too.
constexpr AreaModelEntry kAreaModels[] = {{"全板区域", "CButtonUI_AllTablet"},
                                          {"与屏幕等比例", "CButtonUI_ScreenRatio"},
                                          {"自定义区域", "CButtonUI_CustomArea"}};

// The page's colours, each falling back to a general colour of the skin
// when the skin does not name it.
QColor PageColor(const char* name, const char* fallback) {
  // Zero counts as not named, so a skin cannot ask for fully transparent black here: it gets the
  // fallback.
  const uint32_t c = GetColor(name);
  return QColor::fromRgba(c != 0 ? c : GetColor(fallback));
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The control's four state images, each drawn over `dest`.
void SetImages(ZControlUI* c, const char* normal, const char* hot, const char* selected, const char* selectedHot,
               const QString& dest) {
  c->SetNormalImageAttr(GetSkinImage(QLatin1String(normal)), dest);
  c->SetHotImageAttr(GetSkinImage(QLatin1String(hot)), dest);
  c->SetSelectedImageAttr(GetSkinImage(QLatin1String(selected)), dest);
  c->SetSelectedHotImageAttr(GetSkinImage(QLatin1String(selectedHot)), dest);
}

void StyleAreaModelList(ZListUI* list) {
  list->SetPadding(5, 5, 5, 5);
  list->borderWidth = {1, 1, 1, 1};
  list->radiusX = list->radiusY = 5;
  list->SetBkColor(PageColor("Comb_ListBK", "ParagraphBK"));
  list->borderColor = PageColor("Comb_ListBD", "Edit_BD");
  list->dropMaxHeight = 200;
}

ZButton* AreaModelItem(const AreaModelEntry& entry) {
  // The entry's name becomes the item's object name, by which OnItemSelected tells which model was
  // picked.
  ZButton* item = CreateButton(entry.name, Text(entry.text), GetColor("Text"), 2, 0, 32);
  item->setToolTip(item->text);
  item->hotBkColor = PageColor("CombItem_HotBK", "SwitchOptHotBK");
  item->hotTextColor = SkinColor("Color_Norvi");
  item->borderWidth = {1, 1, 1, 1};
  item->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  item->textPadding = {10, 0, 0, 0};
  return item;
}

void Post(const char* name) { PostCmdMsg(QLatin1String(name), CmdMsgParam{}); }

// The key's Windows virtual-key code: the X keysym where the platform gives
// one, else Qt's key with its keypad flag.
unsigned KeyEventVk(const QKeyEvent& e) {
  // A keysym without a virtual-key code gives 0 and falls through to Qt's key below.
  if (e.nativeVirtualKey() != 0) {
    if (const uint32_t vk = platform::KeySymToVk(e.nativeVirtualKey())) return vk;
  }
  const bool keypad = e.modifiers() & Qt::KeypadModifier;
  const int key = e.key();
  // Digits on the keypad and in the main row have different codes: 5 gives 96 + 5 = 101 on the
  // keypad and 48 + 5 = 53 in the row.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return (keypad ? 96 : 48) + (key - Qt::Key_0);
  if (key == Qt::Key_Period) return keypad ? 110 : 190;
  if (key == Qt::Key_Backspace) return 8;
  // Other keys give 0, which FilterAreaKey still hands to PredictAreaEditKey for a verdict.
  return 0;
}

// Position in kEditNames, or -1 for an object that is not an area box; eventFilter uses the -1 to
// leave other objects alone.
int EditIndex(const QString& name) {
  for (int i = 0; i < 4; ++i)
    if (name == QLatin1String(kEditNames[i])) return i;
  return -1;
}

ZOptionUI* RotateOptionUI(const RotateOption& r) {
  ZOptionUI* option = CreateOption(r.name, Text(r.text), SkinColor("Text"), 2, 120, 24, kRotateGroup);
  option->selectedBkColor = Qt::transparent;
  option->selectedTextColor = option->selectedHotTextColor = PageColor("ZWorkAreaPage_Opt_SelectedT", "Color_Norvi");
  option->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Clears the 24-pixel radio image drawn at the left edge, with 2 pixels between image and text.
  option->textPadding = {26, 0, 0, 0};
  // Replaces the width of 120 given above: 26 for the padding and 4 spare after the text, so a
  // text 40 wide makes an option 70 wide.
  option->setFixedWidth(GetTextSize(option->text, *GetFont(2)).width() + 30);
  SetImages(option, "radio_normal.png", "radio_normalhot.png", "radio_selected.png", "radio_selected.png",
            QStringLiteral("dest='0,0,24,24' "));
  return option;
}

}  // namespace

ZWorkAreaPage::ZWorkAreaPage(IDesktop& screens, ZLogFile& log, QWidget& owner, QWidget* parent)
    : QWidget(parent), m_Desktop(screens), m_Log(log), m_Owner(owner) {
  setObjectName(QStringLiteral("ZWorkAreaPage"));
  // From here on messages can reach OnCmdMsg, whose branches use the controls that BuildLayout
  // creates next; the two calls belong together in the constructor.
  Register(this, &CallHandlerOnCmdMsg);
  BuildLayout();
  // A click on the page's empty space takes the focus from an area box, and the resulting FocusOut
  // makes eventFilter refill the boxes.
  setFocusPolicy(Qt::ClickFocus);
  QDesktopWidget* desktop = QApplication::desktop();
  connect(desktop, &QDesktopWidget::resized, this, &ZWorkAreaPage::OnScreenResized);
  connect(desktop, &QDesktopWidget::screenCountChanged, this, &ZWorkAreaPage::OnScreenCountChanged);
  ConnectScreenDpi();
}

// Ends message delivery before the members and child widgets that OnCmdMsg uses are gone.
ZWorkAreaPage::~ZWorkAreaPage() { Unregister(this); }

void ZWorkAreaPage::BuildLayout() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* page = new ZVBoxUI();
  layout->addWidget(page);
  page->AddSpace(27);
  page->Add(TopBar());
  page->AddSpace(13);
  m_MappingUI = new ZScreenMappingUI(m_Desktop, m_Log);
  page->Add(m_MappingUI);
  page->AddSpace(40);
  page->Add(BottomBar());
  page->AddSpace(20);
}

// The "all screens" switch, centred.
ZHBoxUI* ZWorkAreaPage::TopBar() {
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(32);
  bar->AddStretch();
  ZOptionUI* all = CreateOption(kAllScreenName, Text("所有屏幕"), SkinColor("Text"), 0, 100, 32, QString());
  const int textWidth = GetTextSize(all->text, *GetFont(0)).width();
  // Keeps about 10 pixels free on either side of the text. A text 80 wide still fits the default
  // 100; one 95 wide gets 115.
  if (textWidth > 80) all->setFixedWidth(textWidth + 20);
  all->borderWidth = {1, 1, 1, 1};
  all->radiusX = all->radiusY = 7;
  all->borderColor = PageColor("ZWorkAreaPage_TopBar_BtnBD", "Btn_BD");
  all->hotBkColor = all->selectedBkColor = all->selectedHotBkColor = PageColor("ZWorkAreaPage_TopBar_BtnHotBK", "Btn_HotBK");
  all->hotTextColor = all->selectedTextColor = all->selectedHotTextColor = PageColor("ZWorkAreaPage_TopBar_BtnHotT", "Color_Norvi");
  all->hotBorderColor = all->selectedBorderColor = PageColor("ZWorkAreaPage_TopBar_BtnHotBD", "Btn_HotBD");
  connect(all, &ZOptionUI::SelectChanged, this, &ZWorkAreaPage::OnSelectChanged);
  bar->Add(all);
  bar->AddStretch();
  return bar;
}

// The area model, the area boxes (shown for a custom area) and the rotation,
// each centred in the bar's height.
ZHBoxUI* ZWorkAreaPage::BottomBar() {
  auto* bar = new ZHBoxUI();
  bar->setFixedHeight(40);
  m_AreaModelComb = AreaModelComb();
  ZHBoxUI* edits = AreaEdits();
  ZHBoxUI* rotate = RotateOptions();
  // Half the height left over goes above the control: one 32 high in the 40-pixel bar gets 4, one
  // 24 high gets 8.
  for (ZControlUI* c : {static_cast<ZControlUI*>(m_AreaModelComb), static_cast<ZControlUI*>(edits),
                        static_cast<ZControlUI*>(rotate)})
    c->margin.top = (40 - c->GetMinHeight()) / 2;
  bar->Add(m_AreaModelComb);
  bar->AddStretch();
  bar->Add(edits);
  bar->AddStretch();
  bar->Add(rotate);
  bar->AddSpace(20);
  // Hidden until ApplyConfigToUI meets a record with a custom area.
  edits->setVisible(false);
  return bar;
}

ZCombUI* ZWorkAreaPage::AreaModelComb() {
  auto* comb = new ZCombUI(m_Owner);
  comb->setObjectName(QStringLiteral("ZCombUI_AreaModel"));
  comb->setFixedSize(188, 32);
  comb->SetBkColor(PageColor("Comb_BK", "Btn_BK"));
  comb->radiusX = comb->radiusY = 5;
  comb->borderWidth = {1, 1, 1, 1};
  comb->borderColor = SkinColor("Btn_BD");
  comb->hotBkColor = PageColor("Comb_HotBK", "Btn_HotBK");
  comb->hotTextColor = comb->hotBorderColor = SkinColor("Color_Norvi");
  comb->textColor = SkinColor("Text");
  comb->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  comb->textPadding = {15, 0, 0, 0};
  // The arrow's box is 24 by 24 and ends at x = 183, 5 pixels short of the 188-pixel width.
  SetImages(comb, "comb_up.png", "combhot_up.png", "comb_down.png", "combhot_down.png",
            QStringLiteral("dest='%1,3,%2,27' ").arg(159).arg(183));
  if (ZListUI* list = comb->GetList()) StyleAreaModelList(list);
  for (const AreaModelEntry& entry : kAreaModels) comb->AddItem(AreaModelItem(entry), 32, true);
  comb->SetCurSel(0, false);
  // Connected after the list is filled and the first entry chosen, so building the box cannot
  // store an area model.
  connect(comb, &ZCombUI::ItemSelected, this, &ZWorkAreaPage::OnItemSelected);
  return comb;
}

ZHBoxUI* ZWorkAreaPage::AreaEdits() {
  auto* edits = new ZHBoxUI();
  edits->setObjectName(kEditsName);
  edits->setFixedHeight(30);
  for (size_t i = 0; i < std::size(kAreaEdits); ++i) {
    if (i > 0) edits->AddSpace(20);
    AddAreaEdit(edits, kAreaEdits[i].icon, kAreaEdits[i].name);
  }
  // Measured after the boxes have been added, since the content decides the width; the fixed width
  // leaves the remaining space to the stretches in BottomBar.
  edits->setFixedWidth(edits->GetContentWidth());
  return edits;
}

ZHBoxUI* ZWorkAreaPage::RotateOptions() {
  auto* rotate = new ZHBoxUI();
  rotate->setFixedHeight(24);
  for (size_t i = 0; i < std::size(kRotateOptions); ++i) {
    if (i > 0) rotate->AddSpace(10);
    ZOptionUI* option = RotateOptionUI(kRotateOptions[i]);
    connect(option, &ZOptionUI::SelectChanged, this, &ZWorkAreaPage::OnSelectChanged);
    rotate->Add(option);
  }
  rotate->setFixedWidth(rotate->GetContentWidth());
  return rotate;
}

// Adds an icon and its edit box. The ZEditUI and the QLineEdit inside it get the same object name:
// the page finds the outer one by type and name, while the event filter is handed the inner one
// and recognises it by name.
void ZWorkAreaPage::AddAreaEdit(ZHBoxUI* box, const char* icon, const char* name) {
  auto* image = new ZControlUI();
  image->setFixedSize(24, 24);
  image->margin.top = 3;
  image->SetNormalImageAttr(GetSkinImage(QLatin1String(icon)), QStringLiteral("dest='0,0,24,24' "));
  box->Add(image);
  auto* edit = new ZEditUI(nullptr, 3, 3, 3, 3);
  edit->SetObjectName(QLatin1String(name));
  const QColor back = PageColor("ZWorkAreaPage_Edit_BK", "ParagraphBK");
  edit->SetBkColor(back);
  edit->radiusX = edit->radiusY = 5;
  edit->SetFont(2);
  edit->SetTextColor(PageColor("ZWorkAreaPage_Edit_T", "Text"));
  // The editor shares the box's background so the text reads in both skins.
  edit->GetEditor()->setStyleSheet(QStringLiteral("QLineEdit { border-width : 0; border-style:outset; "
                                                  "background-color:rgba(%1,%2,%3,255)}")
                                       .arg(back.red())
                                       .arg(back.green())
                                       .arg(back.blue()));
  // Input-method text would arrive without the key presses that FilterAreaKey checks.
  edit->SetImeEnabled(false);
  edit->SetMaxLength(kEditMaxLength);
  edit->GetEditor()->setMaxLength(kEditMaxLength);
  edit->setFixedSize(50, 30);
  edit->GetEditor()->setObjectName(QLatin1String(name));
  // Sends the editor's key presses and focus changes through eventFilter, which checks keys and
  // restores the text when the focus leaves.
  edit->GetEditor()->installEventFilter(this);
  box->Add(edit);
}

// Runs again whenever the number of screens changes, so that new screens are followed too.
void ZWorkAreaPage::ConnectScreenDpi() {
  for (QScreen* screen : GetScreensInDisplayOrder()) {
    if (!screen) continue;  // a display Qt does not report
    // Removes the connection of an earlier run; otherwise each run would add one more and a single
    // DPI change would be announced several times. Qt::UniqueConnection cannot do this for a
    // lambda.
    disconnect(screen, &QScreen::logicalDotsPerInchChanged, this, nullptr);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this,
            [this](qreal dpi) { OnLogicalDotsPerInchChanged(static_cast<double>(dpi)); });
  }
}

// Brings the page up to date after changes made elsewhere, and carries out the edits that the
// preview and the boxes announce by message.
void ZWorkAreaPage::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::DevConfigChanged) ||
      name == QLatin1String(msg::ConfigIndexChanged)) {
    ReloadMapping();
  } else if (name == QLatin1String(msg::CORE_MONITOR_CHANGED) || name == QLatin1String(msg::DisplaySettingsChanged)) {
    // Comes before LoadScreenMapCfg so that the record is read from the reloaded settings.
    ReloadEKeySetting();
    LoadScreenMapCfg(m_Cfg);
    ApplyConfigToUI(m_Cfg);
    // The proportional area depends on the screen's shape, so it is worked out again once the
    // displays have changed.
    if (m_Cfg.AreaModel == kAreaProportional) SetScreenMapProportional(m_Cfg);
    m_MappingUI->ReloadDevice();
    Post(msg::CaptureScreen);
  } else if (name == QLatin1String(msg::TabletMapAreaEditTextChanged)) {
    CommitAreaEdits();
  } else if (name == QLatin1String(msg::TabletMapAreaChanged)) {
    OnTabletMapAreaChanged(param.jsParam);
  } else if (name == QLatin1String(msg::SelectedScreenChanged)) {
    // A payload that is not an integer is ignored, and the current screen stays.
    if (param.jsParam.isInt()) SelectScreen(param.jsParam.asInt());
  } else if (name == QLatin1String(msg::HotKeySwitchDisplay)) {
    SwitchToNextScreen();
  } else if (name == QLatin1String(msg::SetTabAreaModelToCustomArea)) {
    SetScreenMapCustom(m_Cfg);
    // A drag in progress goes on from the rectangle it has reached.
    const ScreenMapCfg live = m_MappingUI->GetMapping();
    // Takes just the tablet rectangle; screen and rotation stay as in the record. It has to happen
    // before ApplyConfigToUI, which sets the preview's mapping from m_Cfg and would otherwise
    // throw the dragged rectangle back. The result is saved when OnTabletMapAreaChanged sees the
    // button released.
    m_Cfg.Left = live.Left, m_Cfg.Top = live.Top, m_Cfg.Right = live.Right, m_Cfg.Bottom = live.Bottom;
    ApplyConfigToUI(m_Cfg);
    m_AreaModelComb->ShowDropDown(false);
  }
}

void ZWorkAreaPage::ReloadMapping() {
  m_MappingUI->ReloadDevice();
  LoadScreenMapCfg(m_Cfg);
  ApplyConfigToUI(m_Cfg);
}

// Shows a record without changing it. The false arguments to the setters keep the change handlers
// from running, which would store the record again.
void ZWorkAreaPage::ApplyConfigToUI(const ScreenMapCfg& rec) {
  for (const RotateOption& r : kRotateOptions) {
    if (r.angle != rec.RotateAngle) continue;
    if (auto* option = findChild<ZOptionUI*>(QLatin1String(r.name))) option->SetSelected(true, false);
  }
  m_AreaModelComb->SetCurSel(rec.AreaModel, false);
  auto* edits = findChild<ZHBoxUI*>(QLatin1String(kEditsName));
  const bool custom = rec.AreaModel != kAreaWhole && rec.AreaModel != kAreaProportional;
  if (edits) edits->setVisible(custom);
  m_MappingUI->SetMapping(rec);
  // Must follow SetMapping: the numbers come from the preview, which would still show the previous
  // area before it.
  if (custom) FillAreaEdits(rec, true);
  if (auto* all = findChild<ZOptionUI*>(QLatin1String(kAllScreenName))) {
    // Re-checking from the store does not store again.
    all->SetSelected(rec.ScreenNum == kScreenNumDesktop, false);
    // With a single display the switch offers no choice, so it is hidden, though its state is
    // still set.
    all->setVisible(GetDisplayCount() > 1);
  }
}

// Fills the boxes either with the record's own fractions or with the area as the preview displays
// it, which takes the rotation into account. Outside the custom model it does nothing.
void ZWorkAreaPage::FillAreaEdits(const ScreenMapCfg& rec, bool fromPreview) {
  if (rec.AreaModel != kAreaCustom) return;
  std::array<float, 4> v{rec.Left, rec.Top, rec.Right, rec.Bottom};
  if (fromPreview) v = m_MappingUI->GetDisplayedTabletArea();
  for (int i = 0; i < 4; ++i) {
    // The text is set without a change notice, so filling a box does not count as typing.
    if (auto* edit = findChild<ZEditUI*>(QLatin1String(kEditNames[i]))) edit->SetText(FloatToQString(v[i], 1), false);
  }
}

void ZWorkAreaPage::OnItemSelected(ZCombUI* combo, int) {
  if (combo != m_AreaModelComb) return;
  m_AreaModelComb->ShowDropDown(false);
  const int index = m_AreaModelComb->GetCurSel();
  if (index < 0) return;
  // The item's name decides rather than its index; a missing item gives an empty name, which
  // matches none of the models and ends in the return below.
  const QString name = m_AreaModelComb->GetItem(index) ? m_AreaModelComb->GetItem(index)->objectName() : QString();
  if (name == QLatin1String("CButtonUI_ScreenRatio")) SetScreenMapProportional(m_Cfg);
  else if (name == QLatin1String("CButtonUI_AllTablet")) ResetScreenMapArea(m_Cfg);
  else if (name == QLatin1String("CButtonUI_CustomArea")) SetScreenMapCustom(m_Cfg);
  else return;
  // The call above has updated m_Cfg, so the preview, the list and the visibility of the boxes now
  // follow from it.
  ApplyConfigToUI(m_Cfg);
  m_AreaModelComb->ShowDropDown(false);
}

// Shared by the all-screens switch and the four rotation options, told apart by object name.
void ZWorkAreaPage::OnSelectChanged(ZOptionUI* option) {
  if (!option) return;
  const QString name = option->objectName();
  if (name == QLatin1String(kAllScreenName)) {
    SetAllScreens(option->IsSelected());
    return;
  }
  for (const RotateOption& r : kRotateOptions) {
    // The names differ, so at most one entry gets past this line, and an unknown option changes
    // nothing.
    if (name != QLatin1String(r.name) || !m_MappingUI) continue;
    SetScreenMapRotate(r.angle, m_Cfg);
    ApplyConfigToUI(m_Cfg);
  }
}

void ZWorkAreaPage::SetAllScreens(bool checked) {
  // Starts from the stored record, so saving below does not write back outdated values in the
  // other fields. If it cannot be loaded, nothing is changed or saved.
  if (!LoadScreenMapCfg(m_Cfg)) return;
  if (checked) {
    m_Cfg.ScreenNum = kScreenNumDesktop;
    // The whole desktop is mapped in full, from 0 to 1 both ways; a part chosen earlier on one
    // screen is given up. Switching off goes to screen 0 and leaves these fractions as they are.
    m_Cfg.ScreenMapAreaLeft = m_Cfg.ScreenMapAreaTop = 0;
    m_Cfg.ScreenMapAreaRight = m_Cfg.ScreenMapAreaBottom = 1;
  } else {
    m_Cfg.ScreenNum = 0;
  }
  SaveScreenMapCfg(m_Cfg);
  m_MappingUI->SetMapping(m_Cfg);
}

void ZWorkAreaPage::SelectScreen(int index) {
  SetScreenMapScreen(index, m_Cfg);
  ApplyConfigToUI(m_Cfg);
  // A different screen can have a different shape, so a proportional area is fitted again after
  // the switch.
  if (m_Cfg.AreaModel == kAreaProportional) SetScreenMapProportional(m_Cfg);
  m_MappingUI->ReloadDevice();
}

void ZWorkAreaPage::SwitchToNextScreen() {
  // The next screen is counted from the stored one, not from what the page last showed.
  LoadScreenMapCfg(m_Cfg);
  const bool penDisplay = CurrentDevice().caps & kCapMonitor;
  SetScreenMapScreen(NextScreen(m_Cfg.ScreenNum, GetDisplayCount(), penDisplay), m_Cfg);
  ApplyConfigToUI(m_Cfg);
  m_MappingUI->ReloadDevice();
}

// Follows a drag in the preview. While the button is down just the boxes change; the release
// stores the rectangle and makes it the page's record, which avoids a save for every mouse move.
void ZWorkAreaPage::OnTabletMapAreaChanged(const Json::Value& payload) {
  ScreenMapCfg copy = m_MappingUI->GetMapping();
  FillAreaEdits(copy, true);
  // A payload that is no object, or has no LButtonUp, reads as null and counts as a drag still
  // going on.
  const Json::Value& up = payload.isObject() ? payload["LButtonUp"] : Json::Value::nullSingleton();
  if (up.isBool() && up.asBool()) {
    SaveScreenMapCfg(copy);
    m_Cfg = copy;
  }
}

// Stores what the boxes hold. It runs after each accepted key, so it has to cope with half-typed
// numbers.
void ZWorkAreaPage::CommitAreaEdits() {
  LoadScreenMapCfg(m_Cfg);
  // The whole tablet, kept for a box that cannot be found. A box that is found but holds no number
  // counts as 0.
  float typed[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    if (auto* edit = findChild<ZEditUI*>(QLatin1String(kEditNames[i]))) {
      bool ok = false;
      const float v = edit->GetText().toFloat(&ok);
      typed[i] = ok ? v : 0;
    }
  }
  const AreaFractions shown = ClampAreaEdits({typed[0], typed[1], typed[2], typed[3]});
  // An empty or inverted area would leave Penhost nothing to map: it waits
  // until the boxes hold a usable one.
  if (!IsUsableArea(shown)) return;
  // The user typed fractions of the tablet as displayed, so they are turned back by the rotation
  // angle before saving.
  const AreaFractions stored = DisplayedToStored(shown, m_Cfg.RotateAngle);
  m_Cfg.Left = stored.left, m_Cfg.Top = stored.top, m_Cfg.Right = stored.right, m_Cfg.Bottom = stored.bottom;
  SaveScreenMapCfg(m_Cfg);
  // Updates the preview alone. ApplyConfigToUI would also refill the boxes and overwrite the text
  // under the user's cursor.
  m_MappingUI->SetMapping(m_Cfg);
}

bool ZWorkAreaPage::eventFilter(QObject* watched, QEvent* e) {
  if (!watched || EditIndex(watched->objectName()) < 0) return QWidget::eventFilter(watched, e);
  // Leaving a box replaces its text with the area in effect, so an unfinished entry does not stay
  // on show. Returning false lets the editor handle the focus change itself.
  if (e->type() == QEvent::FocusOut) {
    LoadScreenMapCfg(m_Cfg);
    FillAreaEdits(m_Cfg, true);
    return false;
  }
  if (e->type() == QEvent::KeyPress) return FilterAreaKey(watched, static_cast<QKeyEvent*>(e));
  return QWidget::eventFilter(watched, e);
}

// Tries the key on the present text before the editor sees it. True swallows the key; false lets
// the editor insert it.
bool ZWorkAreaPage::FilterAreaKey(QObject* watched, QKeyEvent* e) {
  auto* editor = qobject_cast<QLineEdit*>(watched);
  if (!editor) return true;
  // Without a selection the cursor position and length 0 stand for an empty one. With "0.25" fully
  // selected the pair is 0 and 4; with the cursor at its end and nothing selected it is 4 and 0.
  const int selStart = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
  const int selLength = editor->hasSelectedText() ? editor->selectedText().size() : 0;
  const AreaKeyResult r = PredictAreaEditKey(editor->text(), editor->cursorPosition(), selStart, selLength, KeyEventVk(*e));
  if (!r.accepted) return true;
  // The editor does not hold the new character yet, so the text is not read here. CommitAreaEdits
  // reads it when the message is handled, which has to be after the editor has taken the key.
  Post(msg::TabletMapAreaEditTextChanged);
  return false;
}

void ZWorkAreaPage::OnScreenResized(int) {
  Post(msg::DisplaySettingsChanged);
  Post(msg::UpdateVKeyWndPosition);
}

void ZWorkAreaPage::OnScreenCountChanged(int count) {
  m_Log.WriteLogA("ZWorkAreaPage::OnScreenCountChanged: " + std::to_string(count));
  Post(msg::DisplaySettingsChanged);
  // Screens that have just appeared have no DPI connection yet.
  ConnectScreenDpi();
  Post(msg::DPIChanged);
  Post(msg::UpdateVKeyWndPosition);
}

// The new value is not passed on; the message just says that the DPI has changed.
void ZWorkAreaPage::OnLogicalDotsPerInchChanged(double) { Post(msg::DPIChanged); }

}  // namespace penpanel
