/*
 * Shows the feature guide as a centred card, with the list of steps on one side and the animation
 * and text of the chosen step on the other. Selecting a step's option drives everything:
 * OnSelectChanged finds the step by the option's object name, loads its animation, rebuilds the
 * text and notes which step follows. The opening command and the Next button only select an
 * option, so they take the same path. The player pauses while the page is hidden and resumes when
 * it is shown.
 */
#include "penpanel/pages/devsettings/guid_page.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/model/settings.h"
#include "penpanel/base/text_window.h"
#include "penpanel/pages/devsettings/dev_settings_logic.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"
#include "penpanel/widgets/skin_lookup.h"
#include "penpanel/widgets/single_windows.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace penpanel {

namespace {

constexpr int kCardWidth = 762;
constexpr int kCardHeight = 502;
// These object names are how OnBtnClicked tells the two buttons apart, and OnSelectChanged finds
// the Next button by its name too.
constexpr char kClose[] = "GuidPage_Close";
constexpr char kNext[] = "GuidPage_Next";

QString NewGroupName() { return TheOptionGroups().NewGroupName(QStringLiteral("Group:Items_")); }

}  // namespace

ZGifPlayer::ZGifPlayer() = default;

ZGifPlayer::~ZGifPlayer() { Reset(); }

// Runs from the reader to the data: the movie stops and lets go of the buffer before the buffer
// closes and the bytes are dropped. Otherwise the movie could still be reading from a closed
// device.
void ZGifPlayer::Reset() {
  m_Held = false;
  m_Movie.stop();
  m_Movie.setDevice(nullptr);
  m_Buffer.close();
  m_Bytes.clear();
}

// Clears the previous animation first, so a failed load leaves the player empty instead of showing
// the old step's picture. An empty file counts as a failure.
bool ZGifPlayer::Load(const QString& path) {
  Reset();
  if (!ReadSkinFile(path, m_Bytes) || m_Bytes.isEmpty()) return false;
  m_Buffer.setData(m_Bytes);
  // The movie reads its frames from this buffer while it plays, so the buffer stays open until the
  // next Reset.
  m_Buffer.open(QIODevice::ReadOnly);
  m_Movie.setDevice(&m_Buffer);
  return true;
}

void ZGifPlayer::Play(QLabel* label) {
  if (!label) return;
  label->setMovie(&m_Movie);
  // Scales to the label's minimum size, which setFixedSize also sets, so the caller must fix the
  // label's size before calling Play.
  m_Movie.setScaledSize(label->minimumSize());
  m_Held = false;
  m_Movie.start();
  label->show();
}

// m_Held records that the pause came from here, so releasing resumes only what a hold has paused.
// Holding twice, or releasing with nothing held, changes nothing.
void ZGifPlayer::Hold(bool hold) {
  if (hold && m_Movie.state() == QMovie::Running) {
    m_Movie.setPaused(true);
    m_Held = true;
  } else if (!hold && m_Held) {
    m_Held = false;
    m_Movie.setPaused(false);
  }
}

GuidPage::GuidPage(const QWidget& owner, QWidget* parent) : QWidget(parent) {
  ICmdMsgHandler::Register(this, &CallHandlerOnCmdMsg);
  setObjectName(QStringLiteral("GuidPage"));
  // Must be set before InitUI, which passes it to every step option it creates.
  m_Group = NewGroupName();
  SetUpPopup(this, PopupKind::kFrameless);
  SetWidgetBkColor(this, Qt::transparent);
  // The page takes the owner's size as it is at this moment and keeps it; the owner is used for
  // nothing else here.
  setFixedSize(owner.size());
  InitUI();
}

GuidPage::~GuidPage() {
  ICmdMsgHandler::Unregister(this);
  // The label is a child widget, deleted by the QWidget base destructor after this class's members
  // are gone. A QLabel does not own its movie, so it has to let go of the player's movie before
  // the player is destroyed.
  if (m_Gif) m_Gif->setMovie(nullptr);
}

GuidPage* GuidPage::GetInstance(const QWidget& owner) {
  return TheSingleWindows().Get<GuidPage>([&owner] { return new GuidPage(owner, nullptr); });
}

GuidPage* GuidPage::Existing() { return TheSingleWindows().Find<GuidPage>(); }

