#include "penpanel/pages/expresskeys/plate_shortcut_page_pad_b.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/key_groups.h"
#include "penpanel/pages/editors/dial_setting_page.h"
#include "penpanel/pages/editors/key_setting_page.h"
#include "penpanel/pages/expresskeys/express_key_editing.h"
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

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace penpanel {

namespace {

inline constexpr int kBodyHeight = 452;
inline constexpr int kCanvasWidth = 720;
inline constexpr int kColumnWidth = 500;
inline constexpr int kSettingsWidth = 360;
inline constexpr const char* kRotateGroup = "ZPlateShortcutPage_PadB_Group_Rotate";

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

const KeyAreaNames& Names() { return NamesOf(KeyPage::PadB); }
ExpressKeyEditing EditingOf(QObject* page) { return {page, Names(), kKeyPlaceKeypad, false}; }

SliderDragWatch& DragWatch() {
  static SliderDragWatch watch;
  return watch;
}

ForegroundChange& LastForeground() {
  static ForegroundChange change;
  return change;
}

const RotateChoice* FindChoice(const QString& name) {
  for (const RotateChoice& c : kRotateChoices)
    if (name == QLatin1String(c.name)) return &c;
  return nullptr;
}

const char* ChoiceNameOf(int angle) {
  for (const RotateChoice& c : kRotateChoices)
    if (c.angle == angle) return c.name;
  return kRotateChoices[0].name;
}

}  // namespace

ZPlateShortcutPage_PadB::ZPlateShortcutPage_PadB(QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  m_ForegroundTimer.setInterval(kForegroundPollMs);
  m_RotateTimer.setInterval(kRotateLockMs);
  connect(&m_ForegroundTimer, &QTimer::timeout, this, &ZPlateShortcutPage_PadB::OnTimeOut);
  connect(&m_RotateTimer, &QTimer::timeout, this, &ZPlateShortcutPage_PadB::OnTimeOut_EnableRotateOpt);
  InitUI();
}

ZPlateShortcutPage_PadB::~ZPlateShortcutPage_PadB() {
  qApp->removeEventFilter(this);
  m_ForegroundTimer.stop();
  m_RotateTimer.stop();
  ICmdMsgHandler::Unregister(this);
}

void ZPlateShortcutPage_PadB::InitUI() {
  m_RootBox = new ZVBoxUI();
  m_RootBox->AddStretch();
  m_BodyBox = new ZHBoxUI();
  m_BodyBox->setFixedHeight(kBodyHeight);
  m_BodyBox->AddStretch();
  m_PictureColumn = new ZVBoxUI();
  m_PictureColumn->setFixedSize(kColumnWidth, kBodyHeight);
  m_PictureColumn->AddStretch();
  m_Canvas = new ZControlUI();
  m_Canvas->setObjectName(QStringLiteral("ZPlateShortcutPage_PadB_Canvas"));
  m_Canvas->setFixedSize(kCanvasWidth, kBodyHeight);
  m_PictureColumn->Add(m_Canvas);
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
  m_IconBar = CreateDevicePanel();
  m_IconBar->SetFloat(true, false, false);
  m_IconBar->SetFloatPos(-28, 190);
  m_BodyBox->Add(m_IconBar);
  m_RootBox->Add(m_BodyBox);
  m_RootBox->AddSpace(94);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_RootBox);
}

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
  ZLabelUI* label = nullptr;
  ZSliderUI* slider = nullptr;
  ZVBoxUI* row = CreateSliderRow(QStringLiteral("休眠时间"), QStringLiteral("ZLabelUI_Time"), QStringLiteral("1hr"),
                                 QStringLiteral("ZSliderUI_Time"), 0, 4, label, slider);
  slider->installEventFilter(&DragWatch());
  connect(slider, &ZSliderUI::ValueChanged, this, &ZPlateShortcutPage_PadB::OnSliderValueChanged);
  return row;
}

ZHBoxUI* ZPlateShortcutPage_PadB::CreateRotateRow() {
  auto* row = new ZHBoxUI();
  row->setFixedHeight(24);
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
    o->setFixedWidth(GetTextExtent(TranslateControlText(o, text), *GetFont(2)).width() + 30);
    o->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    o->textPadding = {26, 0, 0, 0};
    const uint32_t selectedText = GetColor("ZWorkAreaPage_Opt_SelectedT");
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

ZVBoxUI* ZPlateShortcutPage_PadB::CreateDevicePanel() {
  ZButton* guide = nullptr;
  ZVBoxUI* bar = CreateIconBar(Names(), m_Battery, m_BlueTooth, guide);
  connect(guide, &ZButton::Clicked, this, &ZPlateShortcutPage_PadB::OnClicked);
  return bar;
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
    EnableRotateOptions(false, n);
    ApplyRotation(c->angle);
    m_RotateTimer.start(kRotateLockMs);
  }
}

