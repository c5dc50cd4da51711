#include "penpanel/widgets/msg_dlg.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/language.h"
#include "penpanel/base/text_window.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/menu_bar.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/popup_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace penpanel {
namespace {

constexpr char kDefaultTitle[] = "确定要删除吗？";
constexpr char kDefaultText[] = "此操作不可撤回，将永久删除";
constexpr int kBoxPadding = 24;

QColor Named(const char* name) { return OpaqueColor(GetColor(name)); }

QFrame* GrayLine(bool horizontal) {
  auto* line = new QFrame;
  if (horizontal) line->setFixedHeight(1);
  else line->setFixedWidth(1);
  SetWidgetBkColor(line, Qt::gray);
  return line;
}

}  // namespace

ZMsgDlg::ZMsgDlg(QWidget* parent, int buttons) : QDialog(parent), m_Buttons(buttons) {
  setFixedSize(kWidth, kMinHeight);
  SetUpPopup(this, PopupKind::kFrameless);
  SetWidgetBkColor(this, Qt::transparent);
  CreateUI();
}

ZMsgDlg::~ZMsgDlg() { ICmdMsgHandler::Unregister(this); }

void ZMsgDlg::CreateUI() {
  box = new ZVBoxUI;
  box->radiusX = 10;
  box->radiusY = 10;
  box->SetPadding(kBoxPadding, 0, kBoxPadding, 0);
  box->AddSpace(16);
  title = CreateLabel("", kDefaultTitle, Colors().Text, 4, 0, 30);
  box->Add(title);
  box->AddStretch();
  text = CreateLabel("", kDefaultText, Colors().TipText, 2, 0, 30);
  box->Add(text);
  box->AddStretch();

  auto* row = new ZHBoxUI;
  row->setFixedHeight(32);
  row->AddStretch();
  if (m_Buttons & kCancel) {
    cancelButton = CreateButton("ButtonUI_Cancel", "取消", Colors().Text, 0, 100, 32);
    row->Add(cancelButton);
    connect(cancelButton, &ZButton::Clicked, this, &ZMsgDlg::OnClicked);
  }
  if (m_Buttons & (kCancel | kOK)) row->AddSpace(20);
  if (m_Buttons & kOK) {
    okButton = CreateButton("ButtonUI_OK", "确定", Colors().Text, 0, 100, 32);
    row->Add(okButton);
    connect(okButton, &ZButton::Clicked, this, &ZMsgDlg::OnClicked);
  }
  row->AddStretch();
  box->Add(row);
  box->AddSpace(24);
  StyleControls();

  SetDropShadow(box, GetColor("Shadow"));
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(box);
  setLayout(layout);
}

void ZMsgDlg::StyleControls() {
  box->bkColor = Named("ZMsgDlg_BkColor");
  for (ZButton* b : {cancelButton, okButton}) {
    if (!b) continue;
    b->bkColor = Named(b == okButton ? "ZMsgDlg_OK_BK" : "ZMsgDlg_Cancel_BK");
    b->radiusX = 7;
    b->radiusY = 7;
  }
}

void ZMsgDlg::ResetUI() {
  setFixedSize(kWidth, kMinHeight);
  title->SetText(kDefaultTitle);
  title->textColor = OpaqueColor(Colors().Text);
  title->fontIndex = 4;
  title->setFixedHeight(30);
  text->SetText(kDefaultText);
  text->textColor = OpaqueColor(Colors().TipText);
  text->fontIndex = 2;
  text->setFixedHeight(30);
  for (ZButton* b : {cancelButton, okButton}) {
    if (!b) continue;
    b->SetText(b == okButton ? "确定" : "取消");
    b->textColor = OpaqueColor(Colors().Text);
    b->fontIndex = 0;
    b->setFixedSize(100, 32);
  }
  StyleControls();
}

void ZMsgDlg::FitToText() {
  const Edges& pad = box->GetPadding();
  const int usable = width() - pad.left - pad.right - 10;
  auto lines = [&](ZLabelUI* label) {
    const QSize extent = GetTextExtent(label->text, *GetFont(label->fontIndex));
    return std::pair{usable > 0 ? extent.width() / usable + 1 : 1, extent.height()};
  };
  const auto [titleLines, titleLine] = lines(title);
  title->setFixedHeight(titleLines * titleLine);
  const auto [textLines, textLine] = lines(text);
  text->setFixedHeight(static_cast<int>(textLines * textLine * 1.5));
  setFixedSize(kWidth, std::max(kMinHeight, box->GetContentHeight() + 20));
}

