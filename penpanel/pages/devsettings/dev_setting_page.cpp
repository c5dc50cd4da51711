/*
 * Builds the pop-up in which the current device's settings are shown and changed, and from which
 * its backups are made, loaded or reset. The sections are built once, and each row's widget is
 * recorded together with its table entry. Opening the page reads the device, shows the rows that
 * apply to it and loads their values. A change by the user is looked up in the same records and
 * stored through the table entry's setter. Mouse events pass through a filter that tracks slider
 * drags, scrolls the body and closes the page on a press outside it.
 */
#include "penpanel/pages/devsettings/dev_setting_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/json_file.h"
#include "penpanel/base/language.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/string_util.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/pages/devsettings/dev_setting_rows.h"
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

// These names are also keys: UpdateDeviceInfo finds the labels by them and OnClicked tells the
// buttons apart by them, so they must stay distinct.
constexpr char kProductName[] = "ZDevSettingPage_ZLableUI_ProductName";
constexpr char kDevVer[] = "ZDevSettingPage_ZLableUI_DevVer";
constexpr char kCalibration[] = "ZDevSettingPage_ZButtonUI_Calibration";
constexpr char kLoadBackups[] = "ZDevSettingPage_ZButtonUI_LoadBackups";
constexpr char kExportBackups[] = "ZDevSettingPage_ZButtonUI_ExportBackups";
constexpr char kRestoreDefault[] = "ZDevSettingPage_ZButtonUI_RestoreDefault";

QColor Named(const char* name) { return OpaqueColor(GetColor(name)); }

// The pen rows keep the preference rows' side margins.
ZHBoxUI* PenRow(ZHBoxUI* row) {
  row->margin = Edges{14, 0, 14, 0};
  return row;
}

// The height is fixed at what the content needs at this moment. It has to be called again after a
// child is shown, hidden or resized, and for an inner box before the box around it.
void FixHeight(ZVBoxUI* box) { box->setFixedHeight(box->GetContentHeight()); }

void ShowBox(QWidget* box, bool show) {
  if (box) box->setVisible(show);
}

}  // namespace

ZDevSettingPage::ZDevSettingPage(IDesktop& desktop, ZLogFile& log, QWidget& owner)
    : ZSettingPopup(QStringLiteral("ZDevSettingPage"), owner), m_Desktop(desktop), m_Log(log) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

// The application may already be gone when the page is destroyed, hence the check of qApp.
ZDevSettingPage::~ZDevSettingPage() {
  if (m_FilterInstalled && qApp) qApp->removeEventFilter(this);
  ICmdMsgHandler::Unregister(this);
}

// The arguments matter only when the factory runs and builds the page.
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

// Both labels start empty; UpdateDeviceInfo fills them for the current device.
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
  // The button and the gap under it share a box, so hiding the box takes both away.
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

  // The tilt row carries its own separator and gaps in one box. A device without that row then
  // shows no stray line above the pressure row.
  m_TiltBox = new ZVBoxUI();
  NameRowBox(m_TiltBox, kDipAngleRow);
  m_TiltBox->Add(PenRow(CreateOptionRow(kDipAngleRow)));
  m_TiltBox->AddSpace(14);
  m_TiltBox->AddLine(GetColor("HLine"), 14, 0, 1);
  m_TiltBox->AddSpace(14);
  FixHeight(m_TiltBox);
  m_PenBody->Add(m_TiltBox);
  m_PenBody->Add(PenRow(CreateOptionRow(kPressureRow)));
  m_PenBody->AddSpace(14);
  m_PenBody->AddLine(GetColor("HLine"), 14, 0, 1);
  m_PenBody->AddSpace(14);
  m_PenBody->Add(PenRow(CreateOptionRow(kPenPressureRow)));
  FixHeight(m_PenBody);
  m_PenBox->Add(m_PenBody);
  FixHeight(m_PenBox);
  return m_PenBox;
}

