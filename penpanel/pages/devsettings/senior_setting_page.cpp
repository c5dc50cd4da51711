#include "penpanel/pages/devsettings/senior_setting_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/log_file.h"
#include "penpanel/base/text_window.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/driverlink/current_device.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/scroll_bar_ui.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/slider_ui.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace penpanel {

namespace {

constexpr int kWidth = 370;
constexpr int kHeight = 578;
constexpr QRgb kHotFill = 0xFF007684;
constexpr char kSlider[] = "ZSliderUI_ToMaxPress";
constexpr char kSwitch[] = "ZControlUI_PenKeyTouchName";

QPointer<ZSeniorSettingPage>& Instance() {
  static QPointer<ZSeniorSettingPage> instance;
  return instance;
}

QColor Named(const char* name) { return OpaqueColor(GetColor(name)); }

ZLabelUI* Label(const QString& text, const char* color, int font, int height, Qt::Alignment align = Qt::AlignLeft) {
  ZLabelUI* label = CreateLabel(QString(), text, GetColor(color), font, 0, height);
  label->textOption = QTextOption(align | Qt::AlignVCenter);
  return label;
}

ZLabelUI* DescLabel(const QString& text, int wrap) {
  ZLabelUI* label = CreateLabel(QString(), text, GetColor("TipText"), 0, 0, 0);
  QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
  option.setWrapMode(QTextOption::WordWrap);
  label->textOption = option;
  const QSize extent = GetTextExtent(label->text, *GetFont(0));
  label->setFixedHeight(extent.height() * (extent.width() / wrap + 1));
  return label;
}

}  // namespace

ZSeniorSettingPage::ZSeniorSettingPage() : ZControlUI(nullptr) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  setObjectName(QStringLiteral("ZSeniorSettingPage"));
  setWindowFlags(windowFlags() | Qt::Popup | Qt::FramelessWindowHint);
  setFocusPolicy(Qt::ClickFocus);
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_TranslucentBackground, true);
  SetWidgetBkColor(this, Qt::transparent);
  InitUI();
}

ZSeniorSettingPage::~ZSeniorSettingPage() {
  if (qApp) qApp->removeEventFilter(this);
  ICmdMsgHandler::Unregister(this);
}

ZSeniorSettingPage* ZSeniorSettingPage::GetInstance() {
  if (!Instance()) Instance() = new ZSeniorSettingPage();
  return Instance();
}

ZSeniorSettingPage* ZSeniorSettingPage::Existing() { return Instance(); }