int ZMsgDlg::DoModal() {
  FitToText();
  return exec();
}

void ZMsgDlg::OnClicked(ZButton* button) {
  if (!button || (button != okButton && button != cancelButton)) return;
  setResult(button == okButton ? 1 : 0);
  hide();
}

void ZMsgDlg::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == msg::DevDisConnected) {
    setResult(0);
    hide();
  } else if (name == msg::MsgType_Exit) {
    setResult(0);
    ICmdMsgHandler::Unregister(this);
    close();
  }
}

void ZMsgDlg::mousePressEvent(QMouseEvent* e) {
  m_PressPos = e->pos();
  m_Dragging = true;
}

void ZMsgDlg::mouseMoveEvent(QMouseEvent* e) {
  if (m_Dragging) move(e->globalPos() - m_PressPos);
}

void ZMsgDlg::mouseReleaseEvent(QMouseEvent*) { m_Dragging = false; }

// --- ZTipDlg ---

ZTipDlg::ZTipDlg(const QString& titleText, const QString& bodyText, int buttons, QWidget* parent)
    : QDialog(parent), m_Title(titleText), m_Text(bodyText), m_Buttons(buttons) {
  menuBar = new ZMenuBar(*this, this);
  menuBar->setFixedHeight(40);
  menuBar->bkColor = QColor(69, 152, 248);
  menuBar->dragEnabled = true;
  CreateUI();
}

void ZTipDlg::CreateUI() {
  SetUpPopup(this, PopupKind::kTipDialog);

  auto* barLayout = new QHBoxLayout(menuBar);
  barLayout->setContentsMargins(0, 0, 0, 0);
  barLayout->setSpacing(0);
  barLayout->addSpacing(10);
  auto* titleLabel = new QLabel(m_Title);
  titleLabel->setStyleSheet("color: white");
  barLayout->addWidget(titleLabel);
  barLayout->addStretch();
  ZButton* close = CreateButton("", "", 0, 2, 28, 28);
  close->SetNormalImageFile(":/Offline/resource/UI/Offline/close_dsk1.png");
  close->SetHotImageFile(":/Offline/resource/UI/Offline/close_dsk2.png");
  close->setToolTip(Translate("关闭"));
  connect(close, &ZButton::Clicked, this, &ZTipDlg::OnClose);
  barLayout->addWidget(close);
  barLayout->addSpacing(5);

  auto* body = new QLabel(m_Text);
  body->setAlignment(Qt::AlignCenter);
  SetWidgetBkColor(body, Qt::white);

  auto* row = new QWidget;
  row->setFixedHeight(40);
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(0);
  rowLayout->addStretch();
  okButton = new QPushButton(Translate("确定"));
  cancelButton = new QPushButton(Translate("取消"));
  connect(okButton, &QPushButton::clicked, this, &ZTipDlg::OnOK);
  connect(cancelButton, &QPushButton::clicked, this, &ZTipDlg::OnCancel);
  rowLayout->addWidget(okButton);
  rowLayout->addWidget(cancelButton);
  rowLayout->addSpacing(5);
  okButton->setVisible(m_Buttons & kOK);
  cancelButton->setVisible(m_Buttons & kCancel);

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(GrayLine(true));
  column->addWidget(menuBar);
  column->addWidget(body, 1);
  column->addWidget(row);
  column->addWidget(GrayLine(true));
  auto* frame = new QHBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  frame->addWidget(GrayLine(false));
  frame->addLayout(column, 1);
  frame->addWidget(GrayLine(false));
}

void ZTipDlg::OnClose() {
  m_Result = 0;
  close();
}
void ZTipDlg::OnOK() {
  m_Result = 1;
  close();
}
void ZTipDlg::OnCancel() {
  m_Result = 2;
  close();
}

int ShowTipDlg(const QString& title, const QString& text, int buttons) {
  ZTipDlg dlg(title, text, buttons, nullptr);
  dlg.setFixedSize(400, 200);
  dlg.exec();
  return dlg.GetResult();
}

}  // namespace penpanel