// Nothing here depends on the device, so the heights fixed while building stay valid and no member
// keeps the boxes.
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
  // There is no top padding because the rows bring their own gap of 14.
  m_PrefBody->SetPadding(0, 0, 0, 14);
  m_PrefBody->Add(CreatePreferenceRow(kPressKeyViewRow));
  m_PrefBody->Add(CreatePreferenceRow(kGameModeRow));
  m_PrefBody->Add(CreateSliderRow(kLcdRow));
  m_PrefBody->Add(CreateSliderRow(kDormantRow));
  m_PrefBody->Add(CreateMouseModeRow());
  FixHeight(m_PrefBody);
  m_PrefBox->Add(m_PrefBody);
  FixHeight(m_PrefBox);
  return m_PrefBox;
}

// Records the box with row.shown, a pointer to a member of DevSettingRows. UpdateDeviceInfo later
// reads that flag from the computed rows and shows or hides the box by it.
void ZDevSettingPage::NameRowBox(ZVBoxUI* box, const DevSwitchRow& row) {
  box->setObjectName(QLatin1String(row.boxName));
  m_RowBoxes.push_back({row.shown, box});
}

// The address of the spec is kept in m_Switches and compared later, so the spec must outlive the
// page; a temporary must not be passed.
ZHBoxUI* ZDevSettingPage::CreateOptionRow(const DevSwitchRow& spec) {
  const SwitchRow row = CreateSwitchRow(QLatin1String(spec.name), QString::fromUtf8(spec.title),
                                        QString::fromUtf8(spec.desc), kWrapWidth);
  connect(row.option, &ZOptionUI::SelectChanged, this, &ZDevSettingPage::OnSelectChanged);
  m_Switches.push_back({&spec, row.option});
  return row.row;
}

ZVBoxUI* ZDevSettingPage::CreatePreferenceRow(const DevSwitchRow& spec) {
  auto* box = new ZVBoxUI();
  box->AddSpace(14);
  ZHBoxUI* row = CreateOptionRow(spec);
  row->margin = Edges{14, 0, 14, 0};
  box->Add(row);
  box->AddSpace(14);
  box->AddLine(GetColor("HLine"), 14, 0, 1);
  // A row comes out at least 52 high: content of 49 is raised to 52, content of 60 stays 60.
  box->setFixedHeight(std::max(box->GetContentHeight(), 52));
  NameRowBox(box, spec);
  return box;
}

// The label showing the value is built by the caller, since its place differs from row to row. It
// is recorded with the slider so that LoadValues and OnValueChanged can keep the two in step. As
// with the switches, the address of the spec is kept.
ZSliderUI* ZDevSettingPage::CreateSlider(const DevSliderRow& spec, ZLabelUI* label, int ticks, bool round) {
  auto* slider = new ZSliderUI(kHorizontal, round);
  slider->setObjectName(QLatin1String(spec.name));
  slider->minimum = spec.minimum;
  slider->maximum = spec.maximum;
  slider->tickCount = ticks;
  slider->margin = Edges{14, 0, 14, 0};
  StyleSlider(slider, 8);
  // A filter runs before the slider's own handler, so m_SliderDragging is already right when the
  // same press or release makes the slider report a value.
  slider->installEventFilter(this);
  connect(slider, &ZSliderUI::ValueChanged, this, &ZDevSettingPage::OnValueChanged);
  m_Sliders.push_back({&spec, slider, label});
  return slider;
}

ZVBoxUI* ZDevSettingPage::CreateSliderRow(const DevSliderRow& spec) {
  auto* box = new ZVBoxUI();
  box->setObjectName(QLatin1String(spec.boxName));
  // NameRowBox takes only switch rows, so a slider row records its box here.
  m_RowBoxes.push_back({spec.shown, box});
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
  box->Add(CreateSlider(spec, value, 4, true));
  // The stretch takes up what is left of the fixed 68, which keeps the separator at the bottom
  // edge.
  box->AddStretch();
  box->AddLine(GetColor("HLine"), 14, 0, 1);
  box->setFixedHeight(68);
  return box;
}

