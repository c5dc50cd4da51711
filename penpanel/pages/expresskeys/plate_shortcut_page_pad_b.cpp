/*
 * Shows the large keypad's keys turned to a chosen angle, beside controls for the key group, its
 * name, the sleep time and the rotation. A rotation choice locks the four options, stores or sends
 * the angle, rebuilds picture and items, and a timer unlocks the options later. A second timer,
 * started by ReloadKeySetting, polls the foreground program and can send fresh key texts for it.
 * Group messages and new-device messages are taken at any time, while the shared messages need the
 * large keypad to be the current device.
 */
#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_b.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/key_area.h"
#include "penpanel/pages/expresskeys/keypad_rows.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/geometry.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace penpanel {

namespace {

// The canvas is created with this width, but layouts are later fitted to the narrower kColumnWidth
// and centred in that column.
inline constexpr int kCanvasWidth = 720;
inline constexpr int kColumnWidth = 500;
inline constexpr int kSettingsWidth = 360;
inline constexpr const char* kRotateGroup = "ZPlateShortcutPage_PadB_Group_Rotate";

// Ties an option's widget name to its angle, so that a click can be turned into an angle and a
// stored angle back into an option.
struct RotateChoice {
  const char* name;
  const char* text;
  int angle;
};
constexpr RotateChoice kRotateChoices[] = {
    {"COptionUI_Rotate0", "0°", 0},
    {"COptionUI_Rotate90", "90°", 90},
    {"COptionUI_Rotate180", "180°", 180},
    {"COptionUI_Rotate270", "270°", 270},
};

// Null tells OnSelectChanged that the option is not a rotation choice.
const RotateChoice* FindChoice(const QString& name) {
  for (const RotateChoice& c : kRotateChoices)
    if (name == QLatin1String(c.name)) return &c;
  return nullptr;
}

// An angle outside the table falls back to the 0° option, so UpdateOptions gets a name that exists
// in the table: 90 gives the second entry, 45 the first.
const char* ChoiceNameOf(int angle) {
  for (const RotateChoice& c : kRotateChoices)
    if (c.angle == angle) return c.name;
  return kRotateChoices[0].name;
}

}  // namespace

ZPlateShortcutPage_PadB::ZPlateShortcutPage_PadB(IDesktop& desktop, QWidget& owner, QWidget* parent)
    : ExpressKeyPage(parent, owner, {KeyPage::PadB, kKeyPlaceKeypad, false, true}),
      m_Desktop(desktop) {
  // Only the intervals are set here. The foreground timer starts with the first reload that passes
  // its checks, the rotation timer with a choice.
  m_ForegroundTimer.setInterval(kForegroundPollMs);
  m_RotateTimer.setInterval(kRotateLockMs);
  connect(&m_ForegroundTimer, &QTimer::timeout, this, &ZPlateShortcutPage_PadB::OnTimeOut);
  connect(&m_RotateTimer, &QTimer::timeout, this, &ZPlateShortcutPage_PadB::OnTimeOut_EnableRotateOpt);
  InitUI();
}

ZPlateShortcutPage_PadB::~ZPlateShortcutPage_PadB() {
  // Unregistering comes first, so that no command message is delivered to a page that is being
  // torn down; then neither timer can fire into it.
  ICmdMsgHandler::Unregister(this);
  m_ForegroundTimer.stop();
  m_RotateTimer.stop();
}

