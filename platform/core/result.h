#pragma once
// Result<T>: what a call into the system gives back in platform/ — its value,
// or the error of the system call that failed: the errno value and a short
// context naming the call and its object ("open /dev/uinput"). platform/
// itself never logs; the caller logs a failed Result once, where it decides
// what to do, through its program's log (Penhost: foundation::LogFile()).

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct SysError {
  int code = 0;         // errno value
  std::string context;  // the call and its object
  // "open /dev/uinput: No such file or directory (2)"
  std::string Text() const {
    return context + ": " + std::strerror(code) + " (" + std::to_string(code) + ")";
  }
};

// The error of the call that just failed, from errno.
inline SysError LastSysError(std::string context) { return SysError{errno, std::move(context)}; }

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_State(std::move(value)) {}
  Result(SysError error) : m_State(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(m_State); }
  explicit operator bool() const { return ok(); }
  // The value; only when ok().
  T& value() { return std::get<T>(m_State); }
  const T& value() const { return std::get<T>(m_State); }
  // The error; only when !ok().
  const SysError& error() const { return std::get<SysError>(m_State); }
  T value_or(T fallback) const { return ok() ? value() : std::move(fallback); }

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
