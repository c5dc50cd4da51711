#pragma once
// Result<T>: how platform/ reports a failure — the value, or the error of the
// system call that failed: the errno value and a short context naming the call
// and its object ("open /dev/uinput"). A refusal of platform/'s own (a folder
// open to other users, a path that is not absolute) has code 0 and says why in
// its context. platform/ itself never logs; the caller logs a failed Result
// once, where it decides what to do, through its program's log
// (foundation::Log()). Result<T> reads like std::optional<T> where a caller
// only asks whether there is a value.

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct SysError {
  int code = 0;         // errno value; 0 for a refusal of platform/'s own
  std::string context;  // the call and its object, or why it was refused
  // "open /dev/uinput: No such file or directory (2)"; a refusal: its context.
  std::string Text() const {
    if (code == 0) return context;
    return context + ": " + std::strerror(code) + " (" + std::to_string(code) + ")";
  }
};

// The error of the call that just failed, from errno.
inline SysError LastSysError(std::string context) { return SysError{errno, std::move(context)}; }
// A refusal that no system call reported.
inline SysError Refusal(std::string why) { return SysError{0, std::move(why)}; }

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_State(std::move(value)) {}
  Result(SysError error) : m_State(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(m_State); }
  bool has_value() const { return ok(); }
  explicit operator bool() const { return ok(); }
  // The value; only when ok().
  T& value() { return std::get<T>(m_State); }
  const T& value() const { return std::get<T>(m_State); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  // The error; only when !ok().
  const SysError& error() const { return std::get<SysError>(m_State); }
  T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }
  // The value alone, for a caller that does not care why there is none.
  operator std::optional<T>() const& { return ok() ? std::optional<T>(value()) : std::nullopt; }
  operator std::optional<T>() && { return ok() ? std::optional<T>(std::move(value())) : std::nullopt; }

 private:
  std::variant<T, SysError> m_State;
};

// The result of a call that gives back nothing but success.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(SysError error) : m_Error(std::move(error)), m_Failed(true) {}

  bool ok() const { return !m_Failed; }
  explicit operator bool() const { return ok(); }
  const SysError& error() const { return m_Error; }

 private:
  SysError m_Error;
  bool m_Failed = false;
};

}  // namespace platform