void ZPlateShortcutPage_PadB::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  m_BodyBox = new ZHBoxUI();
  m_BodyBox->setFixedHeight(kKeyAreaHeight);
  m_BodyBox->AddStretch();
  m_PictureColumn = new ZVBoxUI();
  // The fixed width is what CenterCanvas measures against when it centres the picture.
  m_PictureColumn->setFixedSize(kColumnWidth, kKeyAreaHeight);
  m_PictureColumn->AddStretch();
  m_PictureColumn->Add(CreateCanvas(QStringLiteral("ZPlateShortcutPage_PadB_Canvas"), kCanvasWidth));
  m_PictureColumn->AddStretch();
  m_BodyBox->Add(m_PictureColumn);
  m_BodyBox->AddStretch();
  auto* settings = new ZVBoxUI();
  settings->setFixedWidth(kSettingsWidth);
  settings->AddStretch();
  settings->AddSpace(40);
  settings->Add(CreateKeyGroupRow());
  settings->AddSpace(20);
  settings->Add(CreateSleepTimeRow());
  settings->AddSpace(40);
  settings->Add(CreateRotateRow());
  settings->AddStretch();
  m_BodyBox->Add(settings);
  m_BodyBox->AddSpace(156);
  AddIconBar(m_BodyBox, m_BodyBox, 0);
  m_RootBox->Add(m_BodyBox);
  m_RootBox->AddSpace(94);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_RootBox);
}

// Builds two columns with a line between them: the group number with its two arrows, and the
// group's name in an edit field. In both columns 18 + 16 + 8 + 24 makes 66 of the 84 height, which
// leaves 18 below to match the 18 above.
ZVBoxUI* ZPlateShortcutPage_PadB::CreateKeyGroupRow() {
  auto* frame = new ZVBoxUI();
  frame->setFixedHeight(84);
  frame->SetBkColor(OpaqueColor(GetColor("ParagraphBK")));
  frame->radiusX = frame->radiusY = 10;
  auto* row = new ZHBoxUI();
  row->setFixedHeight(84);
  const QColor field = OpaqueColor(GetColor("MainWindow_BkColor"));

  auto* left = new ZVBoxUI();
  left->setFixedWidth(165);
  left->AddSpace(18);
  left->Add(CreateLabel(QString(), QStringLiteral("当前组"), GetColor("TipText"), 0, 0, 16));
  left->AddSpace(8);
  auto* line = new ZHBoxUI();
  line->setFixedHeight(24);
  line->AddStretch();
  // Both arrows share OnClicked, which tells them apart by object name. The picture fills 4 to 20
  // of the 24 wide button, so 4 stays free on each side.
  auto arrow = [&](const char* name, const char* image) {
    ZButton* b = CreateButton(QLatin1String(name), QString(), 0, 0, 24, 24);
    b->SetNormalImageAttr(GetSkinImage(QLatin1String(image)), QStringLiteral("dest='4,0,20,24'"));
    b->SetHotBkImage(LoadSkinImage(QStringLiteral("Rect2.png")));
    connect(b, &ZButton::Clicked, this, &ZPlateShortcutPage_PadB::OnClicked);
    return b;
  };
  line->Add(arrow("ZButtonUI_GroupDown", "toleft.png"));
  line->AddSpace(4);
  ZLabelUI* index = CreateLabel(QStringLiteral("ZLableUI_GoupIndex"), QStringLiteral("3"), GetColor("Text"), 3, 32, 24);
  index->SetBkColor(field);
  index->radiusX = index->radiusY = 5;
  line->Add(index);
  line->AddSpace(4);
  line->Add(arrow("ZButtonUI_GroupUp", "toright.png"));
  line->AddStretch();
  left->Add(line);
  row->Add(left);
  row->AddLine(GetColor("HLine"), 16, 16, 1);

  auto* right = new ZVBoxUI();
  right->AddSpace(18);
  ZLabelUI* caption = CreateLabel(QString(), QStringLiteral("组名称"), GetColor("TipText"), 0, 0, 16);
  caption->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  caption->textPadding = {25, 0, 0, 0};
  right->Add(caption);
  right->AddSpace(8);
  ZEditUI* edit = CreateEdit(QStringLiteral("ZEditUI_GroupName"), GetColor("Text"), 0, 145, 24);
  edit->SetTextPadding(15, 0, 15, 0);
  edit->margin = {24, 0, 24, 0};
  edit->SetBkColor(field);
  edit->radiusX = edit->radiusY = 5;
  connect(edit, &ZEditUI::TextChanged, this, &ZPlateShortcutPage_PadB::OnTextChanged);
  right->Add(edit);
  row->Add(right);
  frame->Add(row);
  return frame;
}

