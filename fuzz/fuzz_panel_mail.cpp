// Mail as any process that can write Penpanel's mailbox may send it, through
// the main window's own dispatch: the hand-over, Penfetch's hello and its
// replies 762001 (rotating advertisements) and 762002 (a finished download),
// and everything else on to the driver link. The close command is left out
// (it ends the application). Nothing may crash or throw.

#include <json/value.h>

#include <QCoreApplication>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/json_helpers.h"
#include "fuzz/fuzz_panel_app.h"
#include "penpanel/app/main_window.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/color_table.h"
#include "penpanel/base/data_pack.h"
#include "penpanel/model/settings.h"
#include "penpanel/model/device_desc.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/widgets/skin_lookup.h"
#include "protocol/mailboxes.h"

using namespace penpanel;

namespace {

MainWindow* g_Window = nullptr;

// The packs the build puts beside the programs (build/bin), seen from build/fuzz.
std::filesystem::path BinFile(const char* name) {
  char self[4096] = {0};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::filesystem::path exe(std::string(self, n > 0 ? static_cast<size_t>(n) : 0));
  return exe.parent_path().parent_path() / "bin" / name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const penpanel::PanelServices& services = fuzz::StartPanelApp("fuzz_panel_mail");
  OpenSkinPack(QString::fromStdString(BinFile("Res.rs").string()));
  LoadAppCfg(GetSkinJson(QLatin1String(kAppCfgEntry)));
  LoadSettings();
  SetSkinFolder(SkinFolderFor(GetSkin()));
  SetColorTable(GetSkinJson(QStringLiteral("Color.json")));
  TheDataPack().Open(QString::fromStdString(BinFile("data.rs").string()));
  LoadTabletCfgFile();
  LoadTabletLayoutFile();
  g_Window = new MainWindow(services);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The mailbox's text: up to the first NUL.
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = std::memchr(bytes, 0, size);
  const std::string text(bytes, nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : size);
  Json::Value mail;
  if (foundation::json::Parse(text, mail) && foundation::json::GetInt(mail, "cmd", 0) == protocol::kCmdCfgAppClose)
    return 0;
  g_Window->HandleMail(text);
  // Bus messages are not delivered here; start each input from an empty device set.
  QCoreApplication::removePostedEvents(nullptr);
  GetDriverLink().OnDevList(Json::Value(Json::objectValue));
  return 0;
}