// The switch and the speed slider share one box, shown or hidden by the switch row's flag. The
// slider has no entry of its own in m_RowBoxes.
ZVBoxUI* ZDevSettingPage::CreateMouseModeRow() {
  auto* box = new ZVBoxUI();
  NameRowBox(box, kMouseModeRow);
  box->SetPadding(14, 0, 14, 0);
  box->AddSpace(14);
  box->Add(CreateOptionRow(kMouseModeRow));
  box->AddSpace(10);
  ZLabelUI* value = SettingLabel(QLatin1String(kMouseSpeedRow.labelName), QString::fromUtf8(kMouseSpeedRow.labelText),
                                 "TipText", 0, 16);
  ZSliderUI* slider = CreateSlider(kMouseSpeedRow, value, 1, false);
  // The box is already padded by 14 on each side; keeping the slider's margin of 14 would set it
  // in by 28.
  slider->margin = Edges{};
  slider->bkColor = Named("HLine");
  slider->bkInset = Edges{10, 6, 10, 6};
  slider->extraColor = OpaqueColor(kDisabledFill);
  box->Add(slider);
  auto* scale = new ZHBoxUI();
  scale->setFixedHeight(16);
  scale->SetPadding(8, 0, 10, 0);
  scale->Add(SettingLabel(QString(), QStringLiteral("低灵敏度"), "TipText", 0, 16));
  value->textOption = QTextOption(Qt::AlignCenter);
  // The value label was made before the slider, which needs it for its record, but it belongs
  // here, between the two ends of the scale.
  scale->Add(value);
  ZLabelUI* high = SettingLabel(QString(), QStringLiteral("高灵敏度"), "TipText", 0, 16);
  high->textOption = QTextOption(Qt::AlignRight | Qt::AlignVCenter);
  scale->Add(high);
  box->Add(scale);
  FixHeight(box);
  return box;
}

// Every button made here reports to OnClicked, which goes by the object name. A new name does
// nothing until it has a branch there.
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
  // The values are loaded before the page is shown, so it does not appear with those of the
  // previous device.
  UpdateDeviceInfo();
  show();
  raise();
  // HidePage leaves the filter installed; a press outside the page removes it. The flag tells
  // which was the case.
  if (!m_FilterInstalled) {
    qApp->installEventFilter(this);
    m_FilterInstalled = true;
  }
}

void ZDevSettingPage::HidePage() { hide(); }

// The order matters: first the visibility of the rows, then the heights from the inner boxes to
// the outer ones, then the values, and last the layout of the scroll box.
void ZDevSettingPage::UpdateDeviceInfo() {
  DeviceInfo dev;
  GetCurrentDeviceInfo(dev);
  if (auto* name = findChild<ZLabelUI*>(QLatin1String(kProductName))) name->SetText(dev.DisplayName());
  if (auto* ver = findChild<ZLabelUI*>(QLatin1String(kDevVer))) {
    const QString text = FirmwareText(Translate(QStringLiteral("固件版本：")), dev.rdCodeRaw, dev.firmware);
    ver->text = text;
    // The label may cut the text short, so the tooltip carries all of it.
    ver->setToolTip(text);
    ver->update();
  }
  sTabletCfg cfg;
  GetDevCfg(dev.modelCode, cfg);
  const DevSettingRows rows = ComputeDevSettingRows(dev.modelCode, dev.caps, cfg);
  ShowBox(m_CalibrationBox, rows.calibration);
  for (const RowBox& box : m_RowBoxes) ShowBox(box.box, rows.*box.shown);
  FixHeight(m_DevBox);
  FixHeight(m_PenBody);
  FixHeight(m_PenBox);
  ShowBox(m_PenBox, rows.pen);
  FixHeight(m_PrefBody);
  // This reads the height that FixHeight has just set, so it must come after it. A single switch
  // row of 52 is already above the limit; with no row shown the whole section goes, title
  // included.
  ShowBox(m_PrefBox, m_PrefBody->minimumHeight() > 29);
  FixHeight(m_PrefBox);
  LoadValues();
  m_ScrollBox->UpdateLayout();
  // The page opens at its top, wherever it was scrolled before.
  m_ScrollBox->SetVScrollPos(0);
}

