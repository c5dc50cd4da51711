#include "penpanel/pages/devsettings/dev_setting_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/language.h"
#include "penpanel/base/log_file.h"
#include "penpanel/base/string_util.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/devsettings/dev_settings_logic.h"
#include "penpanel/pages/mapping/screen_calibrate_dlg.h"
#include "penpanel/pages/vkeyboard/vkeyboard_wnd.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/msg_dlg.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/slider_ui.h"
#include "penpanel/widgets/single_windows.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>

#include <algorithm>

namespace penpanel {

namespace {

constexpr int kHorizontal = 1;
constexpr QRgb kDisabledFill = 0xFFAAAAAA;
constexpr int kWrapWidth = 230;

constexpr char kProductName[] = "ZDevSettingPage_ZLableUI_ProductName";
constexpr char kDevVer[] = "ZDevSettingPage_ZLableUI_DevVer";
constexpr char kCalibration[] = "ZDevSettingPage_ZButtonUI_Calibration";
constexpr char kDipAngle[] = "ZDevSettingPage_ZOptionUI_EnableDipAngle";
constexpr char kPressure[] = "ZDevSettingPage_ZOptionUI_EnablePressure";
constexpr char kPenPressure[] = "ZDevSettingPage_ZOptionUI_EnablePenPressure";
constexpr char kPressKeyView[] = "ZDevSettingPage_ZOptionUI_EnablePressKeyView";
constexpr char kGameModal[] = "ZDevSettingPage_ZOptionUI_GameModal";
constexpr char kMouseModal[] = "ZDevSettingPage_ZOptionUI_MouseModal";
constexpr char kLcdSlider[] = "ZDevSettingPage_ZSliderUI_LCDBrightness";
constexpr char kLcdLabel[] = "ZDevSettingPage_ZLableUI_LCDBrightness";
constexpr char kDormantSlider[] = "ZDevSettingPage_ZSliderUI_DormantTime";
constexpr char kDormantLabel[] = "ZDevSettingPage_ZLableUI_DormantTime";
constexpr char kMouseSlider[] = "ZDevSettingPage_ZSliderUI_MouseSensibility";
constexpr char kMouseLabel[] = "ZDevSettingPage_ZLableUI_MouseSensibility";
constexpr char kLoadBackups[] = "ZDevSettingPage_ZButtonUI_LoadBackups";
constexpr char kExportBackups[] = "ZDevSettingPage_ZButtonUI_ExportBackups";
constexpr char kRestoreDefault[] = "ZDevSettingPage_ZButtonUI_RestoreDefault";

QColor Named(const char* name) { return OpaqueColor(GetColor(name)); }

// The pen rows keep the preference rows' side margins.
ZHBoxUI* PenRow(ZHBoxUI* row) {
  row->margin = Edges{14, 0, 14, 0};
  return row;
}

void FixHeight(ZVBoxUI* box) { box->setFixedHeight(box->GetContentHeight()); }

void ShowBox(QWidget* box, bool show) {
  if (box) box->setVisible(show);
}

}  // namespace

// A preference switch in its own box, hidden when the model lacks it.
struct ZDevSettingPage::PreferenceRowSpec {
  const char* boxName;
  const char* name;
  const char* title;
  const char* desc;
};

// A preference slider with its caption and value label, in its own box.
struct ZDevSettingPage::SliderRowSpec {
  const char* boxName;
  const char* caption;
  const char* labelName;
  const char* labelText;
  const char* sliderName;
  int minimum;
  int maximum;
};

ZDevSettingPage::ZDevSettingPage(IDesktop& desktop, ZLogFile& log, QWidget& owner)
    : ZSettingPopup(QStringLiteral("ZDevSettingPage"), owner), m_Desktop(desktop), m_Log(log) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZDevSettingPage::~ZDevSettingPage() {
  if (m_FilterInstalled && qApp) qApp->removeEventFilter(this);
  ICmdMsgHandler::Unregister(this);
}

ZDevSettingPage* ZDevSettingPage::GetInstance(IDesktop& desktop, ZLogFile& log, QWidget& owner) {
  return TheSingleWindows().Get<ZDevSettingPage>([&] { return new ZDevSettingPage(desktop, log, owner); });
}

ZDevSettingPage* ZDevSettingPage::Existing() { return TheSingleWindows().Find<ZDevSettingPage>(); }

void ZDevSettingPage::InitUI() {
  ZVBoxUI* outer = CreateFrame(QStringLiteral("设备设置"), 22);
  outer->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_Outer"));
  m_ScrollBox->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_Scroll"));
  m_ScrollBox->Add(static_cast<ZControlUI*>(CreateDeviceSection()));
  m_ScrollBox->AddSpace(20);
  m_ScrollBox->Add(static_cast<ZControlUI*>(CreatePenSection()));
  m_ScrollBox->AddSpace(20);
  m_ScrollBox->Add(static_cast<ZControlUI*>(CreateBackupSection()));
  m_ScrollBox->AddSpace(20);
  m_ScrollBox->Add(static_cast<ZControlUI*>(CreatePreferenceSection()));
  outer->Add(m_ScrollBox);
}

QWidget* ZDevSettingPage::CreateDeviceSection() {
  m_DevBox = ParagraphBox();
  m_DevBox->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_Device"));
  m_DevBox->SetPadding(0, 5, 0, 5);
  ZLabelUI* name = SettingLabel(QLatin1String(kProductName), QString(), "Text", 3, 50);
  name->textPadding.left = 14;
  name->elide = true;
  m_DevBox->Add(name);
  m_DevBox->AddLine(GetColor("HLine"), 14, 0, 1);
  m_DevBox->AddSpace(10);
  ZLabelUI* ver = SettingLabel(QLatin1String(kDevVer), QString(), "TipText", 2, 30);
  ver->textPadding.left = 14;
  ver->elide = true;
  m_DevBox->Add(ver);
  m_DevBox->AddSpace(10);
  m_CalibrationBox = new ZVBoxUI();
  m_CalibrationBox->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_Calibration"));
  m_CalibrationBox->SetPadding(14, 0, 14, 0);
  m_CalibrationBox->Add(CreateTextButton(QLatin1String(kCalibration), QStringLiteral("光标校准")));
  m_CalibrationBox->AddSpace(10);
  FixHeight(m_CalibrationBox);
  m_DevBox->Add(m_CalibrationBox);
  FixHeight(m_DevBox);
  return m_DevBox;
}

QWidget* ZDevSettingPage::CreatePenSection() {
  m_PenBox = new ZVBoxUI();
  m_PenBox->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_Pressure"));
  m_PenBox->Add(SettingLabel(QString(), QStringLiteral("笔设置"), "TipText", 0, 16));
  m_PenBox->AddSpace(4);
  m_PenBody = ParagraphBox();
  m_PenBody->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_PenBody"));
  m_PenBody->SetPadding(0, 14, 0, 14);

  m_TiltBox = new ZVBoxUI();
  m_TiltBox->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_DipAngle"));
  m_TiltBox->Add(PenRow(CreateOptionRow(QLatin1String(kDipAngle), QStringLiteral("倾角"),
                                        QStringLiteral("启用或关闭倾角功能"))));
  m_TiltBox->AddSpace(14);
  m_TiltBox->AddLine(GetColor("HLine"), 14, 0, 1);
  m_TiltBox->AddSpace(14);
  FixHeight(m_TiltBox);
  m_PenBody->Add(m_TiltBox);
  m_PenBody->Add(PenRow(CreateOptionRow(QLatin1String(kPressure), QStringLiteral("笔尖"),
                                        QStringLiteral("启用或关闭笔尖功能"))));
  m_PenBody->AddSpace(14);
  m_PenBody->AddLine(GetColor("HLine"), 14, 0, 1);
  m_PenBody->AddSpace(14);
  m_PenBody->Add(PenRow(CreateOptionRow(QLatin1String(kPenPressure), QStringLiteral("压感"),
                                        QStringLiteral("启用或关闭压感功能"))));
  FixHeight(m_PenBody);
  m_PenBox->Add(m_PenBody);
  FixHeight(m_PenBox);
  return m_PenBox;
}

QWidget* ZDevSettingPage::CreateBackupSection() {
  auto* section = new ZVBoxUI();
  section->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_Backup"));
  section->Add(SettingLabel(QString(), QStringLiteral("备份"), "TipText", 0, 16));
  section->AddSpace(4);
  ZVBoxUI* body = ParagraphBox();
  body->SetPadding(14, 14, 14, 14);
  body->Add(SettingLabel(QString(), QStringLiteral("本地备份"), "Text", 3, 20));
  body->AddSpace(5);
  body->Add(DescLabel(QStringLiteral("将当前设备的设置备份至本地 ， 备份内容包含快捷键、应用、笔压设置"), kWrapWidth));
  body->AddSpace(14);
  body->Add(CreateTextButton(QLatin1String(kLoadBackups), QStringLiteral("导入备份")));
  body->AddSpace(14);
  body->Add(CreateTextButton(QLatin1String(kExportBackups), QStringLiteral("导出备份")));
  body->AddSpace(14);
  body->Add(CreateTextButton(QLatin1String(kRestoreDefault), QStringLiteral("默认配置")));
  FixHeight(body);
  section->Add(body);
  FixHeight(section);
  return section;
}

QWidget* ZDevSettingPage::CreatePreferenceSection() {
  m_PrefBox = new ZVBoxUI();
  m_PrefBox->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_Preference"));
  m_PrefBox->Add(SettingLabel(QString(), QStringLiteral("偏好"), "TipText", 0, 16));
  m_PrefBox->AddSpace(4);
  m_PrefBody = ParagraphBox();
  m_PrefBody->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_PreferenceBody"));
  m_PrefBody->SetPadding(0, 0, 0, 14);
  static constexpr PreferenceRowSpec kSwitches[] = {
      {"ZDevSettingPage_ZBoxUI_Preference_EnablePressKeyView", kPressKeyView, "启用Press Key View",
       "启用或关闭按键实时显示浮窗，该设置不区分应用"},
      {"ZDevSettingPage_ZBoxUI_Preference_GameModal", kGameModal, "游戏模式", ""},
  };
  static constexpr SliderRowSpec kSliders[] = {
      {"ZDevSettingPage_ZBoxUI_Preference_LCD", "LED亮度", kLcdLabel, "1", kLcdSlider, 1, 5},
      {"ZDevSettingPage_ZBoxUI_Preference_Dormant", "休眠时间", kDormantLabel, "1hr", kDormantSlider, 0, 4},
  };
  for (const PreferenceRowSpec& spec : kSwitches) m_PrefBody->Add(CreatePreferenceRow(spec));
  for (const SliderRowSpec& spec : kSliders) m_PrefBody->Add(CreateSliderRow(spec));
  m_PrefBody->Add(CreateMouseModeRow());
  FixHeight(m_PrefBody);
  m_PrefBox->Add(m_PrefBody);
  FixHeight(m_PrefBox);
  return m_PrefBox;
}

ZHBoxUI* ZDevSettingPage::CreateOptionRow(const QString& name, const QString& title, const QString& desc) {
  const SwitchRow row = CreateSwitchRow(name, title, desc, kWrapWidth);
  connect(row.option, &ZOptionUI::SelectChanged, this, &ZDevSettingPage::OnSelectChanged);
  return row.row;
}

ZVBoxUI* ZDevSettingPage::CreatePreferenceRow(const PreferenceRowSpec& spec) {
  auto* box = new ZVBoxUI();
  box->AddSpace(14);
  ZHBoxUI* row = CreateOptionRow(QLatin1String(spec.name), QString::fromUtf8(spec.title), QString::fromUtf8(spec.desc));
  row->margin = Edges{14, 0, 14, 0};
  box->Add(row);
  box->AddSpace(14);
  box->AddLine(GetColor("HLine"), 14, 0, 1);
  box->setFixedHeight(std::max(box->GetContentHeight(), 52));
  box->setObjectName(QLatin1String(spec.boxName));
  return box;
}

ZSliderUI* ZDevSettingPage::CreateSlider(const QString& name, int minimum, int maximum, int ticks, bool round) {
  auto* slider = new ZSliderUI(kHorizontal, round);
  slider->setObjectName(name);
  slider->minimum = minimum;
  slider->maximum = maximum;
  slider->tickCount = ticks;
  slider->margin = Edges{14, 0, 14, 0};
  StyleSlider(slider, 8);
  slider->installEventFilter(this);
  connect(slider, &ZSliderUI::ValueChanged, this, &ZDevSettingPage::OnValueChanged);
  return slider;
}

ZVBoxUI* ZDevSettingPage::CreateSliderRow(const SliderRowSpec& spec) {
  auto* box = new ZVBoxUI();
  box->setObjectName(QLatin1String(spec.boxName));
  box->AddSpace(14);
  auto* head = new ZHBoxUI();
  head->setFixedHeight(20);
  head->SetPadding(14, 0, 14, 0);
  head->Add(SettingLabel(QString(), QString::fromUtf8(spec.caption), "Text", 3, 20));
  ZLabelUI* value = SettingLabel(QLatin1String(spec.labelName), QString::fromUtf8(spec.labelText), "Text", 3, 20);
  value->textOption = QTextOption(Qt::AlignRight | Qt::AlignVCenter);
  head->Add(value);
  box->Add(head);
  box->AddSpace(10);
  box->Add(CreateSlider(QLatin1String(spec.sliderName), spec.minimum, spec.maximum, 4, true));
  box->AddStretch();
  box->AddLine(GetColor("HLine"), 14, 0, 1);
  box->setFixedHeight(68);
  return box;
}

ZVBoxUI* ZDevSettingPage::CreateMouseModeRow() {
  auto* box = new ZVBoxUI();
  box->setObjectName(QStringLiteral("ZDevSettingPage_ZBoxUI_Preference_MouseModal"));
  box->SetPadding(14, 0, 14, 0);
  box->AddSpace(14);
  box->Add(CreateOptionRow(QLatin1String(kMouseModal), QStringLiteral("鼠标模式"),
                           QStringLiteral("启用或关闭鼠标模式，该设置将应用于所有应用")));
  box->AddSpace(10);
  ZSliderUI* slider = CreateSlider(QLatin1String(kMouseSlider), kMouseSliderMin, kMouseSliderMax, 1, false);
  slider->margin = Edges{};
  slider->bkColor = Named("HLine");
  slider->bkInset = Edges{10, 6, 10, 6};
  slider->extraColor = OpaqueColor(kDisabledFill);
  box->Add(slider);
  auto* scale = new ZHBoxUI();
  scale->setFixedHeight(16);
  scale->SetPadding(8, 0, 10, 0);
  scale->Add(SettingLabel(QString(), QStringLiteral("低灵敏度"), "TipText", 0, 16));
  ZLabelUI* value = SettingLabel(QLatin1String(kMouseLabel), QString(), "TipText", 0, 16);
  value->textOption = QTextOption(Qt::AlignCenter);
  scale->Add(value);
  ZLabelUI* high = SettingLabel(QString(), QStringLiteral("高灵敏度"), "TipText", 0, 16);
  high->textOption = QTextOption(Qt::AlignRight | Qt::AlignVCenter);
  scale->Add(high);
  box->Add(scale);
  FixHeight(box);
  return box;
}

ZButton* ZDevSettingPage::CreateTextButton(const QString& name, const QString& text) {
  ZButton* button = CreateButton(name, text, GetColor("Text"), 3, 0, 48);
  button->borderWidth = Edges{1, 1, 1, 1};
  button->radiusX = button->radiusY = 7;
  button->borderColor = Named("Btn_BD");
  button->hotBorderColor = Named("Color_Norvi");
  button->hotBkColor = Named("Btn_HotBK");
  button->selectedHotBkColor = Named("Btn_HotBK");
  button->hotTextColor = Named("Color_Norvi");
  button->selectedHotTextColor = Named("Color_Norvi");
  connect(button, &ZButton::Clicked, this, &ZDevSettingPage::OnClicked);
  return button;
}

void ZDevSettingPage::ShowPage() {
  PlaceBesideOwner();
  UpdateDeviceInfo();
  show();
  raise();
  if (!m_FilterInstalled) {
    qApp->installEventFilter(this);
    m_FilterInstalled = true;
  }
}

void ZDevSettingPage::HidePage() { hide(); }

void ZDevSettingPage::UpdateDeviceInfo() {
  DeviceInfo dev;
  GetCurrentDeviceInfo(dev);
  if (auto* name = findChild<ZLabelUI*>(QLatin1String(kProductName))) name->SetText(dev.DisplayName());
  if (auto* ver = findChild<ZLabelUI*>(QLatin1String(kDevVer))) {
    const QString text = FirmwareText(Translate(QStringLiteral("固件版本：")), dev.rdCodeRaw, dev.firmware);
    ver->text = text;
    ver->setToolTip(text);
    ver->update();
  }
  sTabletCfg cfg;
  GetDevCfg(dev.modelCode, cfg);
  const DevSettingRows rows = ComputeDevSettingRows(dev.modelCode, dev.caps, cfg);
  ShowBox(m_CalibrationBox, rows.calibration);
  ShowBox(m_TiltBox, rows.tilt);
  FixHeight(m_DevBox);
  FixHeight(m_PenBody);
  FixHeight(m_PenBox);
  ShowBox(m_PenBox, rows.pen);
  ShowBox(findChild<QWidget*>(QStringLiteral("ZDevSettingPage_ZBoxUI_Preference_EnablePressKeyView")),
          rows.pressKeyView);
  ShowBox(findChild<QWidget*>(QStringLiteral("ZDevSettingPage_ZBoxUI_Preference_GameModal")), rows.gameMode);
  ShowBox(findChild<QWidget*>(QStringLiteral("ZDevSettingPage_ZBoxUI_Preference_MouseModal")), rows.mouseMode);
  ShowBox(findChild<QWidget*>(QStringLiteral("ZDevSettingPage_ZBoxUI_Preference_LCD")), rows.lcd);
  ShowBox(findChild<QWidget*>(QStringLiteral("ZDevSettingPage_ZBoxUI_Preference_Dormant")), rows.dormant);
  FixHeight(m_PrefBody);
  ShowBox(m_PrefBox, m_PrefBody->minimumHeight() > 29);
  FixHeight(m_PrefBox);
  LoadValues();
  m_ScrollBox->UpdateLayout();
  m_ScrollBox->SetVScrollPos(0);
}

// Shows the stored values; showing never writes the configuration.
void ZDevSettingPage::LoadValues() {
  PenCfg pen;
  LoadPenCfg(pen);
  TabFuncCfg tab;
  LoadTabFuncCfg(tab);
  SelectOptionByName(this, QLatin1String(kDipAngle), pen.GetOpt(0) != 0, false);
  SelectOptionByName(this, QLatin1String(kPressure), pen.GetOpt(1) != 0, false);
  SelectOptionByName(this, QLatin1String(kPenPressure), pen.GetOpt(6) != 0, false);
  SelectOptionByName(this, QLatin1String(kGameModal), pen.GetOpt(4) != 0, false);
  SelectOptionByName(this, QLatin1String(kMouseModal), pen.GetOpt(3) != 0, false);
  SelectOptionByName(this, QLatin1String(kPressKeyView), tab.GetOpt(7) != 0, false);

  if (auto* mouse = findChild<ZSliderUI*>(QLatin1String(kMouseSlider))) {
    mouse->ApplyValue(MouseSliderFromSpeed(pen.MouseSpeed, mouse->minimum, mouse->maximum), false);
    mouse->setEnabled(pen.GetOpt(3) != 0);
    if (auto* label = findChild<ZLabelUI*>(QLatin1String(kMouseLabel))) label->SetText(Int64ToQString(mouse->value));
  }
  if (auto* lcd = findChild<ZSliderUI*>(QLatin1String(kLcdSlider))) {
    lcd->ApplyValue(std::clamp(tab.GetBrightness(), 1, 5), false);
    if (auto* label = findChild<ZLabelUI*>(QLatin1String(kLcdLabel))) label->SetText(Int64ToQString(lcd->value));
  }
  if (auto* dormant = findChild<ZSliderUI*>(QLatin1String(kDormantSlider))) {
    dormant->ApplyValue(tab.GetDormantTime(), false);
    if (auto* label = findChild<ZLabelUI*>(QLatin1String(kDormantLabel))) label->SetText(DormantLabel(dormant->value));
  }
}

void ZDevSettingPage::OnValueChanged(ZSliderUI* slider, int value) {
  if (!slider) return;
  const QString name = slider->objectName();
  if (name == QLatin1String(kMouseSlider)) {
    if (!m_SliderDragging) {
      PenCfg rec;
      SetMouseSpeed(MouseSpeedFromSlider(value, slider->minimum, slider->maximum), rec);
    }
    if (auto* label = findChild<ZLabelUI*>(QLatin1String(kMouseLabel))) label->SetText(Int64ToQString(value));
  } else if (name == QLatin1String(kLcdSlider)) {
    if (auto* label = findChild<ZLabelUI*>(QLatin1String(kLcdLabel))) label->SetText(Int64ToQString(value));
    if (!m_SliderDragging) SetBrightnessCfg(value);
  } else if (name == QLatin1String(kDormantSlider)) {
    if (auto* label = findChild<ZLabelUI*>(QLatin1String(kDormantLabel))) label->SetText(DormantLabel(value));
    if (!m_SliderDragging) SetDormantTimeCfg(value);
  }
}

void ZDevSettingPage::OnSelectChanged(ZOptionUI* option) {
  if (!option) return;
  const bool on = option->IsSelected();
  const QString name = option->objectName();
  PenCfg pen;
  TabFuncCfg tab;
  if (name == QLatin1String(kDipAngle)) {
    EnableDipAngle(on, pen);
  } else if (name == QLatin1String(kPressure)) {
    EnablePressure(on, pen);
  } else if (name == QLatin1String(kPenPressure)) {
    EnablePenPressure(on, pen);
  } else if (name == QLatin1String(kPressKeyView)) {
    EnablePressKeyView(on, tab);
  } else if (name == QLatin1String(kGameModal)) {
    EnableGameMode(on, pen);
  } else if (name == QLatin1String(kMouseModal)) {
    EnableMouseMode(on, pen);
    if (auto* mouse = findChild<ZSliderUI*>(QLatin1String(kMouseSlider))) mouse->setEnabled(on);
  }
}

void ZDevSettingPage::OnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == QLatin1String(kCalibration))
    StartCursorCalibration();
  else if (name == QLatin1String(kLoadBackups))
    ImportBackup();
  else if (name == QLatin1String(kExportBackups))
    ExportBackup();
  else if (name == QLatin1String(kRestoreDefault))
    RestoreDefault();
}

