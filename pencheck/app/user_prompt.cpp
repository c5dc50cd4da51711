#include "pencheck/app/user_prompt.h"

#include <QMessageBox>

namespace pencheck {

namespace {

class MessageBoxPrompt final : public IUserPrompt {
 public:
  void Message(const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, kMessageCaption, text, QMessageBox::Ok);
    box.exec();
  }
  bool Confirm(const QString& text) override {
    QMessageBox box(QMessageBox::Question, kMessageCaption, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
  }
};

}  // namespace

std::unique_ptr<IUserPrompt> CreateMessageBoxPrompt() { return std::make_unique<MessageBoxPrompt>(); }

}  // namespace pencheck
