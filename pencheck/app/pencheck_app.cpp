#include "pencheck/app/pencheck_app.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "InstallUpdateUninstall/common/tool_sys_helpers.h"
#include "dui/control.h"
#include "foundation/buffer.h"
#include "foundation/log_file.h"
#include "foundation/mutex_obj.h"
#include "foundation/sys_helpers.h"
#include "foundation/text_convert.h"
#include "pencheck/app/main_frame2.h"
#include "pencheck/app/user_prompt.h"
#include "pencheck/checks/silent_repair.h"
#include "pencheck/dialog/dialog_parts.h"

namespace pencheck {

namespace {

QByteArray LoadResource(const char* type, int id) {
  foundation::ZBuffer buf;
  if (tools::LoadResourceToBuffer({}, type, id, buf) <= 0) return {};
  return QByteArray(reinterpret_cast<const char*>(buf.Data()), static_cast<int>(buf.Size()));
}

}  // namespace

bool IsSilentCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) line += a + " ";
  return foundation::ToLowerAscii(line).find(kSilentSwitch) != std::string::npos;
}

bool CPencheckApp::InitInstance(int& argc, char** argv) {
  auto& log = foundation::LogFile();
  log.Open({}, true);
  foundation::ZMutexObj instance;
  if (!instance.Create(kInstanceMutex, true)) {
    log.WriteLog("another Pencheck runs: ending");
    return false;
  }
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (IsSilentCommandLine(args)) {
    std::string steps;
    for (const std::string& s : RunSilentRepair()) steps += " " + s;
    log.WriteLog("silent repair done:" + (steps.empty() ? std::string(" nothing to repair") : steps));
  } else {
    QApplication app(argc, argv);
    ShowMainFrame();
  }
  instance.Release();
  return false;
}

void CPencheckApp::ShowMainFrame() {
  dui::SetTextHook(tool_ui::TranslateControlText);
  m_skin = LoadResource(kSkinResourceType, kSkinResourceId);
  QPixmap icon;
  if (icon.loadFromData(LoadResource(kIconResourceType, kIconResourceId))) QApplication::setWindowIcon(QIcon(icon));
  auto prompt = CreateMessageBoxPrompt();
  ZMainFrame2 frame(*prompt, foundation::GetExeDir());
  if (!frame.GetPaintManager().SetResourceZip(m_skin)) foundation::LogFile().WriteLog("the skin archive is missing");
  if (!frame.Create(nullptr, {})) return;
  frame.CenterWindow();
  frame.ShowModal();
  m_skin.clear();
  dui::SetTextHook(nullptr);
}

}  // namespace pencheck