void ZDevSettingPage::StartCursorCalibration() {
  HidePage();
  ZVKeyBoardWnd::HideAllWnds();
  DeviceInfo dev;
  GetCurrentDeviceInfo(dev);
  const QRect r = GetMappedScreenRect();
  ZScreenCalibrateDlg::GetInstance(m_Log)->StartCalibrate(0, r.left(), r.top(), r.right(), r.bottom(), dev.uuid);
}

int ZDevSettingPage::ShowMessage(const QString& text, bool withCancel) {
  ZMsgDlg dlg(this, withCancel ? (ZMsgDlg::kOK | ZMsgDlg::kCancel) : ZMsgDlg::kOK);
  dlg.setObjectName(QStringLiteral("ZDevSettingPage_ZMsgDlg"));
  dlg.title->setVisible(false);
  dlg.text->SetText(text);
  if (dlg.okButton) dlg.okButton->SetText(QStringLiteral("确定"));
  return dlg.DoModal();
}

void ZDevSettingPage::ExportBackup() {
  const QString chosen = m_Desktop.ChooseSaveFile(QString(), QStringLiteral("*.ek")).trimmed();
  if (chosen.isEmpty()) return;
  const QString path = BackupExportPath(chosen);
  // The dialog asked about the chosen name only; another file is never replaced unasked.
  if (path != chosen && QFileInfo::exists(path) &&
      ShowMessage(Translate(QStringLiteral("文件已存在，是否替换？")) + QStringLiteral("\n") + path, true) != 1)
    return;
  const bool ok = ExportDeviceKeyCfg(path);
  ShowMessage(ok ? QStringLiteral("导出成功") : QStringLiteral("导出失败"), false);
}

