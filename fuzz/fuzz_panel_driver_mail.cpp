// Mail as any process that can write Penpanel's mailbox may send it, through
// the device proxy's intake: the mail handler, the device list and tablet
// information replies, and the device record. Nothing may crash or throw.

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/json_helpers.h"
#include "penpanel/base/base_state.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/res_pack.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/user_worker.h"
#include "penpanel/model/device_info.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/model/panel_model.h"
#include "penpanel/driverlink/driver_cmds.h"

using namespace penpanel;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/fuzz-panel-mail-XXXXXX";
  const std::filesystem::path dir = mkdtemp(tmpl);
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  setenv("PENSUITE_RUNTIME_DIR", (dir / "run").c_str(), 1);
  std::filesystem::create_directories(dir / "run");
  // What the device proxy's intake reaches, in the application's order.
  static penpanel::InstalledLogFile logFile;
  static penpanel::InstalledBaseState baseState;
  static penpanel::InstalledResPack resPack;
  static penpanel::InstalledDataPack dataPack;
  static penpanel::InstalledModel model;
  static penpanel::InstalledDriverLinkContext linkContext;
  static penpanel::InstalledLocalMail mail;
  static penpanel::InstalledUser user;
  static penpanel::InstalledDriverLink link;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json::Value mail;
  if (!foundation::json::Parse(std::string(reinterpret_cast<const char*>(data), size), mail)) return 0;
  ZVirtualDevice& link = GetDriverLink();
  link.OnDriverMail(mail);
  const Json::Value& param = foundation::json::Member(mail, "param");
  link.OnNewDevice(param);
  link.RemoveDev(param);
  DeviceInfo info;
  info.FromJson(param);
  if (info.dialNum < 0 || static_cast<size_t>(info.dialNum) != info.dialTypes.size()) std::abort();
  info.DialType(info.dialNum);
  int type = 0;
  info.GetMultimediaKeyFuncType(48, type);
  // Start each input from an empty device set.
  link.OnDevList(Json::Value(Json::objectValue));
  return 0;
}
