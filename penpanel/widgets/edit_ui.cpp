#include "penpanel/widgets/edit_ui.h"

#include "penpanel/widgets/skin_lookup.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QTextEdit>

#include <cstdlib>

namespace penpanel {
namespace {

QString Rgba(const char* property, const QColor& c) {
  const QColor v = c.isValid() ? c : QColor(0, 0, 0);
  return QString("%1: rgba(%2,%3,%4,255)").arg(property).arg(v.red()).arg(v.green()).arg(v.blue());
}

QString Build(const char* cls, const QColor& background) {
  return QString("%1 {border-width : 0; border-style:outset; %2}").arg(cls, Rgba("background-color", background));
}

// Text and hint colours go through the palette: a style-sheet colour would
// also paint the placeholder in the text colour.
void SetTextColors(QWidget* editor, const QColor& text, const QColor& hint) {
  QPalette pal = editor->palette();
  const QColor t = text.isValid() ? text : QColor(0, 0, 0);
  pal.setColor(QPalette::All, QPalette::Text, t);
  pal.setColor(QPalette::All, QPalette::PlaceholderText, hint.isValid() ? hint : t);
  editor->setPalette(pal);
}

}  // namespace

QString BuildEditStyleSheet(const QColor& background) { return Build("QLineEdit", background); }
QString BuildTextEditStyleSheet(const QColor& background) { return Build("QTextEdit", background); }

ZEditUI::ZEditUI(QWidget* parent, int left, int top, int right, int bottom)
    : ZControlUI(parent), m_Editor(new QLineEdit(this)), m_Insets{left, top, right, bottom} {
  m_Editor->setStyleSheet("QLineEdit {border-width:0; border-style:outset; background: rgb(240, 240, 240); }");
  connect(m_Editor, &QLineEdit::textChanged, this, &ZEditUI::OnTextChanged);
}

ZEditUI::~ZEditUI() = default;

void ZEditUI::SetObjectName(const QString& name) {
  setObjectName(name);
  m_Editor->setObjectName(name);
}

void ZEditUI::SetFont(int fontIndex) { m_Editor->setFont(*GetFont(fontIndex)); }

void ZEditUI::ApplyStyle() {
  m_Editor->setStyleSheet(BuildEditStyleSheet(bkColor));
  SetTextColors(m_Editor, textColor, m_HintColor);
}

void ZEditUI::SetTextColor(const QColor& color) {
  textColor = color;
  ApplyStyle();
}

void ZEditUI::SetBkColor(const QColor& color) {
  bkColor = color;
  ApplyStyle();
}

void ZEditUI::SetText(const QString& text, bool notify) {
  m_Notify = notify;
  m_Editor->setText(text);
  m_Notify = true;
}

QString ZEditUI::GetText() const { return m_Editor->text().trimmed(); }

void ZEditUI::SetHintText(const QString& text, const QColor& color) {
  m_HintColor = color;
  m_Hint = TranslateControlText(static_cast<const sProperty_UI*>(this), text);
  m_Editor->setPlaceholderText(m_Hint);
  SetTextColors(m_Editor, textColor, m_HintColor);
  update();
}

void ZEditUI::SetTextPadding(int left, int top, int right, int bottom) { m_Insets = {left, top, right, bottom}; }

void ZEditUI::SetSelection(int start, int length) { m_Editor->setSelection(start, length); }

void ZEditUI::SetImeEnabled(bool enabled) { m_Editor->setAttribute(Qt::WA_InputMethodEnabled, enabled); }

void ZEditUI::SetReadOnly(bool readOnly) { m_Editor->setReadOnly(readOnly); }

void ZEditUI::SetIntValidator(bool on) {
  const QValidator* old = m_Editor->validator();
  m_Editor->setValidator(on ? new QIntValidator(this) : nullptr);
  if (old && old->parent() == this) delete old;
}

void ZEditUI::OnTextChanged(QString text) {
  if (m_MaxLength > 0 && text.length() > m_MaxLength) {
    m_Editor->setText(text.left(m_MaxLength));  // raises the change again
    return;
  }
  if (m_Notify) emit TextChanged(this, text);
}

void ZEditUI::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintTo(&p);
}