void ZDevSettingPage::ImportBackup() {
  const QString path = m_Desktop.ChooseOpenFile(QString(), QStringLiteral("*.ek")).trimmed();
  if (path.isEmpty()) return;
  const QString model = GetCurrentModelCode();
  QByteArray bytes;
  QString why;
  const bool readable = ReadFileBytes(path, bytes) && CheckBackupFile(bytes, model, &why);
  if (!readable && why.isEmpty()) why = QStringLiteral("not readable");
  if (ShowMessage(QStringLiteral("确定要导入配置文件？此设备的所有当前设置将被覆盖"), true) != 1) return;
  // The device may have gone or changed while the dialogs were open.
  bool ok = false;
  if (!readable) {
    m_Log.WriteLog(QStringLiteral("backup import refused (") + why + QStringLiteral("): ") + path);
  } else if (GetCurrentModelCode() != model) {
    m_Log.WriteLog(QStringLiteral("backup import refused: the device changed"));
  } else {
    ok = ImportDeviceKeyCfg(path);
  }
  if (ok) PostCmdMsg(QLatin1String(msg::DevConfigChanged), CmdMsgParam{});
  ShowMessage(ok ? QStringLiteral("导入成功") : QStringLiteral("导入失败"), false);
}

void ZDevSettingPage::RestoreDefault() {
  if (ShowMessage(QStringLiteral("是否恢复默认配置？（注：此项操作会更改您当前的配置信息）"), true) != 1) return;
  const bool ok = !GetCurrentModelCode().isEmpty() && RestoreDeviceDefaults();
  if (ok) {
    PostCmdMsg(QLatin1String(msg::DevConfigChanged), CmdMsgParam{});
    QueryKeyGroupIndex();
    DeviceInfo dev;
    GetCurrentDeviceInfo(dev);
    CmdMsgParam param;
    param.jsParam["RDCode"] = dev.modelCode.toStdString();
    PostCmdMsg(QLatin1String(msg::ResetToDefaultConfig), param);
  }
  ShowMessage(ok ? QStringLiteral("恢复默认设置成功") : QStringLiteral("恢复默认设置失败"), false);
}

void ZDevSettingPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::DevDisConnected) ||
      name == QLatin1String(msg::UpDateDevList))
    HidePage();
}

bool ZDevSettingPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
    return ZControlUI::eventFilter(watched, event);
  auto* e = static_cast<QMouseEvent*>(event);
  auto* slider = qobject_cast<ZSliderUI*>(watched);
  if (slider && slider->window() == window()) {
    // The slider's own rule: a press on the thumb drags; the release ends it before the last value.
    if (type == QEvent::MouseButtonPress) m_SliderDragging = slider->CalcRects().thumb.contains(e->pos());
    if (type == QEvent::MouseButtonRelease) m_SliderDragging = false;
  }
  if (!watched->isWidgetType() || watched == this) return false;
  // The application filter sees an event once per widget it travels through; act on its first receiver.
  if (type == QEvent::MouseButtonPress) {
    if (!isVisible()) return false;
    const QPoint pos = mapFromGlobal(e->globalPos());
    if (!QRect(0, 0, width(), height()).contains(pos)) {
      qApp->removeEventFilter(this);
      m_FilterInstalled = false;
      HidePage();
      return false;
    }
  }
  DragBodyScroll(watched, e);
  return false;
}

}  // namespace penpanel
