// The dial function editor's widget tree: title bar, reverse section, the
// group selector and its floating copy, and ten class panels.

#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/text_window.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/editor_accordion.h"
#include "penpanel/pages/editors/editor_look.h"
#include "penpanel/pages/editors/editor_rules.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/comb_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/list_ui.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/skin_lookup.h"

#include <QLineEdit>

namespace penpanel {
namespace {

constexpr int kSectionSpace = 12;
constexpr const char* kItemDest = "dest='-35,6,-11,30'";
constexpr int kReverseWrap = 230;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

void ZDialSettingPage::InitUI() {
  ZVBoxUI* frame = CreateFrame("ZDialSettingPage_Frame");
  frame->Add(CreateTitleBar());

  m_Body = CreateScrollBody("ZDialSettingPage_Body");
  connect(m_Body->vScrollBar, &ZScrollBarUI::ValueChanged, this, &ZDialSettingPage::OnValueChanged);
  frame->Add(m_Body);

  m_Body->Add(CreateReverseSection());
  m_Body->AddSpace(kSectionSpace);
  const QRgb line = GetSkin() != 0 ? 0xff333333 : 0x66ffffff;
  m_Body->AddLine(line, 0, 0, 1);
  m_Body->AddSpace(kSectionSpace);
  m_Selector = CreateGroupSelector("ZDialSettingPage_ZCombUI_Group");
  m_Body->Add(m_Selector);
  m_Body->AddSpace(kSectionSpace);
  for (const DialClassPanel& c : DialClassPanels()) {
    ZVBoxUI* panel = CreateClassPanel(c.panel, c.option, U(c.text));
    ZVBoxUI* body = panel->findChild<ZVBoxUI*>(QString(c.panel) + "_Body");
    switch (c.funcClass) {
      case kMuxClassDefault: AddDefaultBody(body); break;
      case kMuxClassCustom: AddCustomBody(body); break;
      case kMuxClassMouse: AddMouseBody(body); break;
      case kMuxClassMultimedia: AddMultimediaBody(body); break;
      case kMuxClassApp: {
        for (const DialAppPreset& a : DialAppPresets())
          if (U(a.appName) == U(c.appName)) AddAppBody(body, a.appName, QString("%1%2").arg(a.group, m_ClassGroup.mid(m_ClassGroup.indexOf(':') + 1)));
        break;
      }
      default: body->setFixedHeight(0); break;
    }
    if (c.funcClass != kMuxClassNone) FitHeight(body);
    body->setVisible(false);
    FitHeight(panel);
    m_Body->Add(panel);
    ZControlUI* space = m_Body->AddSpace(kSectionSpace);
    space->setObjectName(QString(c.panel) + "_Space");
  }
  m_FloatSelector = CreateGroupSelector("ZDialSettingPage_ZCombUI_FloatGroup");
  m_FloatSelector->SetFloat(true, false, false);
  m_FloatSelector->SetFloatPos(0, 0);
  m_FloatSelector->borderColor = NamedColor("Color_Norvi");
  m_FloatSelector->bkColor = NamedColor("Comb_HotBK");
  m_Body->Add(m_FloatSelector);
  m_FloatSelector->setVisible(false);
}

ZControlUI* ZDialSettingPage::CreateTitleBar() {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(kEditorTitleHeight);
  ZLabelUI* title = CreateLabel("ZDialSettingPage_ZLableUI_Title", U("Dial设置"), GetColor("Text"), 25, 0, kEditorTitleHeight);
  title->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  row->Add(title);
  return row;
}

ZControlUI* ZDialSettingPage::CreateReverseSection() {
  auto* section = new ZVBoxUI();
  section->setObjectName("ZDialSettingPage_ZVBox_Reverse");
  section->bkColor = NamedColor("ParagraphBK");
  section->radiusX = section->radiusY = 10;
  section->SetPadding(14, 7, 14, 7);
  auto* row = new ZHBoxUI();
  auto* texts = new ZVBoxUI();
  ZLabelUI* title = CreateLabel(QString(), U("反向"), GetColor("Text"), 3, 0, 30);
  title->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  texts->Add(title);
  ZLabelUI* desc = CreateLabel(QString(), U("反转Dial/Touch键值在不同方向上的功能"), GetColor("TipText"), 0, 0, 0);
  desc->textOption.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  desc->textOption.setWrapMode(QTextOption::WordWrap);
  const QSize extent = GetTextExtent(desc->text, *GetFont(0));
  desc->setFixedHeight(extent.height() * (extent.width() / kReverseWrap + 1));
  texts->Add(desc);
  FitHeight(texts);
  row->Add(texts);
  row->AddSpace(5);
  auto* check = new ZOptionUI();
  check->setObjectName("ZDialSettingPage_COptionUI_Reverse");
  check->setFixedSize(36, 20);
  check->SetNormalImage(std::make_unique<QImage>(EditorSkinImage("check_normal.png")));
  check->SetSelectedImage(std::make_unique<QImage>(EditorSkinImage("check_selected.png")));
  check->SetHotImage(std::make_unique<QImage>(EditorSkinImage("check_hot.png")));
  check->SetSelectedHotImage(std::make_unique<QImage>(EditorSkinImage("check_selectedhot.png")));
  check->margin.top = (texts->GetMinHeight() - 20) / 2;
  connect(check, &ZOptionUI::SelectChanged, this, &ZDialSettingPage::OnSelectChanged);
  row->Add(check);
  row->setFixedHeight(texts->GetMinHeight());
  section->Add(row);
  FitHeight(section);
  return section;
}

ZCombUI* ZDialSettingPage::CreateGroupSelector(const QString& name) {
  auto* combo = new ZCombUI(*this);
  combo->setObjectName(name);
  combo->setFixedHeight(48);
  combo->borderWidth = {1, 1, 1, 1};
  combo->radiusX = combo->radiusY = 7;
  combo->bkColor = NamedColor("ParagraphBK");
  combo->hotBkColor = NamedColor("Comb_HotBK");
  combo->textColor = NamedColor("Text");
  combo->hotTextColor = NamedColor("Color_Norvi");
  combo->hotBorderColor = NamedColor("Color_Norvi");
  combo->fontIndex = 3;
  combo->textPadding = {25, 0, 0, 0};
  combo->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ZListUI* list = combo->GetList();
  list->dropMaxHeight = 300;
  list->SetPadding(5, 5, 5, 5);
  list->borderWidth = {1, 1, 1, 1};
  list->borderColor = NamedColor("Comb_ListBD");
  list->bkColor = NamedColor("Comb_ListBK");
  connect(combo, &ZCombUI::ItemSelected, this, &ZDialSettingPage::OnItemSelected);
  return combo;
}

ZVBoxUI* ZDialSettingPage::CreateClassPanel(const QString& panelName, const QString& optionName, const QString& text) {
  ZVBoxUI* panel = CreateHeaderPanel(panelName, optionName, text, m_ClassGroup, false);
  ZVBoxUI* body = panel->findChild<ZVBoxUI*>(panelName + "_Body");
  body->SetPadding(15, 0, 1, 0);
  body->AddLine(GetColor("HLine"), optionName.endsWith("KeyBordPage") ? 14 : 0, 0, 1);
  return panel;
}

void ZDialSettingPage::AddOptionRows(ZVBoxUI* body, std::initializer_list<std::pair<const char*, const char*>> rows,
                                     const char* groupStem) {
  const QString group = groupStem + m_ClassGroup.mid(m_ClassGroup.indexOf(':') + 1);
  for (const auto& [name, text] : rows) {
    body->AddSpace(10);
    body->Add(CreateItemOption(name, U(text), group));
  }
  body->AddSpace(10);
}

void ZDialSettingPage::AddDefaultBody(ZVBoxUI* body) {
  AddOptionRows(body,
                {{"ZDialSettingPage_COptionUI_Default_CanvasZoom", "画布缩放"},
                 {"ZDialSettingPage_COptionUI_Default_CanvasRotate", "画布旋转"},
                 {"ZDialSettingPage_COptionUI_Default_PenZoom", "画笔缩放"},
                 {"ZDialSettingPage_COptionUI_Default_TBScrool", "上下滚动"}},
                "DefaultFunc:");
}

void ZDialSettingPage::AddCustomBody(ZVBoxUI* body) {
  auto* inner = new ZVBoxUI();
  inner->SetPadding(25, 0, 14, 0);
  const QRgb tip = GetColor("TipText");
  auto label = [&](const char* name, const char* text) {
    ZLabelUI* l = CreateLabel(name, U(text), tip, 2, 0, 18);
    l->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    inner->Add(l);
  };
  inner->AddSpace(20);
  label("ZDialSettingPage_ZLableUI_Clockwise", "顺时针");
  inner->AddSpace(12);
  m_KeyEditR = CreateKeyEdit("ZDialSettingPage_ZEditUI_Keys_R", "ZDialSettingPage_ZButtonUI_ClearKeysR", 3, 250);
  inner->Add(m_KeyEditR);
  inner->AddSpace(28);
  label("ZDialSettingPage_ZLableUI_Anticlockwise", "逆时针");
  inner->AddSpace(12);
  m_KeyEditL = CreateKeyEdit("ZDialSettingPage_ZEditUI_Keys_L", "ZDialSettingPage_ZButtonUI_ClearKeysL", 3, 250);
  inner->Add(m_KeyEditL);
  inner->setFixedHeight(inner->GetContentHeight() + 12);
  body->Add(inner);
}

void ZDialSettingPage::AddMouseBody(ZVBoxUI* body) {
  body->AddSpace(10);
  ZOptionUI* wheel = CreateCheckOption("ZDialSettingPage_COptionUI_MouseWheel ", U("鼠标滚动"), 0);
  wheel->SetSelected(true, false);
  wheel->SetSelectedImageAttr(EditorSkinImage("check2_disable.png"), kItemDest);
  wheel->SetSelectedHotImageAttr(EditorSkinImage("check2_disable.png"), kItemDest);
  wheel->setEnabled(false);
  body->Add(wheel);
  body->AddSpace(10);
  body->AddLine(GetColor("HLine"), 0, 0, 1);
  body->AddSpace(10);
  for (const auto& [name, text] : {std::pair{"ZDialSettingPage_COptionUI_Ctrl", "Ctrl"},
                                   std::pair{"ZDialSettingPage_COptionUI_Shift", "Shift"},
                                   std::pair{"ZDialSettingPage_COptionUI_Alt", "Alt"}}) {
    body->Add(CreateCheckOption(name, text, 0));
    body->AddSpace(10);
  }
}

void ZDialSettingPage::AddMultimediaBody(ZVBoxUI* body) {
  AddOptionRows(body,
                {{"ZDialSettingPage_COptionUI_PreviousOrNext", "上一曲/下一曲"},
                 {"ZDialSettingPage_COptionUI_Volume", "音量调节"},
                 {"ZDialSettingPage_COptionUI_Progress", "上一帧/下一帧"}},
                "MultimediaFunc:");
}

void ZDialSettingPage::AddAppBody(ZVBoxUI* body, const QString& appName, const QString& group) {
  // Built from a fresh group, so every preset's functions are offered.
  MuxKeyGroup fresh;
  const MuxFuncClass* cls = fresh.FindAppClass(appName);
  if (!cls) return;
  for (const QString& func : cls->QuickFuncs) {
    body->AddSpace(10);
    body->Add(CreateItemOption(MakeAppQuickFuncItemName(appName, func), func, group));
  }
  body->AddSpace(10);
}

void ZDialSettingPage::FillGroupSelector(ZCombUI* selector) {
  if (!selector) return;
  selector->RemoveAll();
  const int count = static_cast<int>(m_Rec.groups.size());
  int current = -1;
  for (int n = 0; n < count; ++n) {
    ZOptionUI* o = CreateOption(QString("ZDialSettingPage_COptionUI_Group%1").arg(n),
                                Translate(U("功能")) + QString::number(n + 1), NamedColor("Text"), 2, 0, 40,
                                "Group_MKey");
    o->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    o->hotBkColor = NamedColor("CombItem_HotBK");
    o->hotTextColor = o->selectedTextColor = o->hotBorderColor = NamedColor("Color_Norvi");
    o->selectedHotTextColor = NamedColor("Color_Norvi");
    o->textPadding = {32, 0, 0, 0};
    o->borderWidth = {1, 1, 1, 1};
    o->userValue = n;
    if (n < 4) {
      const QString dest = "dest='10,12,26,28'";
      o->SetBkImageAttr(EditorSkinImage(QString("dial%1_normal.png").arg(n + 1)), dest);
      o->SetHotBkImageAttr(EditorSkinImage(QString("dial%1_hot.png").arg(n + 1)), dest);
      o->SetSelectedImageAttr(EditorSkinImage(QString("dial%1_hot.png").arg(n + 1)), dest);
    }
    connect(o, &ZOptionUI::SelectChanged, this, &ZDialSettingPage::OnSelectChanged);
    selector->AddItem(o, 40, true);
    if (n == m_Rec.CurGroupIndex) {
      o->SetSelected(true, false);
      current = n;
    }
  }
  // An index naming no group shows no entry rather than switching to one.
  if (current >= 0) selector->SetCurSel(current, true);
  else selector->text.clear();
}

void ZDialSettingPage::UpdateGroupSelectorLook(ZCombUI* selector) {
  if (!selector) return;
  const QString arrows = "dest='-34,12,-10,36'";
  if (m_Rec.groups.size() < 2) {
    selector->setEnabled(false);
    selector->textPadding.left = 14;
    for (auto setter : {&sProperty_UI::SetNormalImage, &sProperty_UI::SetHotImage, &sProperty_UI::SetCheckedImage,
                         &sProperty_UI::SetCheckedHotImage, &sProperty_UI::SetBkImage, &sProperty_UI::SetHotBkImage})
      (selector->*setter)(nullptr);
  } else {
    selector->setEnabled(true);
    selector->SetNormalImageAttr(EditorSkinImage("comb_down.png"), arrows);
    selector->SetHotImageAttr(EditorSkinImage("combhot_down.png"), arrows);
    selector->SetCheckedImageAttr(EditorSkinImage("comb_up.png"), arrows);
    selector->SetCheckedHotImageAttr(EditorSkinImage("combhot_up.png"), arrows);
    selector->textPadding.left = 35;
    const int g = m_Rec.CurGroupIndex;
    if (g >= 0 && g < 4) {
      const QString dest = "dest='14,16,30,32'";
      selector->SetBkImageAttr(EditorSkinImage(QString("dial%1_normal.png").arg(g + 1)), dest);
      selector->SetHotBkImageAttr(EditorSkinImage(QString("dial%1_hot.png").arg(g + 1)), dest);
    } else {
      selector->SetBkImage(nullptr);
      selector->SetHotBkImage(nullptr);
    }
  }
  selector->update();
}

void ZDialSettingPage::ExpandClassPanel(ZOptionUI* option, bool scrollAlways, bool animate) {
  ExpandAccordionPanel(this, m_Body, option, scrollAlways, animate);
  update();
}

}  // namespace penpanel
