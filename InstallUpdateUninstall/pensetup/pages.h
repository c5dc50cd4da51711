#pragma once
// The installer's pages: licence, progress, finish and failure. Each is a
// container holding one vertical box built in code when it joins the window.

#include "InstallUpdateUninstall/workers/drivers.h"
#include "dui/layout.h"
#include "dui/paint_manager.h"

#include <string>

namespace dui {
class CButtonUI;
class CLabelUI;
}  // namespace dui

namespace setup {

class ZInstallObj;
class IInstallWindow;

inline constexpr int kFontSmall = 2;   // 12 pixels
inline constexpr int kFontMedium = 5;  // 15 pixels
inline constexpr uint32_t kMsgProgressIdle = 2036;
inline constexpr const char* kLicenceUrlCN = "https://www.norvi.com.cn/legal/licence.html";
inline constexpr const char* kLicenceUrlIntl = "https://www.norvi.com/legal/licence.html";

// Push-button style of the install, finish and exit buttons.
void ApplyPushButtonStyle(dui::CButtonUI* button);
// The licence document for a language name ("CN", "TCN": the Chinese site).
const char* LicenceUrlFor(const std::string& language);
// Setting.json's "EnableFeedback" set to the licence flag; the data folder is
// made again when the installation moved the old one aside. Nothing is read or
// written in a folder another user controls.
void WriteFeedbackSetting(int agreed);

class ZPage_Declare : public dui::CContainerUI, public dui::INotifyUI {
 public:
  ~ZPage_Declare() override;
  void DoInit() override;
  void Notify(dui::TNotifyUI& msg) override;
};

class ZPage_Installing : public dui::CContainerUI, public dui::IMessageFilterUI {
 public:
  ZPage_Installing(ZInstallObj& worker, IInstallWindow& window);
  ~ZPage_Installing() override;
  void DoInit() override;
  // Moves the user's settings aside and starts the worker into base/ProjectName.
  void Start(const std::string& base);
  dui::LRESULT MessageHandler(uint32_t msg, dui::WPARAM wParam, dui::LPARAM lParam, bool& handled) override;
  const DriverReport& Report() const { return m_report; }

 private:
  void SetPercent(int percent);
  void OnCopied();
  ZInstallObj& m_worker;
  IInstallWindow& m_window;
  DriverReport m_report;
};

class ZPage_Finish : public dui::CContainerUI, public dui::INotifyUI {
 public:
  explicit ZPage_Finish(ZInstallObj& worker) : m_worker(worker) {}
  ~ZPage_Finish() override;
  void DoInit() override;
  void Notify(dui::TNotifyUI& msg) override;
  // Lists what the installation could not put in place (empty: nothing shown).
  void ShowMissing(const DriverReport& report);

 private:
  ZInstallObj& m_worker;
};

class ZPage_Fail : public dui::CContainerUI, public dui::INotifyUI {
 public:
  ~ZPage_Fail() override;
  void DoInit() override;
  void Notify(dui::TNotifyUI& msg) override;
};

}  // namespace setup