void ZEditUI::resizeEvent(QResizeEvent* e) {
  e->accept();
  QWidget::resizeEvent(e);
  m_Editor->setGeometry(m_Insets.left, m_Insets.top, width() - m_Insets.left - m_Insets.right,
                        height() - m_Insets.top - m_Insets.bottom);
}

ZRichEditUI::ZRichEditUI(QWidget* parent) : ZControlUI(parent), m_Editor(new QTextEdit(this)) {
  m_Editor->setStyleSheet("QTextEdit {border-width:0; border-style:outset; background: rgb(240, 240, 240); }");
  m_Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(m_Editor, &QTextEdit::textChanged, this, &ZRichEditUI::OnTextChanged);
}

ZRichEditUI::~ZRichEditUI() = default;

void ZRichEditUI::SetObjectName(const QString& name) {
  setObjectName(name);
  m_Editor->setObjectName(name);
}

void ZRichEditUI::SetFont(int fontIndex) { m_Editor->setFont(*GetFont(fontIndex)); }

void ZRichEditUI::SetTextColor(const QColor& color) {
  textColor = color;
  m_Editor->setStyleSheet(BuildTextEditStyleSheet(bkColor));
  SetTextColors(m_Editor, textColor, QColor());
}

void ZRichEditUI::SetBkColor(const QColor& color) {
  bkColor = color;
  m_Editor->setStyleSheet(BuildTextEditStyleSheet(bkColor));
  SetTextColors(m_Editor, textColor, QColor());
}

void ZRichEditUI::SetTextPadding(int left, int top, int right, int bottom) {
  m_Insets = {std::abs(left), std::abs(top), std::abs(right), std::abs(bottom)};
}

void ZRichEditUI::SetWordWrap(bool wrap) {
  m_Editor->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  m_Editor->setWordWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

void ZRichEditUI::SetText(const QString& text) { m_Editor->setPlainText(text); }
QString ZRichEditUI::GetText() const { return m_Editor->toPlainText(); }
void ZRichEditUI::SetReadOnly(bool readOnly) { m_Editor->setReadOnly(readOnly); }
void ZRichEditUI::SetImeEnabled(bool enabled) { m_Editor->setAttribute(Qt::WA_InputMethodEnabled, enabled); }

void ZRichEditUI::OnTextChanged() { emit TextChanged(this, m_Editor->toPlainText()); }

void ZRichEditUI::resizeEvent(QResizeEvent* e) {
  e->accept();
  QWidget::resizeEvent(e);
  m_Editor->setGeometry(m_Insets.left, m_Insets.top, width() - m_Insets.left - m_Insets.right,
                        height() - m_Insets.top - m_Insets.bottom);
}

ZEditUI* CreateEdit(const QString& name, QRgb textColor, int fontIndex, int width, int height) {
  auto* edit = new ZEditUI(nullptr, 15, 6, 15, 6);
  edit->SetObjectName(name);
  if (height != 0) edit->setFixedHeight(height);
  if (width != 0) edit->setFixedWidth(width);
  edit->SetFont(fontIndex);
  edit->SetTextColor(QColor(qRed(textColor), qGreen(textColor), qBlue(textColor)));
  return edit;
}

ZRichEditUI* CreateRichEdit(const QString& name, const QColor& textColor, int fontIndex, int width, int height) {
  auto* edit = new ZRichEditUI(nullptr);
  edit->SetObjectName(name);
  if (height != 0) edit->setFixedHeight(height);
  if (width != 0) edit->setFixedWidth(width);
  edit->GetEditor()->setAcceptRichText(false);
  edit->SetFont(fontIndex);
  edit->SetTextColor(textColor);
  return edit;
}

QString GetTextEditPlainText(QTextEdit* editor) { return editor ? editor->document()->toPlainText() : QString(); }

}  // namespace penpanel