// Shows the stored values; showing never writes the configuration.
void ZDevSettingPage::LoadValues() {
  DevRecords records;
  LoadPenCfg(records.pen);
  LoadTabFuncCfg(records.tab);
  // The false marks a change made by the program. Reported as a user's change, it would reach
  // OnSelectChanged and be stored.
  for (const BoundSwitch& bound : m_Switches) bound.option->SetSelected(bound.row->get(records), false);
  for (const BoundSlider& bound : m_Sliders) {
    bound.slider->ApplyValue(bound.row->get(records), false);
    // The text is made from the value the slider holds after ApplyValue, not from the record, so
    // that label and thumb agree.
    bound.label->SetText(bound.row->text(bound.slider->value));
  }
  EnableMouseSpeed(kMouseModeRow.get(records));
}

// The row is recognized by its address, not its content, so the table object itself must have been
// passed to CreateSlider.
void ZDevSettingPage::EnableMouseSpeed(bool on) {
  for (const BoundSlider& bound : m_Sliders)
    if (bound.row == &kMouseSpeedRow) bound.slider->setEnabled(on);
}

// A value that comes without a drag, such as from a click beside the thumb, is stored at once.
// During a drag the setter is not called for the values in between.
void ZDevSettingPage::OnValueChanged(ZSliderUI* slider, int value) {
  for (const BoundSlider& bound : m_Sliders) {
    if (bound.slider != slider) continue;
    bound.label->SetText(bound.row->text(value));
    // While the thumb is dragged only the text follows; the release stores.
    if (!m_SliderDragging) bound.row->set(value);
  }
}

void ZDevSettingPage::OnSelectChanged(ZOptionUI* option) {
  for (const BoundSwitch& bound : m_Switches) {
    if (bound.option != option) continue;
    const bool on = option->IsSelected();
    bound.row->set(on);
    // The speed only applies in mouse mode, so its slider follows the switch at once, without a
    // reload.
    if (bound.row == &kMouseModeRow) EnableMouseSpeed(on);
  }
}

// Names without a branch are ignored.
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

// The page and the virtual keyboards are hidden first, so that they do not cover the calibration.
void ZDevSettingPage::StartCursorCalibration() {
  HidePage();
  ZVKeyBoardWnd::HideAllWnds();
  DeviceInfo dev;
  GetCurrentDeviceInfo(dev);
  const QRect r = GetMappedScreenRect();
  // QRect's right and bottom are the last pixels inside: a screen 1920 wide starting at 0 is
  // passed as 0 to 1919.
  ZScreenCalibrateDlg::GetInstance(m_Log)->StartCalibrate(0, r.left(), r.top(), r.right(), r.bottom(), dev.uuid);
}

// Blocks until the dialog is closed, while events go on being handled, so the current device can
// change meanwhile. Callers take 1 as OK and anything else as a refusal.
int ZDevSettingPage::ShowMessage(const QString& text, bool withCancel) {
  ZMsgDlg dlg(this, withCancel ? (ZMsgDlg::kOK | ZMsgDlg::kCancel) : ZMsgDlg::kOK);
  dlg.setObjectName(QStringLiteral("ZDevSettingPage_ZMsgDlg"));
  dlg.title->setVisible(false);
  dlg.text->SetText(text);
  if (dlg.okButton) dlg.okButton->SetText(QStringLiteral("确定"));
  return dlg.DoModal();
}

// An empty name means the choice was cancelled, and nothing is written or reported.
// BackupExportPath may return another name than the chosen one, which is why existence is checked
// again here.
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

