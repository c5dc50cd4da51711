#pragma once
// Single-line and multi-line edits: a Qt editor at fixed insets inside a kit
// control, styled from the record's text and background colours. The hint of
// the single-line edit is the editor's placeholder, so it never becomes text.

#include "penpanel/widgets/control_ui.h"

class QLineEdit;
class QTextEdit;

namespace penpanel {

// The editors' borderless style sheets with the background colour (an
// invalid colour gives black); the text colours are set in their palettes.
QString BuildEditStyleSheet(const QColor& background);
QString BuildTextEditStyleSheet(const QColor& background);

class ZEditUI : public ZControlUI {
  Q_OBJECT
 public:
  ZEditUI(QWidget* parent, int left, int top, int right, int bottom);
  ~ZEditUI() override;
  QString GetClassName() const override { return "ZEditUI"; }

  void SetObjectName(const QString& name);
  void SetFont(int fontIndex);
  void SetTextColor(const QColor& color);
  void SetBkColor(const QColor& color);
  void SetText(const QString& text, bool notify);
  QString GetText() const;  // trimmed
  void SetHintText(const QString& text, const QColor& color);
  QString GetHintText() const { return m_Hint; }
  void SetMaxLength(int n) { m_MaxLength = n; }
  void SetTextPadding(int left, int top, int right, int bottom);
  void SetSelection(int start, int length);
  void SetImeEnabled(bool enabled);
  void SetReadOnly(bool readOnly);
  void SetIntValidator(bool on);
  QLineEdit* GetEditor() const { return m_Editor; }

 signals:
  void TextChanged(ZEditUI* edit, QString text);

 public slots:
  void OnTextChanged(QString text);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ApplyStyle();

  QLineEdit* m_Editor;
  QString m_Hint;
  QColor m_HintColor;
  Edges m_Insets;
  int m_MaxLength = 0;
  bool m_Notify = true;
};

class ZRichEditUI : public ZControlUI {
  Q_OBJECT
 public:
  explicit ZRichEditUI(QWidget* parent = nullptr);
  ~ZRichEditUI() override;
  QString GetClassName() const override { return "ZRichEditUI"; }

  void SetObjectName(const QString& name);
  void SetFont(int fontIndex);
  void SetTextColor(const QColor& color);
  void SetBkColor(const QColor& color);
  void SetTextPadding(int left, int top, int right, int bottom);
  void SetWordWrap(bool wrap);
  void SetText(const QString& text);
  QString GetText() const;
  void SetReadOnly(bool readOnly);
  void SetImeEnabled(bool enabled);
  QTextEdit* GetEditor() const { return m_Editor; }

 signals:
  void TextChanged(ZRichEditUI* edit, QString text);

 public slots:
  void OnTextChanged();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QTextEdit* m_Editor;
  Edges m_Insets;
};

ZEditUI* CreateEdit(const QString& name, QRgb textColor, int fontIndex, int width, int height);
ZRichEditUI* CreateRichEdit(const QString& name, const QColor& textColor, int fontIndex, int width, int height);
QString GetTextEditPlainText(QTextEdit* editor);

}  // namespace penpanel