// Nests the card in a row and the row in the backdrop, with a stretch on either side at both
// levels, which keeps the fixed-size card in the centre.
void GuidPage::InitUI() {

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  auto* backdrop = new ZVBoxUI();
  backdrop->setObjectName(QStringLiteral("GuidPage_Backdrop"));
  backdrop->radiusX = backdrop->radiusY = 20;
  // The dimming is black at alpha 153 (60%) for a nonzero skin and at 13 (about 5%) for skin 0.
  backdrop->bkColor = QColor(0, 0, 0, GetSkin() != 0 ? 153 : 13);
  layout->addWidget(backdrop);
  backdrop->AddStretch();
  auto* middle = new ZHBoxUI();
  middle->setFixedHeight(kCardHeight);
  middle->AddStretch();
  auto* card = m_Card = new ZVBoxUI();
  card->setObjectName(QStringLiteral("GuidPage_Card"));
  card->setFixedSize(kCardWidth, kCardHeight);
  card->SetNormalImageAttr(GetSkinImage(QStringLiteral("giud_bk.png")), QStringLiteral("dest='0,0,-1,500'"));
  card->Add(CreateContent());

  ZButton* close = CreateButton(QLatin1String(kClose), QString(), 0, 2, 40, 28);
  close->SetNormalImageAttr(GetSkinImage(QStringLiteral("close_normal.png")), QString());
  close->SetHotImageAttr(GetSkinImage(QStringLiteral("close_hotR.png")), QString());
  close->SetFloat(true, false, false);
  close->SetFloatPos(-1, 0);
  connect(close, &ZButton::Clicked, this, &GuidPage::OnBtnClicked);
  card->Add(close);
  auto* round = new ZControlUI();
  round->setFixedSize(16, 16);
  round->SetNormalImageAttr(GetSkinImage(QStringLiteral("round1.png")), QString());
  round->SetFloat(true, false, false);
  round->SetFloatPos(-1, 0);
  card->Add(round);

  middle->Add(card);
  middle->AddStretch();
  backdrop->Add(middle);
  backdrop->AddStretch();
}

ZControlUI* GuidPage::CreateContent() {
  auto* row = m_Row = new ZHBoxUI();
  row->Add(CreateStepList());
  row->Add(CreateShowArea());
  return row;
}

ZVBoxUI* GuidPage::CreateStepList() {
  auto* list = new ZVBoxUI();
  list->setFixedWidth(240);
  list->SetPadding(20, 20, 20, 20);
  list->AddSpace(20);
  list->Add(CreateDescLabel(QStringLiteral("了解"), GetColor("Text"), 29, 26));
  list->Add(CreateDescLabel(QStringLiteral("Norvi Tablet"), GetColor("Text"), 29, 26));
  list->AddSpace(41);
  bool first = true;
  for (const GuideStep& step : GuideSteps()) {
    if (!first) list->AddSpace(20);
    first = false;
    // The step's name becomes the option's object name, the key by which OnSelectChanged and
    // SelectOptionByName find the step again.
    list->Add(CreateStepOption(QLatin1String(step.name), QString::fromUtf8(step.text)));
  }
  list->AddStretch();
  ZButton* next = CreateButton(QLatin1String(kNext), QStringLiteral("下一个"), GetColor("TipText"), 0, 76, 32);
  next->borderWidth = Edges{1, 1, 1, 1};
  next->borderColor = OpaqueColor(0xFFAAAAAA);
  next->radiusX = next->radiusY = 15;
  next->hotTextColor = OpaqueColor(GetColor("Color_Norvi"));
  next->hotBorderColor = OpaqueColor(GetColor("Color_Norvi"));
  // "Finish" carries the button's state: OnSelectChanged sets it to "1" on the last step, and
  // OnBtnClicked then closes the page instead of moving on.
  next->SetUserString(QStringLiteral("Finish"), QStringLiteral("0"));
  FitNextButton(next);
  connect(next, &ZButton::Clicked, this, &GuidPage::OnBtnClicked);
  list->Add(next);
  return list;
}

ZOptionUI* GuidPage::CreateStepOption(const QString& name, const QString& text) {
  ZOptionUI* option = CreateOption(name, text, OpaqueColor(GetColor("TipText")), 0, 0, 16, m_Group);
  connect(option, &ZOptionUI::SelectChanged, this, &GuidPage::OnSelectChanged);
  option->setToolTip(option->text);
  option->hotTextColor = OpaqueColor(GetColor("Text"));
  option->selectedTextColor = OpaqueColor(GetColor("Text"));
  option->textOption = QTextOption(Qt::AlignLeft | Qt::AlignVCenter);
  option->textPadding = Edges{7, 0, 0, 0};
  option->SetSelectedImageAttr(GetSkinImage(QStringLiteral("rcOptS.png")), QStringLiteral("dest='0,1,2,12'"));
  return option;
}

ZVBoxUI* GuidPage::CreateShowArea() {
  auto* area = m_Area = new ZVBoxUI();
  area->SetPadding(0, 0, 2, 0);
  m_Holder = CreateLabel(QStringLiteral("GuidPage_GifHolder"), QString(), 0, 0, 0, 320);
  // A plain QLabel, since QMovie plays into one. It is a child of the holder but outside the box
  // layout, so OnSelectChanged sizes and places it by hand. It stays hidden until Play shows it.
  m_Gif = new QLabel(m_Holder);
  m_Gif->setObjectName(QStringLiteral("GuidPage_Gif"));
  m_Gif->hide();
  area->Add(m_Holder);
  m_Desc = new ZVBoxUI();
  m_Desc->setObjectName(QStringLiteral("GuidPage_Desc"));
  m_Desc->SetPadding(20, 20, 20, 20);
  area->Add(m_Desc);
  return area;
}

