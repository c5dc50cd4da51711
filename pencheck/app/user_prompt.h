#pragma once
// How Pencheck's page tells the user something or asks before it ends a
// program: system message boxes in the program.

#include <QString>

#include <memory>

namespace pencheck {

class IUserPrompt {
 public:
  virtual ~IUserPrompt() = default;
  // A message with an OK button; returns when it is dismissed.
  virtual void Message(const QString& text) = 0;
  // An OK/Cancel question; true for OK.
  virtual bool Confirm(const QString& text) = 0;
};

inline constexpr const char* kMessageCaption = "Pencheck";

std::unique_ptr<IUserPrompt> CreateMessageBoxPrompt();

}  // namespace pencheck
