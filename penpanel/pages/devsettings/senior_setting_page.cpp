#include "penpanel/pages/devsettings/senior_setting_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/app_log.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/slider_ui.h"
#include "penpanel/widgets/single_windows.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

namespace penpanel {

namespace {

constexpr char kSlider[] = "ZSliderUI_ToMaxPress";
constexpr char kSwitch[] = "ZControlUI_PenKeyTouchName";

ZVBoxUI* Paragraph() {
  ZVBoxUI* box = ParagraphBox();
  box->SetPadding(14, 14, 14, 14);
  box->SetPassMousePress(false);
  return box;
}

}  // namespace

ZSeniorSettingPage::ZSeniorSettingPage(ZLogFile& log, QWidget& owner)
    : ZSettingPopup(QStringLiteral("ZSeniorSettingPage"), owner), m_Log(log) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  InitUI();
}

ZSeniorSettingPage::~ZSeniorSettingPage() {
  if (qApp) qApp->removeEventFilter(this);
  ICmdMsgHandler::Unregister(this);
}

ZSeniorSettingPage* ZSeniorSettingPage::GetInstance(ZLogFile& log, QWidget& owner) {
  return TheSingleWindows().Get<ZSeniorSettingPage>([&] { return new ZSeniorSettingPage(log, owner); });
}

ZSeniorSettingPage* ZSeniorSettingPage::Existing() { return TheSingleWindows().Find<ZSeniorSettingPage>(); }

void ZSeniorSettingPage::InitUI() {
  ZVBoxUI* outer = CreateFrame(QStringLiteral("高级设置"), 10);
  m_ScrollBox->SetPassMousePress(false);
  auto* content = new ZVBoxUI();
  content->Add(CreatePressureParagraph());
  content->AddSpace(14);
  content->Add(CreatePenKeyTouchParagraph());
  content->setFixedHeight(content->GetContentHeight());
  m_ScrollBox->Add(content);
  outer->Add(m_ScrollBox);
}

// The force for full pressure: a slider from heavy to light.
ZVBoxUI* ZSeniorSettingPage::CreatePressureParagraph() {
  ZVBoxUI* box = Paragraph();
  box->Add(SettingLabel(QString(), QStringLiteral("最大压感的克重"), "Text", 3, 20));
  box->AddSpace(5);
  box->Add(DescLabel(QStringLiteral("达到最大压感所使用的力度"), 230));
  box->AddSpace(20);
  auto* slider = new ZSliderUI(1, true);
  slider->setObjectName(QLatin1String(kSlider));
  slider->minimum = 1;
  slider->maximum = 8;
  slider->tickCount = 7;
  StyleSlider(slider, 10);
  box->Add(slider);
  auto* scale = new ZHBoxUI();
  scale->setFixedHeight(20);
  scale->SetPadding(8, 0, 10, 0);
  scale->Add(SettingLabel(QString(), QStringLiteral("重"), "TipText", 0, 20));
  scale->Add(SettingLabel(QString(), QStringLiteral("轻"), "TipText", 0, 20, Qt::AlignRight));
  box->Add(scale);
  box->setFixedHeight(box->GetContentHeight());
  return box;
}

// Whether a pen button needs the tip on the surface.
ZVBoxUI* ZSeniorSettingPage::CreatePenKeyTouchParagraph() {
  ZVBoxUI* box = Paragraph();
  const SwitchRow row = CreateSwitchRow(QLatin1String(kSwitch), QStringLiteral("笔按键接触点击"),
                                        QStringLiteral("开启后按下笔按键并用笔尖接触屏幕后按键才生效"), 200);
  row.row->margin = Edges{0, 0, 14, 0};
  box->Add(row.row);
  box->setFixedHeight(box->GetContentHeight());
  return box;
}

void ZSeniorSettingPage::ShowPage() {
  PlaceBesideOwner();
  show();
  raise();
  qApp->removeEventFilter(this);
  qApp->installEventFilter(this);
  m_Open = true;
  LoadValues();
}

void ZSeniorSettingPage::LoadValues() {
  // The pen the values belong to: a later change of pen or device cancels.
  m_ModelCode = GetCurrentModelCode();
  m_PenId = GetCurrentPenId();
  PenCfg pen;
  LoadPenCfg(pen);
  if (auto* slider = findChild<ZSliderUI*>(QLatin1String(kSlider))) slider->ApplyValue(pen.MaxPressSensitivity, false);
  SelectOptionByName(this, QLatin1String(kSwitch), pen.GetOpt(7) != 0, false);
}

void ZSeniorSettingPage::SaveValues() {
  if (GetCurrentModelCode() != m_ModelCode || GetCurrentPenId() != m_PenId) {
    m_Log.WriteLog(QStringLiteral("advanced pen settings dropped: the pen changed"));
    return;
  }
  PenCfg rec;
  if (auto* slider = findChild<ZSliderUI*>(QLatin1String(kSlider))) SetMaxPressSensitivity(slider->GetValue(), rec);
  if (auto* option = findChild<ZOptionUI*>(QLatin1String(kSwitch))) EnablePenKeyTouch(option->IsSelected(), rec);
}

void ZSeniorSettingPage::OnOK() {
  if (!m_Open) return;
  m_Open = false;
  qApp->removeEventFilter(this);
  SaveValues();
  DispatchCmdMsg(QLatin1String(msg::ZDialSettingPage_OK), CmdMsgParam{});
  hide();
}

void ZSeniorSettingPage::OnCancel() {
  m_Open = false;
  qApp->removeEventFilter(this);
  hide();
  PostCmdMsg(QLatin1String(msg::ZDialSettingPage_Cancel), CmdMsgParam{});
}

void ZSeniorSettingPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::DevConnected) || name == QLatin1String(msg::DevDisConnected) ||
      name == QLatin1String(msg::UpDateDevList)) {
    OnCancel();
  } else if (name == QLatin1String(msg::PenChanged)) {
    if (m_Open) OnCancel();
  } else if (name == QLatin1String(msg::CheckWndFocuse)) {
    if (!isVisible()) return;
    const QPoint pos = mapFromGlobal(QCursor::pos());
    if (!QRect(0, 0, width(), height()).contains(pos)) OnOK();
  }
}

bool ZSeniorSettingPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
    return ZControlUI::eventFilter(watched, event);
  if (!watched->isWidgetType()) return false;
  auto* e = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress && !QRect(0, 0, width(), height()).contains(mapFromGlobal(e->globalPos()))) {
    OnOK();
    return false;
  }
  DragBodyScroll(watched, e);
  return false;
}

}  // namespace penpanel
