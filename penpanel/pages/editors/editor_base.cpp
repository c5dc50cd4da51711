#include "penpanel/pages/editors/editor_base.h"

#include "penpanel/base/cmd_msg_names.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/color_table.h"
#include "penpanel/pages/editors/editor_accordion.h"
#include "penpanel/pages/editors/editor_look.h"
#include "penpanel/pages/editors/editor_rules.h"
#include "penpanel/shell/input_hook.h"
#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/edit_ui.h"
#include "penpanel/widgets/label_button.h"
#include "penpanel/widgets/option_ui.h"
#include "penpanel/widgets/paint_helpers.h"
#include "penpanel/widgets/scroll_bar_ui.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace penpanel {
namespace {

constexpr const char* kHeaderDest = "dest='-35,12,-11,36' ";
constexpr const char* kItemDest = "dest='-35,6,-11,30' ";

// The owner's size; with the owner gone, the size of the window the editor is in.
QSize FrameSize(const QWidget* owner, const QWidget* editor) {
  if (owner) return owner->size();
  return editor->window() ? editor->window()->size() : QSize();
}

// Rows a press may start dragging the body from.
bool DragsBody(const ZControlUI* c) {
  const QString cls = c->GetClassName();
  return cls != "ZScrollBarUI" && cls != "ZSliderUI" && cls != "ZButton" && cls != "ZEditUI";
}

}  // namespace

EditorBase::EditorBase(QWidget& owner, const char* okMsg, const char* cancelMsg, KeyboardProc hookProc)
    : ZControlUI(nullptr),
      m_Owner(&owner),
      m_OkMsg(okMsg),
      m_CancelMsg(cancelMsg),
      m_HookProc(hookProc),
      m_Hook(std::make_unique<ZInputHook>(kKeyboardHook)) {
  ICmdMsgHandler::Register(this, CallHandlerOnCmdMsg);
}

EditorBase::~EditorBase() {
  SetHookActive(false);
  RemoveAppFilter();
  ICmdMsgHandler::Unregister(this);
}

// ---- open, confirm, cancel ----

void EditorBase::PlaceEditor(int placeKind, QPoint remembered) {
  const QSize main = FrameSize(m_Owner, this);
  const QPoint p =
      EditorOpenPos(placeKind, remembered, GetFloatPos(), main.width(), main.height(), width(), height());
  SetFloatPos(p.x(), p.y());
}

void EditorBase::OpenEditor() {
  m_Open = true;
  show();
  raise();
  if (!m_AppFilter) {
    qApp->installEventFilter(this);
    m_AppFilter = true;
  }
}

void EditorBase::RemoveAppFilter() {
  if (!m_AppFilter) return;
  qApp->removeEventFilter(this);
  m_AppFilter = false;
}

void EditorBase::OnOK() {
  if (!m_Open) return;
  m_Open = false;
  RemoveAppFilter();
  SaveControls();
  DispatchCmdMsg(m_OkMsg, CmdMsgParam{});
  hide();
}

void EditorBase::OnCancel() {
  if (!m_Open) return;
  m_Open = false;
  RemoveAppFilter();
  hide();
  PostCmdMsg(m_CancelMsg, CmdMsgParam{});
}

void EditorBase::OnCmdMsg(QString name, const CmdMsgParam&) {
  if (name == msg::DevConnected || name == msg::DevDisConnected || name == msg::UpDateDevList) {
    OnCancel();
  } else if (name == QLatin1String(msg::CheckWndFocuse)) {
    if (isVisible() && !rect().contains(mapFromGlobal(QCursor::pos()))) OnOK();
  }
}

// ---- key capture ----

intptr_t EditorBase::HookKeyTo(EditorBase* editor, int code, uintptr_t wParam, intptr_t lParam) {
  if (code < 0 || !editor) return CallNextHookEx(nullptr, code, wParam, lParam);
  const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  editor->OnHookKey(static_cast<uint32_t>(wParam), event->vkCode);
  return 1;
}

void EditorBase::SetHookActive(bool active) {
  if (active) m_Hook->Start(m_HookProc);
  else m_Hook->Stop();
}

void EditorBase::OnHookKey(uint32_t message, uint32_t vk) {
  const CapturedKey k = CaptureStep(m_Held, message, vk);
  if (k.add) OnCapturedKey(m_FocusedKeyEdit, k);
}

// ---- events ----

bool EditorBase::FilterAppPress(QMouseEvent* e) {
  const QPoint local = mapFromGlobal(e->globalPos());
  if (!rect().contains(local)) {
    OnOK();
    return false;
  }
  if (local.y() <= kEditorTitleHeight || !m_ScrollBody) return false;
  // A press that travels up the parents is seen once.
  if (e->timestamp() == m_LastPressTime && e->globalPos() == m_LastPressPos) return false;
  m_LastPressTime = e->timestamp();
  m_LastPressPos = e->globalPos();
  QWidget* under = childAt(local);
  if (!under || under == m_ScrollBody->GetClient() || !m_ScrollBody->isAncestorOf(under))
    return !(under && IsOwnPopupWidget(under));
  if (ZControlUI* c = ControlFromWidget(under); c && DragsBody(c) && m_ScrollBody->vScrollBar) {
    m_ScrollBody->vScrollBar->BeginDrag(e);
    m_ScrollDrag = true;
  }
  return false;
}

