#include "penhost/penhost_app.h"

#include <cstdio>

#include "foundation/app_cfg.h"
#include "foundation/log_file.h"
#include "foundation/mutex_obj.h"
#include "foundation/sys_helpers.h"
#include "penhost/main_frame.h"
#include "penhost/outside_windows.h"
#include "platform/core/environment.h"
#include "platform/system/process.h"

namespace penhost {

bool CPenhostApp::InitInstance() {
  SetInjectReady(m_Seams.LoadPointerInjection());
  FindCompanionWnd();
  foundation::AppCfg().Load();

  foundation::CLogFile& log = foundation::LogFile();
  log.Open(foundation::BuildDriverLogPath(platform::ExecutableDir()));
  log.WriteLog("版本号:" + foundation::GetFileVersionText(foundation::GetModulePath(), false));
  log.WriteLog("cmd:" + platform::GetCommandLine());
  // Another user could reach or stand in for our mailboxes and windows there.
  if (const std::string unsafe = platform::RuntimeDirProblem(); !unsafe.empty()) {
    log.WriteLog("penhost does not start: " + unsafe);
    std::fprintf(stderr, "penhost does not start: %s\n", unsafe.c_str());
    m_ExitCode = 1;
    return false;
  }

  foundation::ZMutexObj mutex;
  if (!mutex.Create(kPenhostMutexName, true)) {
    log.WriteLog("创建名字对象失败");
    return false;
  }

  m_Seams.InitWintabServer();
  {
    ZMainFrame frame(m_Mail, m_Seams);
    if (frame.Create()) frame.ShowModal();

    // Everything that calls into the frame or the outputs stops before they
    // go: the mailbox reader first, then the tablets' workers.
    m_Mail.StopRecv();
    m_Seams.StopUserWorkers();
    m_Seams.DestroyOutputs();
    // Mail posted last (the stop command's usage records) leaves before the process does.
    m_Mail.FlushSends(kTeardownFlushMs);
    log.WriteLog("Exit process");
  }
  mutex.Release();
  return false;
}

}  // namespace penhost