ZVBoxUI* ZPlateShortcutPage_PadB::CreateSleepTimeRow() {
  ZSliderUI* slider = nullptr;
  ZVBoxUI* row = CreateSliderRow(kSleepTimeRow, m_DragWatch, slider);
  connect(slider, &ZSliderUI::ValueChanged, this, &ZPlateShortcutPage_PadB::OnSliderValueChanged);
  return row;
}

ZHBoxUI* ZPlateShortcutPage_PadB::CreateRotateRow() {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(24);
  // Adds up the row's width along with its contents, starting with the leading space. With option
  // widths of 50, 56, 62 and 62 the row gets 20 + 30 + 230 = 280, where 30 stands for the three
  // gaps.
  int width = 20;
  row->AddSpace(20);
  for (size_t i = 0; i < std::size(kRotateChoices); ++i) {
    if (i > 0) {
      row->AddSpace(10);
      width += 10;
    }
    const QString text = QString::fromUtf8(kRotateChoices[i].text);
    ZOptionUI* o = CreateOption(QLatin1String(kRotateChoices[i].name), text, OpaqueColor(GetColor("Text")), 2, 0, 24,
                                QLatin1String(kRotateGroup));
    // Text starts at 26, to the right of the 24 wide radio picture, so adding 30 leaves 4 spare
    // after it. The width has to be fixed before minimumWidth() is added to the total below.
    o->setFixedWidth(GetTextExtent(TranslateControlText(o, text), *GetFont(2)).width() + 30);
    o->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    o->textPadding = {26, 0, 0, 0};
    const uint32_t selectedText = GetColor("ZWorkAreaPage_Opt_SelectedT");
    // A colour of 0 is taken as not defined in the table, and the normal text colour is used
    // instead.
    o->selectedTextColor = OpaqueColor(selectedText ? selectedText : GetColor("Text"));
    o->selectedBkColor = Qt::transparent;
    width += o->minimumWidth();
    connect(o, &ZOptionUI::SelectChanged, this, &ZPlateShortcutPage_PadB::OnSelectChanged);
    row->Add(o);
  }
  row->setFixedWidth(width);
  EnableRotateOptions(true, QStringLiteral("all"));
  return row;
}

void ZPlateShortcutPage_PadB::OnSelectChanged(ZOptionUI* option) {
  if (!option) return;
  const QString n = option->objectName();
  if (n == Names().hardKey) {
    if (option->IsSelected()) OpenKeySetting(option);
  } else if (n == Names().dial) {
    if (option->IsSelected()) OpenDialSetting(option);
  } else if (const RotateChoice* c = FindChoice(n)) {
    // A choice reports its selection; the one it replaced goes quietly.
    if (!option->IsSelected()) return;
    // The options are locked before the rotation is applied, so no second choice can come in
    // between, and the timer starts only when the work is done. The chosen name is passed along so
    // that it keeps its look while the other three turn grey.
    EnableRotateOptions(false, n);
    ApplyRotation(c->angle);
    m_RotateTimer.start(kRotateLockMs);
  }
}

void ZPlateShortcutPage_PadB::OnClicked(ZButton* button) {
  if (!button) return;
  const QString n = button->objectName();
  if (n == Names().guide) {
    OpenManual(m_Desktop);
  } else if (n == QLatin1String("ZButtonUI_GroupUp") || n == QLatin1String("ZButtonUI_GroupDown")) {
    // The new index has to be stored before the refresh, which shows the name of the current
    // group.
    SetKeyGroupIndex(PageGroupStep(GetKeyGroupIndex(), n == QLatin1String("ZButtonUI_GroupUp")));
    RefreshGroupName(true);
  }
}

