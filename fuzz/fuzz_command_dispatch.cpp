// The settings application's commands as any peer may write them: JSON text
// through the command handlers, with one simulated tablet present so the
// tablet commands reach a tablet object and its device options.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/app_cfg.h"
#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "penhost/commands/cmd_seams.h"
#include "penhost/commands/driver_cmds.h"
#include "penhost/commands/tests/option_device.h"
#include "penhost/input/ble_link.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/user.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/tablet_desc.h"
#include "platform/core/clock.h"
#include "penhost/input/tests/quiet_tablet_hooks.h"
#include "penhost/commands/tests/quiet_cmd_seams.h"

namespace {

constexpr const char* kPath = "\\\\?\\hid#vid_256c&pid_006d&mi_00&col01#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
constexpr size_t kMaxInput = 1 << 14;

// Lets every wait of the handlers (settling, option steps, the 5-second
// option wait) pass at once.
class InstantClock final : public platform::IClock {
 public:
  uint64_t TickMs() override { return m_Tick; }
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
  void SleepMs(uint32_t ms) override { m_Tick += ms; }
  void WaitFor(std::condition_variable&, std::unique_lock<std::mutex>&, uint32_t ms) override { m_Tick += ms; }

 private:
  std::atomic<uint64_t> m_Tick{0};
};

struct World {
  World() {
    // Mailboxes of this run stay in a private folder.
    char folder[] = "/tmp/fuzz-commands-XXXXXX";
    if (mkdtemp(folder)) setenv("PENSUITE_RUNTIME_DIR", folder, 1);
    platform::InstallClock(std::make_shared<InstantClock>());
    desc.LoadTabletCfgText(R"({"NORVI_DEV02": {"hkeyNum": 8}})");
    ctx.mail = &mail;
    services.listedPath = kPath;
    const std::string rd = "NORVI_DEV02_230815";
    commands_test::Bytes rdUtf16;
    for (char c : rd) rdUtf16.insert(rdUtf16.end(), {static_cast<uint8_t>(c), 0});
    services.device.strings[penhost::input::kReqRDString] = rdUtf16;
    services.device.strings[penhost::input::kReqInfoBlock] = {0xFF, 0x7F, 0, 0xFF, 0x7F, 0, 0xFF, 0x1F,
                                                              0x88, 0x13, 2, 8, 0, 0, 0, 0};
    user->OnScanHID();
  }

  commands_test::OptionServices services;
  penhost::settings::ZTabletDesc desc;
  devices_test::QuietTabletHooks hooks;
  devices_test::NoForegroundWindows windows;
  penhost::input::ZInputContext ctx{services, desc, hooks, windows, "/nonexistent"};
  foundation::ZLocalMail mail;
  penhost::settings::ZEKeyCfg ekeyCfg;
  foundation::ZAppCfg appCfg;
  commands_test::QuietCmdSeams seams;
  std::unique_ptr<penhost::input::ZUser> user = std::make_unique<penhost::input::ZUser>(ctx);
  penhost::commands::ZDriverCmds cmds{penhost::commands::ZDriverCmdDeps{*user, ctx, ekeyCfg, mail, appCfg, seams}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World;  // lives as long as the process, like Penhost's objects
  if (size > kMaxInput) return 0;
  Json::Value request;
  if (!foundation::json::Parse(std::string_view(reinterpret_cast<const char*>(data), size), request)) return 0;
  // The dispatcher's reading of the number: not a number means no handler.
  const Json::Value& cmd = foundation::json::Member(request, "cmd");
  if (!cmd.isNull() && !foundation::json::IsIntegral(cmd)) return 0;
  world->cmds.RunDriverCmd(foundation::json::AsInt(cmd), request);
  // A path the key configuration was loaded from must not be one the fuzzer chose to write to.
  world->ekeyCfg.SetStoredPath({});
  {
    // Only what the device was sent is recorded; keep that from growing over a long run.
    std::lock_guard guard(world->services.device.lock);
    world->services.device.requests.clear();
    world->services.device.features.clear();
  }
  return 0;
}
