// The key function editor's widget tree: the name row and the scrolling
// column of twelve function groups, and the list of virtual keyboards.

#include "penpanel/base/color_table.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/small_helpers.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/vk_list_store.h"
#include "penpanel/pages/editors/editor_accordion.h"
#include "penpanel/pages/editors/editor_look.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/image_attr.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"

#include <QLineEdit>
#include <QTextEdit>

namespace penpanel {
namespace {

constexpr int kGroupSpace = 12;
constexpr const char* kVKeyItemDest = "dest='-35,18,-10,42' ";
constexpr int kEmptyTextWrap = 260;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A separator line and an inner box with the field groups' padding.
ZVBoxUI* AddFieldInner(ZVBoxUI* body) {
  body->AddLine(GetColor("HLine"), 14, 0, 1);
  auto* inner = new ZVBoxUI();
  inner->SetPadding(25, 0, 14, 0);
  body->Add(inner);
  return inner;
}

ZVBoxUI* BodyOf(ZVBoxUI* panel) { return panel->findChild<ZVBoxUI*>(panel->objectName() + "_Body"); }

}  // namespace

QString ZKeySettingPage::GroupName(const char* stem) const {
  return QString("%1%2").arg(stem).arg(static_cast<qulonglong>(reinterpret_cast<quintptr>(this)));
}

QString ZKeySettingPage::GetVKeyBoardGroupName(bool renew) {
  if (m_VKeyGroup.isEmpty() || renew)
    m_VKeyGroup = QString("Group_VKeyBoard:%1").arg(static_cast<int32_t>(GetCurrentMSecs() & 0xFFFFFFFF));
  return m_VKeyGroup;
}

void ZKeySettingPage::InitUI() {
  setFixedSize(kKeyEditorWidth, kKeyEditorHeight);
  ZVBoxUI* frame = CreateFrame("ZKeySettingPage_Frame");
  frame->Add(CreateTitleBar());
  frame->Add(InitFuncPages());
}

ZControlUI* ZKeySettingPage::CreateTitleBar() {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(kEditorTitleHeight);
  m_NameEdit = new ZEditUI(nullptr, 0, 0, 0, 0);
  m_NameEdit->SetObjectName("ZKeySettingPage_ZEdit_CustomKeyName");
  m_NameEdit->setFixedHeight(25);
  m_NameEdit->SetFont(25);
  m_NameEdit->fontIndex = 25;
  m_NameEdit->borderWidth = {};
  m_NameEdit->SetBkColor(NamedColor("SettingPageBK"));
  m_NameEdit->SetTextColor(GetSkin() == 0 ? QColor::fromRgba(0xFF101011) : QColor(Qt::white));
  m_NameEdit->GetEditor()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_NameEdit->margin.top = (kEditorTitleHeight - m_NameEdit->GetMinHeight()) / 2;
  m_NameEdit->SetHintText(U("点击重命名"), NamedColor("TipText"));
  m_NameEdit->GetEditor()->installEventFilter(this);
  connect(m_NameEdit, &ZEditUI::TextChanged, this, &ZKeySettingPage::OnNameChanged);
  row->Add(m_NameEdit);
  row->AddSpace(10);
  return row;
}

ZVBoxUI* ZKeySettingPage::InitFuncPages() {
  m_FuncPages = CreateScrollBody("ZKeySettingPage_FuncPages");
  // Each group, then the space below it (named where it hides with its group).
  using CreateGroup = void (ZKeySettingPage::*)(ZVBoxUI*);
  const std::pair<CreateGroup, const char*> groups[] = {
      {&ZKeySettingPage::CreateKeyboardGroup, nullptr},
      {&ZKeySettingPage::CreateTextGroup, nullptr},
      {&ZKeySettingPage::CreateMouseGroup, "ZControlUI_Space_Mouse"},
      {&ZKeySettingPage::CreateToolGroup, "ZControlUI_Space_Tool"},
      {&ZKeySettingPage::CreateMultimediaGroup, nullptr},
      {&ZKeySettingPage::CreateShowUIWndGroup, nullptr},
      {&ZKeySettingPage::CreatePreciseModeGroup, "ZControlUI_Space_PreciseMode"},
      {&ZKeySettingPage::CreateScrollGroup, "ZControlUI_Space_Scroll"},
      {&ZKeySettingPage::CreateVKeyboardGroup, "ZControlUI_Space_VKeyboard"},
      {&ZKeySettingPage::CreateRunAppGroup, nullptr},
      {&ZKeySettingPage::CreateFixedPressGroup, "ZControlUI_Space_FixedPress"},
      {&ZKeySettingPage::CreateNoFunctionGroup, nullptr}};
  for (const auto& [create, spaceName] : groups) {
    (this->*create)(m_FuncPages);
    ZControlUI* space = m_FuncPages->AddSpace(kGroupSpace);
    if (spaceName) space->setObjectName(spaceName);
  }
  return m_FuncPages;
}

ZVBoxUI* ZKeySettingPage::CreateFuncItemBox(const QString& boxName, const QString& name, const QString& text,
                                            const QString& group) {
  ZVBoxUI* box = NamedVBox(boxName);
  box->Add(CreateItemOption(name, text, group));
  box->AddSpace(10);
  FitHeight(box);
  return box;
}

ZOptionUI* ZKeySettingPage::CreateModifierCheck(const QString& name, const QString& text) {
  ZOptionUI* o = CreateCheckOption(name, text, 2);
  o->setToolTip(TranslateControlText(static_cast<sProperty_UI*>(o), U("组合键使用")));
  return o;
}

ZControlUI* ZKeySettingPage::CreateFieldLabel(const QString& text, QRgb color, int height) {
  ZLabelUI* label = CreateLabel(QString(), text, color, 2, 0, height);
  label->textColor = QColor::fromRgba(color);
  label->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

ZEditUI* ZKeySettingPage::CreatePlainEdit(const QString& name, QRgb textColor, int fontIndex, int height) {
  auto* edit = new ZEditUI(nullptr, 0, 0, 0, 0);
  edit->SetObjectName(name);
  edit->setFixedHeight(height);
  edit->SetFont(fontIndex);
  edit->SetTextColor(QColor::fromRgba(textColor));
  edit->GetEditor()->setStyleSheet(
      "QLineEdit { color: rgba(128,128,128,255); border-width : 0; border-style:outset; "
      "background-color:rgba(76,77,78,0)}");
  return edit;
}

ZRichEditUI* ZKeySettingPage::CreateFramedRichEdit(const QString& name, int fontIndex, int height) {
  ZRichEditUI* edit = CreateRichEdit(name, NamedColor("Text"), fontIndex, 0, height);
  edit->SetTextPadding(10, 5, 5, 5);
  edit->SetBkColor(NamedColor("ParagraphBK"));
  SetFramedLook(edit, "Edit_BD");
  edit->GetEditor()->setTextInteractionFlags(Qt::TextEditorInteraction);
  return edit;
}

ZVBoxUI* ZKeySettingPage::CreateGroupPanel(const QString& panelName, const QString& header, const QString& text,
                                           bool bodyFirst) {
  return CreateHeaderPanel(panelName, header, text, m_HeaderGroup, bodyFirst);
}

void ZKeySettingPage::FinishGroupPanel(ZVBoxUI* panel) {
  ZVBoxUI* body = BodyOf(panel);
  FitHeight(body);
  body->setVisible(false);
  FitHeight(panel);
  m_FuncPages->Add(panel);
}

ZVBoxUI* ZKeySettingPage::CreateChoicePanel(const char* panelName, const char* header, const char* text) {
  ZVBoxUI* panel = CreateGroupPanel(panelName, header, U(text), false);
  ZVBoxUI* body = BodyOf(panel);
  body->SetPadding(15, 0, 1, 0);
  body->AddLine(GetColor("HLine"), 0, 0, 1);
  body->AddSpace(10);
  return panel;
}

void ZKeySettingPage::AddFieldGroup(const FieldGroup& g, ZControlUI* field) {
  ZVBoxUI* panel = CreateGroupPanel(g.panel, g.header, U(g.text), false);
  ZVBoxUI* body = BodyOf(panel);
  ZVBoxUI* inner = AddFieldInner(body);
  const QRgb labelColor = GetColor("ZKeySettingPage_Keyboard_LabT");
  inner->AddSpace(15);
  inner->Add(CreateFieldLabel(U(g.label), labelColor, 18));
  inner->AddSpace(10);
  inner->Add(field);
  inner->AddSpace(10);
  ZLabelUI* hint = CreateLabel(QString(), U(g.hint), labelColor, 0, 0, 50);
  hint->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  hint->textOption.setWrapMode(QTextOption::WordWrap);
  inner->Add(hint);
  FitHeight(inner);
  FinishGroupPanel(panel);
}

void ZKeySettingPage::AddChoiceRows(ZVBoxUI* body, std::initializer_list<ChoiceRow> rows, const QString& group) {
  for (const ChoiceRow& row : rows) {
    body->Add(CreateItemOption(row.name, U(row.text), group));
    body->AddSpace(10);
  }
}

void ZKeySettingPage::CreateKeyboardGroup(ZVBoxUI*) {
  m_KeysEdit = CreateKeyEdit("ZKeySettingPage_ZEdit_Keys", "ZKeySettingPage_ButtonUI_ClearKeys", 0, 240);
  AddFieldGroup({"ZKeySettingPage_ZVBox_Keyboard", "ZKeySettingPage_COptionUI_KeyBordPage", "键盘按键", "输入键值",
                 "请使用键盘输入有效的组合键以创建快捷方式"},
                m_KeysEdit);
}

void ZKeySettingPage::CreateTextGroup(ZVBoxUI*) {
  m_TextEdit = CreateFramedRichEdit("ZKeySettingPage_ZRichEditUI_Text", 0, 200);
  m_TextEdit->SetWordWrap(true);
  connect(m_TextEdit, &ZRichEditUI::TextChanged, this, &ZKeySettingPage::OnTextChanged);
  AddFieldGroup({"ZKeySettingPage_ZVBox_Text", "ZKeySettingPage_COptionUI_TextPage", "文本", "输入文本",
                 "请在上方输入框输入文本内容"},
                m_TextEdit);
}

void ZKeySettingPage::CreateMouseGroup(ZVBoxUI*) {
  ZVBoxUI* panel =
      CreateChoicePanel("ZKeySettingPage_ZVBox_Mouse", "ZKeySettingPage_COptionUI_MouseKeyPage", "鼠标按键");
  ZVBoxUI* body = BodyOf(panel);
  AddChoiceRows(body,
                {{"鼠标左键", "ZKeySettingPage_COptionUI_LButton"},
                 {"鼠标右键", "ZKeySettingPage_COptionUI_RButton"},
                 {"鼠标中键", "ZKeySettingPage_COptionUI_MButton"},
                 {"左键双击", "ZKeySettingPage_COptionUI_DoubleClick"},
                 {"向前滚轮", "ZKeySettingPage_COptionUI_Wheel_Forward"},
                 {"向后滚轮", "ZKeySettingPage_COptionUI_Wheel_BackWard"}},
                GroupName("MouseKeyFunc:"));
  body->AddLine(GetColor("HLine"), 0, 0, 1);
  body->AddSpace(10);
  const ChoiceRow checks[] = {{"Ctrl", "ZKeySettingPage_COptionUI_Ctrl"},
                              {"Shift", "ZKeySettingPage_COptionUI_Shift"},
                              {"Alt", "ZKeySettingPage_COptionUI_Alt"},
                              {"Win", "ZKeySettingPage_COptionUI_Win_Command"}};
  for (const ChoiceRow& check : checks) {
    body->Add(CreateModifierCheck(check.name, check.text));
    body->AddSpace(10);
  }
  FinishGroupPanel(panel);
}

void ZKeySettingPage::CreateToolGroup(ZVBoxUI*) {
  ZVBoxUI* panel = CreateChoicePanel("ZKeySettingPage_ZVBox_Tool", "ZKeySettingPage_COptionUI_SwitchPage", "工具");
  ZVBoxUI* body = BodyOf(panel);
  const QString group = GroupName("SwichFunc:");
  body->Add(CreateFuncItemBox("ZKeySettingPage_ToolItem_SwitchScreen", "ZKeySettingPage_COptionUI_SwitchScreen",
                              U("切换屏幕"), group));
  body->Add(CreateFuncItemBox("ZKeySettingPage_ToolItem_SwitchBrush", "ZKeySettingPage_COptionUI_SwitchBrush",
                              U("切换笔刷"), group));
  body->Add(
      CreateFuncItemBox("ZKeySettingPage_ToolItem_Eraser", "ZKeySettingPage_COptionUI_Eraser", U("橡皮擦"), group));
  FinishGroupPanel(panel);
}

void ZKeySettingPage::CreateMultimediaGroup(ZVBoxUI*) {
  ZVBoxUI* panel =
      CreateChoicePanel("ZKeySettingPage_ZVBox_Multimedia", "ZKeySettingPage_COptionUI_MultimediaPage", "多媒体");
  AddChoiceRows(BodyOf(panel),
                {{"上一曲", "ZKeySettingPanel2_COptionUI_Previous"},
                 {"下一曲", "ZKeySettingPanel2_COptionUI_Next"},
                 {"播放/暂停", "ZKeySettingPanel2_COptionUI_PusePlay"},
                 {"音量+", "ZKeySettingPanel2_COptionUI_IncreaseVolume"},
                 {"音量-", "ZKeySettingPanel2_COptionUI_LessenVolume"},
                 {"静音", "ZKeySettingPanel2_COptionUI_LoudspeakerMute"}},
                GroupName("MultimediaFunc:"));
  FinishGroupPanel(panel);
}

void ZKeySettingPage::CreateShowUIWndGroup(ZVBoxUI*) {
  ZVBoxUI* panel =
      CreateChoicePanel("ZKeySettingPage_ZVBox_ShowUIWnd", "ZKeySettingPage_COptionUI_ShowUIWndPage", "显示功能");
  AddChoiceRows(BodyOf(panel),
                {{"显示驱动界面", "ZKeySettingPage_COptionUI_ShowDriverWnd"},
                 {"显示键值视图", "ZKeySettingPage_COptionUI_ShowEKView"}},
                GroupName("ShowFunc:"));
  FinishGroupPanel(panel);
}

void ZKeySettingPage::CreateSliderGroup(ZVBoxUI*, const QString& panelName, const QString& header,
                                        const QString& text, const QString& sliderName, const QString& low,
                                        const QString& high) {
  ZVBoxUI* panel = CreateGroupPanel(panelName, header, text, false);
  ZVBoxUI* body = BodyOf(panel);
  ZVBoxUI* inner = AddFieldInner(body);
  inner->AddSpace(20);
  auto* slider = new ZSliderUI(1, true);
  slider->setObjectName(sliderName);
  slider->setFixedHeight(14);
  slider->minimum = 1;
  slider->maximum = 5;
  slider->tickCount = 4;
  slider->bkColor = NamedColor("SliderBK");
  slider->bkInset = {10, 6, 10, 6};
  slider->trackInset = {8, 6, 8, 6};
  slider->trackColor = NamedColor("Color_Norvi");
  slider->trackHotColor = QColor::fromRgba(0xFF007684);
  slider->thumbWidth = slider->thumbHeight = 12;
  slider->SetThumbImage(std::make_unique<QImage>(EditorSkinImage("dot_normal.png")));
  slider->SetThumbHotImage(std::make_unique<QImage>(EditorSkinImage("dot_hot.png")));
  slider->SetValue(1, false);
  inner->Add(slider);
  auto* row = new ZHBoxUI();
  row->setFixedHeight(30);
  row->SetPadding(8, 0, 10, 0);
  const QRgb tip = GetColor("TipText");
  ZLabelUI* left = CreateLabel(QString(), low, tip, 0, 0, 30);
  left->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ZLabelUI* right = CreateLabel(QString(), high, tip, 0, 0, 30);
  right->textOption.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->Add(left);
  row->Add(right);
  inner->Add(row);
  FitHeight(inner);
  body->setFixedHeight(body->GetContentHeight() + 5);
  body->setVisible(false);
  FitHeight(panel);
  m_FuncPages->Add(panel);
}

void ZKeySettingPage::CreatePreciseModeGroup(ZVBoxUI* container) {
  CreateSliderGroup(container, "ZKeySettingPage_ZVBox_PreciseMode", "ZKeySettingPage_COptionUI_PreciseMode",
                    U("精确模式"), "ZKeySettingPage_ZSlider_PreciseV", U("精确"), U("超精确"));
}

void ZKeySettingPage::CreateScrollGroup(ZVBoxUI* container) {
  CreateSliderGroup(container, "ZKeySettingPage_ZVBox_Scroll", "ZKeySettingPage_COptionUI_Scroll", U("平移/卷动"),
                    "ZKeySettingPage_ZSlider_ScrollV", U("低灵敏度"), U("高灵敏度"));
}

ZVBoxUI* ZKeySettingPage::CreateVKeyBoardEmptyBox() {
  ZVBoxUI* box = NamedVBox("ZKeySettingPage_VKeyBoardEmpty");
  box->AddSpace(20);
  const QRgb text = GetColor("Text");
  for (const auto& [source, font] : {std::pair{"您没有添加任何键盘", 25}, std::pair{"需要添加键盘后才能执行相关操作", 2}}) {
    ZLabelUI* label = CreateLabel(QString(), U(source), text, font, 0, 0);
    label->textOption.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->textOption.setWrapMode(QTextOption::WordWrap);
    const QSize extent = GetTextExtent(label->text, *GetFont(font));
    label->setFixedHeight(extent.height() * (extent.width() / kEmptyTextWrap + 1));
    box->Add(label);
  }
  box->AddSpace(20);
  auto* row = new ZHBoxUI();
  row->setFixedHeight(32);
  row->AddStretch();
  ZButton* create = CreateButton("ZKeySettingPanel2_ButtonUI_CreateVKeyboard", U("创建键盘"), text, 2, 0, 32);
  create->setFixedWidth(GetTextExtent(create->text, *GetFont(2)).width() + 60);
  create->hotTextColor = NamedColor("Color_Norvi");
  create->borderWidth = {1, 1, 1, 1};
  create->borderColor = NamedColor("Btn_BD");
  create->hotBorderColor = NamedColor("Btn_HotBD");
  create->hotBkColor = NamedColor("Btn_HotBK");
  create->radiusX = create->radiusY = 5;
  connect(create, &ZButton::Clicked, this, &ZKeySettingPage::OnClicked);
  row->Add(create);
  row->AddStretch();
  box->Add(row);
  box->AddSpace(20);
  FitHeight(box);
  return box;
}

ZOptionUI* ZKeySettingPage::CreateVKeyBoardItem(const QString& text, const QString& guid, int index, int layoutType) {
  ZOptionUI* o = CreateOption("ZKeySettingPage_ZOptionUI_VKeyBoardItem", text, NamedColor("Text"), 2, 0, 60,
                              GetVKeyBoardGroupName(false));
  o->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  o->textPadding = {60, 0, 40, 0};
  o->elide = true;
  SetOptionColors(o);
  SetRadioImages(o, kVKeyItemDest);
  o->SetUserString("GUID", guid);
  o->tag = guid;
  o->userValue = index;
  static const char* const kIcons[] = {"ring.png", "rect.png", "list_v.png", "list_h.png"};
  if (layoutType >= 0 && layoutType < 4) o->AddIconItem(std::make_unique<sIconItem>(std::make_unique<QImage>(EditorSkinImage(kIcons[layoutType])),
                                                                                   10, 10, 49, 49, 0, 0, 0, 0),
                                                        "layout");
  connect(o, &ZOptionUI::SelectChanged, this, &ZKeySettingPage::OnSelectChanged);
  return o;
}

void ZKeySettingPage::CreateVKeyboardGroup(ZVBoxUI*) {
  ZVBoxUI* panel = CreateGroupPanel("ZKeySettingPage_ZVBox_VKeyboard", "ZKeySettingPage_COptionUI_VKeyboard",
                                    U("虚拟键盘"), false);
  ZVBoxUI* body = BodyOf(panel);
  body->SetPadding(1, 0, 1, 0);
  body->AddLine(GetColor("HLine"), 14, 0, 1);
  body->AddSpace(10);
  m_VKeyEmpty = CreateVKeyBoardEmptyBox();
  body->Add(m_VKeyEmpty);
  m_VKeyList = NamedVBox("ZKeySettingPage_VKeyBoardList");
  m_VKeyList->SetPadding(15, 0, 1, 0);
  m_VKeyList->setFixedHeight(0);
  m_VKeyList->setVisible(false);
  body->Add(m_VKeyList);
  FinishGroupPanel(panel);
}

void ZKeySettingPage::CreateRunAppGroup(ZVBoxUI*) {
  ZVBoxUI* panel = CreateGroupPanel("ZKeySettingPage_ZVBox_RunApp", "ZKeySettingPage_COptionUI_RunAppPage",
                                    U("运行程序"), false);
  ZVBoxUI* body = BodyOf(panel);
  ZVBoxUI* inner = AddFieldInner(body);
  inner->AddSpace(10);
  inner->Add(CreateFieldLabel(U("选择程序"), 0xFF808080, 30));
  inner->AddSpace(5);
  ZEditUI* path = CreatePlainEdit("ZKeySettingPage_ZEdit_AppPath", 0xFF808080, 3, 48);
  path->SetTextPadding(10, 5, 5, 5);
  path->SetHintText(U("应用/文件/URL地址"), QColor::fromRgba(0xFF808080));
  path->bkColor = Qt::transparent;
  SetFramedLook(path, "Btn_BD");
  inner->Add(path);
  inner->AddSpace(10);
  ZButton* browse = CreateButton("ZKeySettingPage_ButtonUI_Browse", U("浏览"), 0xFF00B3C7, 2, 0, 18);
  browse->textColor = QColor::fromRgba(0xFF00B3C7);
  browse->hotTextColor = QColor::fromRgba(0xFF007684);
  browse->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  browse->setFixedWidth(GetTextExtent(browse->text, *GetFont(2)).width() + 20);
  connect(browse, &ZButton::Clicked, this, &ZKeySettingPage::OnClicked);
  inner->Add(browse);
  inner->AddSpace(10);
  FitHeight(inner);
  FinishGroupPanel(panel);
}

void ZKeySettingPage::CreateFixedPressGroup(ZVBoxUI*) {
  ZVBoxUI* panel = CreateGroupPanel("ZKeySettingPage_ZVBox_FixedPress", "ZKeySettingPage_COptionUI_FixedPressPage",
                                    U("笔压固定"), true);
  FinishGroupPanel(panel);
}

void ZKeySettingPage::CreateNoFunctionGroup(ZVBoxUI*) {
  ZVBoxUI* panel = CreateGroupPanel("ZKeySettingPage_ZVBox_NoFunction", "ZKeySettingPage_COptionUI_NoFunctionPage",
                                    U("无功能"), true);
  FinishGroupPanel(panel);
}

void ZKeySettingPage::ExpandFuncPage(ZOptionUI* header, bool forceScroll, bool animate) {
  ExpandAccordionPanel(this, m_FuncPages, header, forceScroll, animate);
  update();
}

void ZKeySettingPage::FillVKeyBoardList(const QString& modelCode, int selected) {
  m_VKeyList->RemoveAll();
  std::vector<QString> ids;
  GetVKeyBoardIDs(modelCode, ids);
  GetVKeyBoardGroupName(true);
  ZOptionUI* chosen = nullptr;
  // Positions count every GUID, also one whose keyboard is not found.
  for (size_t i = 0; i < ids.size(); ++i) {
    const sVKeyBoard* kb = FindVKeyBoard(modelCode, ids[i]);
    if (!kb) continue;
    ZOptionUI* item = CreateVKeyBoardItem(kb->CustomName, ids[i], static_cast<int>(i), kb->LayoutType);
    m_VKeyList->Add(item);
    m_VKeyList->AddSpace(10);
    if (static_cast<int>(i) == selected) chosen = item;
  }
  FitHeight(m_VKeyList);
  if (chosen) chosen->SetSelected(true, false);
  const bool any = !ids.empty();
  m_VKeyList->setVisible(any);
  m_VKeyEmpty->setVisible(!any);
  ZVBoxUI* body = findChild<ZVBoxUI*>("ZKeySettingPage_ZVBox_VKeyboard_Body");
  ZVBoxUI* panel = findChild<ZVBoxUI*>("ZKeySettingPage_ZVBox_VKeyboard");
  if (body && panel) {
    FitHeight(body);
    FitHeight(panel);
  }
}

}  // namespace penpanel