bool EditorBase::eventFilter(QObject* watched, QEvent* e) {
  const auto edit = std::find_if(m_KeyEdits.begin(), m_KeyEdits.end(),
                                 [watched](const ZEditUI* k) { return watched == k->GetEditor(); });
  if (edit != m_KeyEdits.end()) {
    if (e->type() == QEvent::FocusIn) {
      m_FocusedKeyEdit = *edit;
      SetHookActive(true);
    } else if (e->type() == QEvent::FocusOut) {
      SetHookActive(false);
    }
  }
  if (!m_AppFilter) return ZControlUI::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
      // Seen once, at the widget that receives it.
      if (watched->isWidgetType()) return FilterAppPress(static_cast<QMouseEvent*>(e));
      break;
    case QEvent::MouseButtonRelease:
      if (m_ScrollDrag && m_ScrollBody->vScrollBar) m_ScrollBody->vScrollBar->EndDrag();
      m_ScrollDrag = false;
      break;
    case QEvent::MouseMove:
      if (m_ScrollDrag && m_ScrollBody->vScrollBar) m_ScrollBody->vScrollBar->DragTo(static_cast<QMouseEvent*>(e));
      break;
    default:
      break;
  }
  return ZControlUI::eventFilter(watched, e);
}

void EditorBase::mousePressEvent(QMouseEvent* e) {
  m_PressPoint = e->pos();
  m_Dragging = true;
}

void EditorBase::mouseMoveEvent(QMouseEvent* e) {
  if (!m_Dragging || !parentWidget()) return;
  const QPoint p = ClampDragPos(x() + e->pos().x() - m_PressPoint.x(), y() + e->pos().y() - m_PressPoint.y(),
                                parentWidget()->width(), parentWidget()->height(), width(), height());
  SetFloatPos(p.x(), p.y());
  OnDragged(p);
}

void EditorBase::mouseReleaseEvent(QMouseEvent*) { m_Dragging = false; }

// ---- rows ----

ZVBoxUI* EditorBase::CreateFrame(const QString& name) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  ZVBoxUI* frame = NamedVBox(name);
  frame->bkColor = NamedColor("SettingPageBK");
  frame->radiusX = frame->radiusY = 10;
  frame->SetPadding(24, 0, 5, 10);
  frame->SetVScrollEnable(false, false);
  SetDropShadow(frame, GetColor("Shadow"));
  layout->addWidget(frame);
  return frame;
}

ZVBoxUI* EditorBase::CreateScrollBody(const QString& name) {
  m_ScrollBody = NamedVBox(name);
  m_ScrollBody->SetVScrollEnable(true, false);
  m_ScrollBody->SetPassMousePress(false);
  return m_ScrollBody;
}

ZVBoxUI* EditorBase::CreateHeaderPanel(const QString& panelName, const QString& header, const QString& text,
                                       const QString& group, bool bodyFirst) {
  ZVBoxUI* panel = NamedVBox(panelName);
  panel->bkColor = NamedColor("ParagraphBK");
  panel->radiusX = panel->radiusY = 10;
  ZVBoxUI* body = NamedVBox(panelName + "_Body");
  ZOptionUI* o = CreateOption(header, text, NamedColor("Text"), 3, 0, kClosedPanelHeight, group);
  o->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  o->textPadding = {14, 0, 0, 0};
  o->radiusX = o->radiusY = 7;
  SetOptionColors(o);
  SetRadioImages(o, kHeaderDest);
  Json::Value data(Json::objectValue);
  data["Pannel"] = panelName.toStdString();
  data["Body"] = (panelName + "_Body").toStdString();
  o->sProperty_UI::userData = data;
  connect(o, &ZOptionUI::SelectChanged, this, &EditorBase::OnSelectChanged);
  if (bodyFirst) {
    panel->Add(body);
    panel->Add(o);
  } else {
    panel->Add(o);
    panel->Add(body);
  }
  return panel;
}

ZOptionUI* EditorBase::CreateItemOption(const QString& name, const QString& text, const QString& group) {
  ZOptionUI* o = CreateOption(name, text, NamedColor("Text"), 2, 0, 36, group);
  o->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  o->textPadding = {14, 0, 40, 0};
  o->elide = true;
  o->setToolTip(o->text);
  SetOptionColors(o);
  SetRadioImages(o, kItemDest);
  connect(o, &ZOptionUI::SelectChanged, this, &EditorBase::OnSelectChanged);
  return o;
}

ZOptionUI* EditorBase::CreateCheckOption(const QString& name, const QString& text, int fontIndex) {
  ZOptionUI* o = CreateOption(name, text, NamedColor("Text"), fontIndex, 0, 36, QString());
  o->textOption.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  o->textPadding = {14, 0, 0, 0};
  SetOptionColors(o);
  SetCheck2Images(o, kItemDest);
  connect(o, &ZOptionUI::SelectChanged, this, &EditorBase::OnSelectChanged);
  return o;
}

ZEditUI* EditorBase::CreateKeyEdit(const QString& name, const QString& clearName, int fontIndex, int clearX) {
  auto* edit = new ZEditUI(nullptr, 10, 5, 5, 5);
  edit->SetObjectName(name);
  edit->setFixedHeight(48);
  edit->SetFont(fontIndex);
  edit->fontIndex = fontIndex;
  edit->SetTextColor(NamedColor("Text"));
  edit->SetBkColor(NamedColor("ParagraphBK"));
  SetFramedLook(edit, "Edit_BD");
  edit->SetImeEnabled(false);
  edit->GetEditor()->installEventFilter(this);
  m_KeyEdits.push_back(edit);
  auto* clear = new ZButton(edit);
  clear->setObjectName(clearName);
  PinClearButton(edit, clear, clearX);
  clear->SetNormalImage(std::make_unique<QImage>(EditorSkinImage("dele_normal.png")));
  clear->SetHotImage(std::make_unique<QImage>(EditorSkinImage("dele_hot.png")));
  clear->raise();
  connect(clear, &ZButton::Clicked, this, &EditorBase::OnClicked);
  return edit;
}

}  // namespace penpanel