void ZPlateShortcutPage_PadB::OnClicked(ZButton* button) {
  if (!button) return;
  const QString n = button->objectName();
  if (n == Names().guide) {
    OpenManual();
  } else if (n == QLatin1String("ZButtonUI_GroupUp") || n == QLatin1String("ZButtonUI_GroupDown")) {
    SetKeyGroupIndex(PageGroupStep(GetKeyGroupIndex(), n == QLatin1String("ZButtonUI_GroupUp")));
    RefreshGroupName(true);
  }
}

void ZPlateShortcutPage_PadB::OnSliderValueChanged(ZSliderUI* slider, int value) {
  if (!slider || slider->objectName() != QLatin1String("ZSliderUI_Time")) return;
  if (auto* l = findChild<ZLabelUI*>(QStringLiteral("ZLabelUI_Time"))) l->SetText(SleepTimeText(value));
  if (DragWatch().Held()) return;
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  if (cfg.DormantTime == value) SetDeviceDormantTime(value);
  else SetDormantTimeCfg(value);
}

void ZPlateShortcutPage_PadB::OnTextChanged(ZEditUI* edit, QString text) {
  if (!edit || edit->objectName() != QLatin1String("ZEditUI_GroupName")) return;
  SetKeyGroupName(GetCurrentAppPathRef(), GetKeyGroupIndex(), text);
}

void ZPlateShortcutPage_PadB::OnTimeOut() {
  const QString path = GetForegroundAppPath().trimmed();
  if (LastForeground().Update(path)) SendKeyTexts(kKeyTextsRefresh, path);
}

void ZPlateShortcutPage_PadB::OnTimeOut_EnableRotateOpt() {
  m_RotateTimer.stop();
  EnableRotateOptions(true, QStringLiteral("all"));
}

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
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::ConfigIndexChanged) ||
      name == QLatin1String(msg::DevConfigChanged)) {
    if (!IsPageMark(param.jsParam)) OnDeviceEvent(param);
  } else if (name == QLatin1String(msg::ShortcutPage_RelayoutItems)) {
    RelayoutItems();
  } else if (name == QLatin1String(msg::PowerInfo)) {
    UpdatePowerInfo(param);
  } else if (name == QLatin1String(msg::ZKeySettingPanel_OK)) {
    if (isVisible()) OnKeySettingOK();
    SelectEmptyKeyItem();
  } else if (name == QLatin1String(msg::ZDialSettingPage_OK)) {
    if (isVisible()) OnDialSettingOK();
    SelectEmptyKeyItem();
  } else if (name == QLatin1String(msg::ZDialSettingPage_Cancel) ||
             name == QLatin1String(msg::ZKeySettingPanel_Cancel)) {
    SelectEmptyKeyItem();
  } else if (name == QLatin1String(msg::Hide_LabAndComb)) {
    if (m_KeyTip) m_KeyTip->hide();
    SelectEmptyKeyItem();
  }
}

void ZPlateShortcutPage_PadB::OnDeviceEvent(const CmdMsgParam&) {
  if (!EnsureOptionsReadable(GetCurrentModelCode())) return;
  ReloadKeySetting();
}

void ZPlateShortcutPage_PadB::ReloadKeySetting() {
  if (!m_Canvas || GetCurrentModelCode() != QLatin1String(kKeypadLargeModel)) return;
  m_ForegroundTimer.start(kForegroundPollMs);
  TabletLayout layout;
  GetTabletLayout(layout);
  if (layout.name != m_LayoutModel) {
    m_LayoutModel = layout.name;
    m_Scale = ShowLayoutPicture(m_Canvas, layout, 0, kColumnWidth, kBodyHeight);
    m_Canvas->margin = {(m_PictureColumn->GetMinWidth() - m_Canvas->GetMinWidth()) / 2, 0, 0, 0};
    CreateKeyItems(0);
  }
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  UpdateKeyItemStates(cfg);
  UpdateOptions(cfg);
  RefreshGroupName(true);
}

void ZPlateShortcutPage_PadB::CreateKeyItems(int angle) {
  DeleteChildWidgets(m_Canvas);
  m_EmptyKeyItem = nullptr;
  TabletLayout layout;
  GetTabletLayout(layout);
  const QString keys = KeyGroupNameOf(m_Canvas);
  const QString groupKeys = GroupKeysNameOf(m_Canvas);
  TabFuncCfg cfg;
  LoadTabFuncCfg(cfg);
  for (size_t i = layout.mkeys.size(); i-- > 0;)
    CreateKeyItem(layout.name, layout.mkeys[i], kItemDial, static_cast<int>(i), keys, angle, layout);
  for (size_t i = 0; i < layout.hkeys.size(); ++i) {
    sKeyFunc rec;
    cfg.GetKeyFuncByName(layout.hkeys[i].id, rec);
    if (!HardKeyGetsItem(KeyPage::PadB, rec.EKFunc)) continue;
    CreateKeyItem(layout.name, layout.hkeys[i], kItemHardKey, static_cast<int>(i),
                  rec.EKFunc == kFuncGroupKey ? groupKeys : keys, angle, layout);
  }
  m_EmptyKeyItem = CreateEmptyKeyItemOn(m_Canvas, Names());
  if (!m_KeyTip) CreateKeyFuncTip();
}