// Works like the small keypad's handler, with the sleep time as its only slider: the label follows
// at once, while storing or sending waits until the thumb is free.
void ZPlateShortcutPage_PadB::OnSliderValueChanged(ZSliderUI* slider, int value) {
  if (!slider || slider->objectName() != QLatin1String("ZSliderUI_Time")) return;
  if (auto* l = findChild<ZLabelUI*>(QStringLiteral("ZLabelUI_Time"))) l->SetText(SleepTimeText(value));
  if (m_DragWatch.Held()) return;
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  if (cfg.DormantTime == value) SetDeviceDormantTime(value);
  else SetDormantTimeCfg(value);
}

void ZPlateShortcutPage_PadB::OnTextChanged(ZEditUI* edit, QString text) {
  if (!edit || edit->objectName() != QLatin1String("ZEditUI_GroupName")) return;
  // Program and group are read at the moment of the edit, so the name goes to the group that is
  // current then.
  SetKeyGroupName(GetCurrentAppPathRef(), GetKeyGroupIndex(), text);
}

void ZPlateShortcutPage_PadB::OnTimeOut() {
  const QString path = GetForegroundAppPath().trimmed();
  // Update decides whether the texts are sent, so a tick of the poll does not send them by itself.
  if (m_LastForeground.Update(path)) SendKeyTexts(kKeyTextsRefresh, path);
}

void ZPlateShortcutPage_PadB::OnTimeOut_EnableRotateOpt() {
  // The timer repeats by default, so it is stopped here to act once per choice.
  m_RotateTimer.stop();
  // The word "all" matches no option name, so each of the four takes the normal enabled look.
  EnableRotateOptions(true, QStringLiteral("all"));
}

// The two group messages and NewDevConnected are handled before the model check, so they work
// while another device is current. NewDevConnected ends here even for other models and does not
// reach the shared dispatch from this page.
void ZPlateShortcutPage_PadB::OnCmdMsg(QString name, const CmdMsgParam& param) {
  if (name == QLatin1String(msg::KeyGroupUp)) {
    OnKeyGroupUpDown(param, true);
    return;
  }
  if (name == QLatin1String(msg::KeyGroupDown)) {
    OnKeyGroupUpDown(param, false);
    return;
  }
  if (name == QLatin1String(msg::NewDevConnected)) {
    DeviceInfo dev;
    if (ModelOfPayloadDevice(param.jsParam, &dev) == QLatin1String(kKeypadLargeModel)) OnPadConnected(dev);
    return;
  }
  if (GetCurrentModelCode() != QLatin1String(kKeypadLargeModel)) return;
  DispatchSharedCmdMsg(name, param);
}

void ZPlateShortcutPage_PadB::ReloadKeySetting() {
  if (!m_Canvas || GetCurrentModelCode() != QLatin1String(kKeypadLargeModel)) return;
  // A reload while the timer is running starts its interval anew.
  m_ForegroundTimer.start(kForegroundPollMs);
  // The canvas is centred again only when a layout was shown, since its width may have changed
  // with it.
  if (ShowCurrentLayout(kColumnWidth)) CenterCanvas();
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  UpdateKeyItemStates(cfg);
  UpdateOptions(cfg);
  RefreshGroupName(true);
}