ZLabelUI* GuidPage::CreateDescLabel(const QString& text, QRgb color, int font, int minHeight) {
  ZLabelUI* label = CreateLabel(QString(), text, color, font, 0, 0);
  QTextOption option(Qt::AlignLeft | Qt::AlignVCenter);
  option.setWrapMode(QTextOption::WordWrap);
  label->textOption = option;
  // Measures the text the label holds, then estimates the wrapped height from that extent with
  // GuideDescHeight's default wrap width of 480.
  const QSize extent = GetTextExtent(label->text, *GetFont(font));
  label->setFixedHeight(GuideDescHeight(extent.width(), extent.height(), minHeight));
  return label;
}

// Has to run again after each change of the button's text. A text 50 wide gives 90, while one 30
// wide stays at the minimum of 76.
void GuidPage::FitNextButton(ZButton* button) {
  const int textWidth = GetTextExtent(button->text, *GetFont(button->fontIndex)).width();
  button->setFixedWidth(std::max(76, textWidth + 40));
}

// Asks for the first step through the command that OnCmdMsg answers, so the page has no second way
// of choosing a step.
void GuidPage::ShowGuide() {
  PostCmdMsg(QLatin1String(msg::CMD_ShowGuidPage_VKeyboard), CmdMsgParam{});
  show();
  raise();
}

void GuidPage::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == QLatin1String(msg::CMD_ShowGuidPage_VKeyboard)) SelectOptionByName(this, QStringLiteral("VKeyboard"), true, true);
}

void GuidPage::OnSelectChanged(ZOptionUI* option) {
  // An option that has just lost its selection is ignored here; otherwise it could overwrite the
  // content of the newly selected one.
  if (!option || !option->IsSelected()) return;
  const GuideStep* step = FindGuideStep(option->objectName());
  if (!step) return;
  m_Current = QLatin1String(step->name);
  // If the animation cannot be loaded, only the picture part is skipped; the text and the Next
  // button still move to the new step.
  if (m_Player.Load(GuideGifFolder(GetLanguage()) + QLatin1String(step->gif))) {
    // The card's boxes place the holder now, also before the page was ever painted.
    m_Card->UpdateLayout();
    // Goes from the outside in, because each box needs its own size before it can place its
    // children: the card places the row, the row the area, and the area the holder measured below.
    m_Row->UpdateLayout();
    m_Area->UpdateLayout();
    m_Gif->setFixedSize(m_Holder->width(), m_Holder->height());
    m_Gif->move(0, 0);
    m_Player.Play(m_Gif);
    // Play starts the movie even when the step is selected before the page is shown. Holding it at
    // once keeps it from running unseen, and showEvent releases it.
    if (isHidden()) m_Player.Hold(true);
  }
  m_Desc->RemoveAll();
  m_Desc->Add(CreateDescLabel(QString::fromUtf8(step->text), GetColor("Text"), 3, 20));
  m_Desc->AddSpace(4);
  m_Desc->Add(CreateDescLabel(QString::fromUtf8(step->lines[0]), GetColor("TipText"), 2, 18));
  // At most two lines are shown; a third entry in a step's `lines` would not appear.
  if (step->lines.size() > 1) {
    m_Desc->AddSpace(12);
    m_Desc->Add(CreateDescLabel(QString::fromUtf8(step->lines[1]), GetColor("TipText"), 2, 18));
  }
  m_Desc->UpdateLayout();
  // Read later by OnBtnClicked. It is empty on the last step, which also turns the button into the
  // finishing one.
  m_Next = QString::fromUtf8(step->next);
  if (auto* next = findChild<ZButton*>(QLatin1String(kNext))) {
    next->SetText(m_Next.isEmpty() ? QStringLiteral("完成") : QStringLiteral("下一个"));
    next->SetUserString(QStringLiteral("Finish"), m_Next.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    FitNextButton(next);
  }
}

// The animation runs only while the page can be seen (a hidden main window hides it too).
void GuidPage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  m_Player.Hold(false);
}

void GuidPage::hideEvent(QHideEvent* e) {
  m_Player.Hold(true);
  QWidget::hideEvent(e);
}

// Both buttons only hide the page, so it keeps its widgets and current step for the next showing.
// Moving on just selects the next option: with "DevBackup" shown, m_Next is "AppSetting", and
// OnSelectChanged does the rest.
void GuidPage::OnBtnClicked(ZButton* button) {
  if (!button) return;
  const QString name = button->objectName();
  if (name == QLatin1String(kClose)) {
    hide();
  } else if (name == QLatin1String(kNext)) {
    if (button->GetUserString(QStringLiteral("Finish")) == QLatin1String("1"))
      hide();
    else if (!m_Next.isEmpty())
      SelectOptionByName(this, m_Next, true, true);
  }
}

}  // namespace penpanel