void ZPlateShortcutPage_PadB::CreateKeyItem(const QString& modelCode, const LayoutKey& entry, int kind, int index,
                                            const QString& group, int angle, const TabletLayout& layout) {
  ZOptionUI* item = CreateKeyItemOn(m_Canvas, this, Names(), modelCode, entry, kind, index, group, angle, layout, m_Scale);
  connect(item, &ZOptionUI::SelectChanged, this, &ZPlateShortcutPage_PadB::OnSelectChanged);
  if (group.startsWith(QLatin1String("GroupName:GroupKeys"))) item->setEnabled(false);
}

void ZPlateShortcutPage_PadB::UpdateKeyItemStates(const TabFuncCfg& cfg) {
  ApplyKeyItemStates(m_Canvas, Names(), cfg);
  if (m_KeyTip) m_KeyTip->hide();
}

void ZPlateShortcutPage_PadB::UpdateOptions(const TabFuncCfg& cfg) {
  if (auto* slider = findChild<ZSliderUI*>(QStringLiteral("ZSliderUI_Time"))) {
    if (slider->value < slider->minimum) slider->ApplyValue(cfg.GetDormantTime(), true);
    else slider->SetValue(cfg.GetDormantTime(), true);
  }
  const QString choice = QLatin1String(ChoiceNameOf(RotateChoiceAngle(cfg.GetRotateDegree())));
  SelectOptionByName(this, choice, false, true);
  SelectOptionByName(this, choice, true, true);
  UpdateIconBar(m_IconBar, Names(), m_Battery, m_BlueTooth, CurrentDevice());
  RelayoutItems();
}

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
  m_Scale = ShowLayoutPicture(m_Canvas, layout, angle, kColumnWidth, kBodyHeight);
  m_Canvas->margin = {(m_PictureColumn->GetMinWidth() - m_Canvas->GetMinWidth()) / 2, 0, 0, 0};
  CreateKeyItems(angle);
  LoadTabFuncCfg(cfg);
  UpdateKeyItemStates(cfg);
  m_PictureColumn->UpdateLayout();
  update();
}

void ZPlateShortcutPage_PadB::CreateKeyFuncTip() { m_KeyTip = CreateKeyFuncTipOn(this, m_TipLabel, m_TipComb); }

void ZPlateShortcutPage_PadB::ShowKeyFuncTip(ZOptionUI* item) {
  ShowKeyFuncTipFor(this, Names(), m_KeyTip, m_TipLabel, item);
}

bool ZPlateShortcutPage_PadB::eventFilter(QObject* watched, QEvent* event) {
  if (m_KeyTip) {
    EditingOf(this).FilterEvent(m_KeyTip, watched, event, [this](ZOptionUI* item) { ShowKeyFuncTip(item); });
  }
  return QObject::eventFilter(watched, event);
}

void ZPlateShortcutPage_PadB::OpenKeySetting(ZOptionUI* item) {
  EditingOf(this).OpenKeyEditor(item);
}

void ZPlateShortcutPage_PadB::OpenDialSetting(ZOptionUI* item) {
  EditingOf(this).OpenDialEditor(item);
}

void ZPlateShortcutPage_PadB::OnKeySettingOK() {
  if (!EditingOf(this).TakeKeyEditorResult(m_EmptyKeyItem)) return;
  SendKeyTexts(kKeyTextsEdited, QString());
}

void ZPlateShortcutPage_PadB::OnDialSettingOK() { EditingOf(this).TakeDialEditorResult(m_EmptyKeyItem); }

void ZPlateShortcutPage_PadB::SelectEmptyKeyItem() {
  if (m_EmptyKeyItem) m_EmptyKeyItem->SetSelected(true, true);
}

void ZPlateShortcutPage_PadB::UpdatePowerInfo(const CmdMsgParam& param) {
  SetBatteryPicture(m_Battery, PowerRateOf(param.jsParam));
}

void ZPlateShortcutPage_PadB::RelayoutItems() {
  if (!m_IconBar || !m_BodyBox) return;
  m_IconBar->SetFloatPos(-28, (m_BodyBox->GetMinHeight() - m_IconBar->GetMinHeight()) / 2);
  m_BodyBox->UpdateLayout();
}

}  // namespace penpanel
