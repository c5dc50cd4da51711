#pragma once
// ZCurAppPath: the application whose settings apply now — the foreground
// application, except that the settings application itself stands for the
// application it last named (command 40).

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace penhost::input {

// `foreground` trimmed, or `curAppPath` when it is the settings application
// (`uiAppPath` trimmed, compared ignoring case).
std::string ChooseCurAppPath(std::string_view foreground, std::string_view uiAppPath,
                             std::string_view curAppPath);

class ZCurAppPath {
 public:
  using Source = std::function<std::string()>;
  // `foreground`: the desktop's foreground application; `uiAppPath` (none:
  // "UIAppPath" of the configuration).
  explicit ZCurAppPath(Source foreground, Source uiAppPath = {});

  // Command 40 (mailbox reader worker).
  void SetCurAppPath(std::string path);
  std::string CurAppPath() const;
  std::string GetCurAppPath() const;

 private:
  const Source m_Foreground;
  const Source m_UIAppPath;
  mutable std::mutex m_Lock;  // guards m_CurAppPath
  std::string m_CurAppPath;
};

}  // namespace penhost::input