// The file is read and checked against the model before the question is asked, but a bad file is
// reported only after the user agrees. Cancelling leaves the settings alone and logs nothing.
void ZDevSettingPage::ImportBackup() {
  const QString path = m_Desktop.ChooseOpenFile(QString(), QStringLiteral("*.ek")).trimmed();
  if (path.isEmpty()) return;
  const QString model = GetCurrentModelCode();
  QByteArray bytes;
  QString why;
  const bool readable = ReadFileBytes(path, bytes) && CheckBackupFile(bytes, model, &why);
  // A failed read skips CheckBackupFile and leaves the reason empty, so one is supplied for the
  // log.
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
  // The other parts are told only after a successful import.
  if (ok) PostCmdMsg(QLatin1String(msg::DevConfigChanged), CmdMsgParam{});
  ShowMessage(ok ? QStringLiteral("导入成功") : QStringLiteral("导入失败"), false);
}

void ZDevSettingPage::RestoreDefault() {
  if (ShowMessage(QStringLiteral("是否恢复默认配置？（注：此项操作会更改您当前的配置信息）"), true) != 1) return;
  // The model is asked for after the question, so a device that went away meanwhile ends in the
  // failure message, with no restore tried.
  const bool ok = !GetCurrentModelCode().isEmpty() && RestoreDeviceDefaults();
  if (ok) {
    PostCmdMsg(QLatin1String(msg::DevConfigChanged), CmdMsgParam{});
    QueryKeyGroupIndex();
    DeviceInfo dev;
    GetCurrentDeviceInfo(dev);
    CmdMsgParam param;
    // The field RDCode carries the model code, not the device's raw code.
    param.jsParam["RDCode"] = dev.modelCode.toStdString();
    PostCmdMsg(QLatin1String(msg::ResetToDefaultConfig), param);
  }
  ShowMessage(ok ? QStringLiteral("恢复默认设置成功") : QStringLiteral("恢复默认设置失败"), false);
}

// The page shows the values of the device it was opened for, so it closes when the devices change
// instead of reloading.
void ZDevSettingPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::DevDisConnected) ||
      name == QLatin1String(msg::UpDateDevList))
    HidePage();
}

// Installed on the sliders and, while in use, on the whole application, so it can see one event
// several times and for widgets of other windows. The mouse branch always returns false: events
// are watched, never swallowed.
bool ZDevSettingPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
    return ZControlUI::eventFilter(watched, event);
  auto* e = static_cast<QMouseEvent*>(event);
  auto* slider = qobject_cast<ZSliderUI*>(watched);
  // Sliders in other windows also come by here and must not touch the drag flag.
  if (slider && slider->window() == window()) {
    // The slider's own rule: a press on the thumb drags; the release ends it before the last value.
    if (type == QEvent::MouseButtonPress) m_SliderDragging = slider->CalcRects().thumb.contains(e->pos());
    // Were the flag still set when the slider reports its last value, that value would be shown
    // but not stored.
    if (type == QEvent::MouseButtonRelease) m_SliderDragging = false;
  }
  // The application filter also receives events for objects that are not widgets; these take no
  // part in closing or scrolling.
  if (!watched->isWidgetType() || watched == this) return false;
  // The application filter sees an event once per widget it travels through; act on its first receiver.
  if (type == QEvent::MouseButtonPress) {
    if (!isVisible()) return false;
    // The event's own position is relative to the watched widget, so the global one is mapped into
    // the page.
    const QPoint pos = mapFromGlobal(e->globalPos());
    if (!QRect(0, 0, width(), height()).contains(pos)) {
      // The filter goes before the page hides, so the same press travelling on to a parent widget
      // does not come here again through the application. ShowPage puts it back.
      qApp->removeEventFilter(this);
      m_FilterInstalled = false;
      HidePage();
      // The press goes on to the widget under it, so one click both closes the page and works
      // there.
      return false;
    }
  }
  DragBodyScroll(watched, e);
  return false;
}

}  // namespace penpanel
