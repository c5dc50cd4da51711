// Penpanel's side of the copied-data command test, in a process of its own:
// its main window's handle published as the application's, then one command
// sent to the window given.
//   copy_data_cmd_peer <target handle> <cmd>
// Prints "MsgWnd=<handle> answer=<answer or none>".

#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/driverlink/virtual_device.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  penpanel::InstalledDriverLinkContext linkContext;
  const platform::WindowHandle own = platform::CreateWindow("MainWindow", "peer", &platform::DefWindowProc, nullptr);
  if (own == 0) return 3;
  penpanel::SetMainWindowHandle(static_cast<int64_t>(own));
  Json::Value param(Json::objectValue);
  param["Text"] = "按键";
  const auto answer = penpanel::SendCopyDataCmd(std::strtoull(argv[1], nullptr, 10), std::atoi(argv[2]), param);
  std::printf("MsgWnd=%llu answer=%s\n", static_cast<unsigned long long>(own),
              answer ? std::to_string(*answer).c_str() : "none");
  platform::DestroyWindow(own);
  return answer ? 0 : 1;
}