void ZPlateShortcutPage_PadB::UpdateOptions(const TabFuncCfg& cfg) {
  if (auto* slider = findChild<ZSliderUI*>(QStringLiteral("ZSliderUI_Time"))) {
    // A value below the minimum marks a slider that has not been set yet: the range starts at 0,
    // so a value of -1 takes this path. From then on the value lies in the range and SetValue is
    // used.
    if (slider->value < slider->minimum) slider->ApplyValue(cfg.GetDormantTime(), true);
    else slider->SetValue(cfg.GetDormantTime(), true);
  }
  const QString choice = QLatin1String(ChoiceNameOf(RotateChoiceAngle(cfg.GetRotateDegree())));
  // Clearing the option first makes the second call a real change even if it was already selected.
  // When that change is reported, OnSelectChanged applies the stored angle to the picture.
  SelectOptionByName(this, choice, false, true);
  SelectOptionByName(this, choice, true, true);
  UpdateIconBar(m_IconBar, Names(), m_Battery, m_BlueTooth, CurrentDevice());
  RelayoutItems();
}

// The name picks the one option that is left alone apart from its disabled picture. Locking with
// 90° chosen gives that option the selected radio as disabled picture, while the other three get
// the grey picture for each state and a grey text. Enabling sets the normal pictures and text
// colour back.
void ZPlateShortcutPage_PadB::EnableRotateOptions(bool enable, const QString& name) {
  for (const RotateChoice& c : kRotateChoices) {
    auto* o = findChild<ZOptionUI*>(QLatin1String(c.name));
    if (!o) continue;
    o->setEnabled(enable);
    const QString dest = QStringLiteral("dest='0,0,24,24'");
    if (name == QLatin1String(c.name)) {
      // Locked, the chosen one keeps its chosen look.
      o->SetDisabledImageAttr(GetSkinImage(QStringLiteral("radio_selected.png")), dest);
      continue;
    }
    if (enable) {
      o->SetNormalImageAttr(GetSkinImage(QStringLiteral("radio_normal.png")), dest);
      o->SetHotImageAttr(GetSkinImage(QStringLiteral("radio_normalhot.png")), dest);
      o->SetSelectedImageAttr(GetSkinImage(QStringLiteral("radio_selected.png")), dest);
      o->textColor = OpaqueColor(GetColor("Text"));
    } else {
      const QImage off = GetSkinImage(QStringLiteral("rotate_disable.png"));
      o->SetNormalImageAttr(off, dest);
      o->SetHotImageAttr(off, dest);
      o->SetSelectedImageAttr(off, dest);
      o->SetDisabledImageAttr(off, dest);
      o->textColor = OpaqueColor(GetColor("Zplateshortcutpage_PadB_rotate_disable"));
    }
    o->update();
  }
}

// The stored angle is written only when it differs; the keypad is told every time.
void ZPlateShortcutPage_PadB::ApplyRotation(int angle) {
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  if (cfg.GetRotateDegree() == std::abs(angle)) SetCurDeviceRotateDegree(std::abs(angle));
  else SetRotateDegreeCfg(std::abs(angle));
  TabletLayout layout;
  GetTabletLayout(layout);
  // The picture is drawn first because it yields the scale and the canvas size; then the canvas is
  // centred and the items are created for the same angle.
  m_Scale = ShowLayoutPicture(m_Canvas, layout, angle, kColumnWidth, kKeyAreaHeight);
  CenterCanvas();
  CreateKeyItems(layout, angle);
  // Loaded again because the call above may have changed the stored settings, and the new items
  // have to show the current ones.
  LoadTabFuncCfg(cfg);
  UpdateKeyItemStates(cfg);
  m_PictureColumn->UpdateLayout();
  update();
}

void ZPlateShortcutPage_PadB::CenterCanvas() {
  // Half of the free width becomes the left margin: a canvas 300 wide in the 500 wide column gets
  // 100.
  m_Canvas->margin = {(m_PictureColumn->GetMinWidth() - m_Canvas->GetMinWidth()) / 2, 0, 0, 0};
}

bool ZPlateShortcutPage_PadB::OnKeySettingOK() {
  // The base class decides first. If it refuses, no key texts are sent and the refusal is passed
  // on to the caller.
  if (!ExpressKeyPage::OnKeySettingOK()) return false;
  SendKeyTexts(kKeyTextsEdited, QString());
  return true;
}

}  // namespace penpanel