void ZSeniorSettingPage::InitUI() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  auto* outer = new ZVBoxUI();
  outer->bkColor = Named("SettingPageBK");
  outer->radiusX = outer->radiusY = 10;
  outer->SetPadding(24, 0, 5, 10);
  SetDropShadow(outer, GetColor("Shadow"));
  layout->addWidget(outer);

  auto* title = new ZHBoxUI();
  title->setFixedHeight(52);
  title->Add(Label(QStringLiteral("高级设置"), "Text", 25, 52));
  outer->Add(title);

  m_ScrollBox = new ZVBoxUI();
  m_ScrollBox->SetVScrollEnable(true, false);
  if (m_ScrollBox->vScrollBar) m_ScrollBox->vScrollBar->keepSpace = true;
  m_ScrollBox->SetPassMousePress(false);
  m_ScrollBox->SetPadding(0, 0, 10, 0);
  auto* content = new ZVBoxUI();

  auto* first = new ZVBoxUI();
  first->bkColor = Named("ParagraphBK");
  first->radiusX = first->radiusY = 10;
  first->SetPadding(14, 14, 14, 14);
  first->SetPassMousePress(false);
  first->Add(Label(QStringLiteral("最大压感的克重"), "Text", 3, 20));
  first->AddSpace(5);
  first->Add(DescLabel(QStringLiteral("达到最大压感所使用的力度"), 230));
  first->AddSpace(20);
  auto* slider = new ZSliderUI(1, true);
  slider->setObjectName(QLatin1String(kSlider));
  slider->minimum = 1;
  slider->maximum = 8;
  slider->tickCount = 7;
  slider->bkColor = Named("SliderBK");
  slider->bkInset = Edges{10, 6, 10, 6};
  slider->trackInset = Edges{10, 6, 10, 6};
  slider->setFixedHeight(14);
  slider->thumbWidth = slider->thumbHeight = 12;
  slider->SetThumbImage(LoadSkinImage(QStringLiteral("dot_normal.png")));
  slider->SetThumbHotImage(LoadSkinImage(QStringLiteral("dot_hot.png")));
  slider->trackColor = Named("Color_Norvi");
  slider->trackHotColor = OpaqueColor(kHotFill);
  first->Add(slider);
  auto* scale = new ZHBoxUI();
  scale->setFixedHeight(20);
  scale->SetPadding(8, 0, 10, 0);
  scale->Add(Label(QStringLiteral("重"), "TipText", 0, 20));
  scale->Add(Label(QStringLiteral("轻"), "TipText", 0, 20, Qt::AlignRight));
  first->Add(scale);
  first->setFixedHeight(first->GetContentHeight());
  content->Add(first);
  content->AddSpace(14);

  auto* second = new ZVBoxUI();
  second->bkColor = Named("ParagraphBK");
  second->radiusX = second->radiusY = 10;
  second->SetPadding(14, 14, 14, 14);
  second->SetPassMousePress(false);
  auto* row = new ZHBoxUI();
  auto* texts = new ZVBoxUI();
  texts->AddStretch();
  ZLabelUI* rowTitle = Label(QStringLiteral("笔按键接触点击"), "Text", 3, 20);
  rowTitle->setToolTip(rowTitle->text);
  texts->Add(rowTitle);
  texts->AddSpace(4);
  ZLabelUI* desc = DescLabel(QStringLiteral("开启后按下笔按键并用笔尖接触屏幕后按键才生效"), 200);
  texts->Add(desc);
  texts->AddStretch();
  row->Add(texts);
  row->AddSpace(10);
  const int height = 20 + 4 + desc->minimumHeight();
  ZOptionUI* option = CreateOption(QLatin1String(kSwitch), QString(), QColor(), 0, 36, 20, QString());
  option->SetNormalImageAttr(GetSkinImage(QStringLiteral("check_normal.png")), QString());
  option->SetSelectedImageAttr(GetSkinImage(QStringLiteral("check_selected.png")), QString());
  option->SetHotImageAttr(GetSkinImage(QStringLiteral("check_hot.png")), QString());
  option->SetSelectedHotImageAttr(GetSkinImage(QStringLiteral("check_selectedhot.png")), QString());
  option->margin = Edges{0, (height - 20) / 2, 0, 0};
  row->Add(option);
  row->setFixedHeight(height);
  row->margin = Edges{0, 0, 14, 0};
  second->Add(row);
  second->setFixedHeight(second->GetContentHeight());
  content->Add(second);
  content->setFixedHeight(content->GetContentHeight());

  m_ScrollBox->Add(content);
  outer->Add(m_ScrollBox);
}

void ZSeniorSettingPage::ShowPage() {
  QWidget* main = FindTopLevelWidget(QStringLiteral("MainWindow"));
  const int mainW = main ? main->width() : 1000;
  const int mainH = main ? main->height() : 670;
  const QPoint at(mainW - width() - 30, (mainH - height()) / 2 - 10);
  SetFloatPos(at.x(), at.y());
  if (parentWidget())
    move(at);
  else if (main)
    move(main->mapToGlobal(at));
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
    TheLogFile().WriteLog(QStringLiteral("advanced pen settings dropped: the pen changed"));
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
  ZScrollBarUI* bar = m_ScrollBox ? m_ScrollBox->vScrollBar : nullptr;
  if (type == QEvent::MouseButtonPress) {
    const QPoint pos = mapFromGlobal(e->globalPos());
    if (!QRect(0, 0, width(), height()).contains(pos)) {
      OnOK();
      return false;
    }
    ZControlUI* control = ControlFromWidget(childAt(pos));
    if (bar && control && static_cast<QWidget*>(control) == watched) {
      const QString cls = control->GetClassName();
      if (cls != QLatin1String("ZScrollBarUI") && cls != QLatin1String("ZSliderUI") && cls != QLatin1String("ZButton"))
        bar->BeginDrag(e);
    }
  } else if (type == QEvent::MouseButtonRelease) {
    if (bar) bar->EndDrag();
  } else if (bar) {
    bar->DragTo(e);
  }
  return false;
}

}  // namespace penpanel
