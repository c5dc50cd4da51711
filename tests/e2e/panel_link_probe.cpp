// panel-link-probe: Penpanel's driver link without a window, for the
// end-to-end tests and the benches. It owns Penpanel's mailbox, starts the
// device proxy (which starts and watches the real penhost beside it), prints
// every bus message as a JSON line on stdout, and takes commands on stdin:
//   key <name> <mask> <vk>   the express key's function becomes that combination (a page's save)
//   burst <n>                n saves of key HKey0 before the bus delivers
//   quit                     the application's exit: the proxy goes, command 21 with it

#include "foundation/json_helpers.h"
#include "penpanel/app/app_services.h"
#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/driverlink/config_funcs.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/driverlink/local_mail_client.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/widgets/desktop.h"
#include "platform/core/environment.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

using namespace penpanel;

void Print(const Json::Value& line) {
  std::fputs((foundation::json::ToCompact(line) + "\n").c_str(), stdout);
  std::fflush(stdout);
}

class BusPrinter : public ICmdMsgHandler {
 public:
  BusPrinter() { Register(this, &CallHandlerOnCmdMsg); }
  ~BusPrinter() override { Unregister(this); }
  void OnCmdMsg(QString name, const CmdMsgParam& param) override {
    Json::Value line(Json::objectValue);
    line["bus"] = name.toStdString();
    line["param"] = param.jsParam;
    line["a1"] = Json::Int64(param.nArg1);
    Print(line);
    // As the main window does: a listed device becomes current when none is.
    if (name == QLatin1String("UpDateDevList") && GetCurrentUuid().isEmpty()) {
      QStringList list;
      GetDeviceList(list);
      DeviceInfo info;
      if (!list.isEmpty() && GetDeviceInfo(list.front(), info)) SetCurrentDeviceByRecord(info);
    }
  }
};

// Mail arrives on the reader thread and is handled on the GUI thread in order.
class MailReceiver : public foundation::ILocalMail {
 public:
  void OnRecvMail(int32_t value, const foundation::ZBuffer& bytes) override {
    Json::Value mail;
    if (value != ZLocalMail::kJsonCode ||
        !foundation::json::Parse(std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()), mail))
      return;
    QMetaObject::invokeMethod(qApp, [mail] { HandleDriverMail(mail); }, Qt::QueuedConnection);
  }
};

void SetKey(const QString& name, int mask, int vk) {
  sKeyFunc rec;
  rec.EKFunc = kFuncCombo;
  rec.CombKeyMask = static_cast<uint16_t>(mask);
  rec.Keys = {vk};
  Json::Value line(Json::objectValue);
  line["saved"] = SetExpressKeyFunc(name, rec);
  Print(line);
}

void OnCommand(const std::string& text) {
  std::istringstream in(text);
  std::string verb;
  in >> verb;
  if (verb == "key") {
    std::string name;
    int mask = 0, vk = 0;
    in >> name >> mask >> vk;
    SetKey(QString::fromStdString(name), mask, vk);
  } else if (verb == "burst") {
    int n = 0;
    in >> n;
    for (int i = 0; i < n; ++i) SetKey(QStringLiteral("HKey0"), kModCtrl, 65 + (i % 26));
  } else if (verb == "quit") {
    // The proxy goes once the loop ended, so no mail is handled after it.
    QCoreApplication::quit();
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QtDesktop desktop;  // asked for nothing
  // Loaded as the application loads itself, from the packs beside this program.
  AppServices services({.desktop = desktop, .backends = CreatePanelBackends(platform::FromEnvironment())});
  if (!services.Loaded()) {
    std::cerr << "no Res.rs beside the program\n";
    return 1;
  }
  services.StartCmdBus();
  BusPrinter printer;
  MailReceiver receiver;
  const QString created = TheLocalMail().CreateMail(GetCfgAppMailName(), &receiver);
  if (created != QLatin1String("Success")) {
    std::cerr << "own mailbox: " << created.toStdString() << "\n";
    return 1;
  }
  TheLocalMail().StartRecv();
  services.MakeDriverLink();
  StartDriverLink();

  std::string pending;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buf[512];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
      input.setEnabled(false);
      OnCommand("quit");
      return;
    }
    pending.append(buf, static_cast<size_t>(n));
    for (size_t at = pending.find('\n'); at != std::string::npos; at = pending.find('\n')) {
      const std::string line = pending.substr(0, at);
      pending.erase(0, at + 1);
      OnCommand(line);
    }
  });
  const int code = app.exec();
  TheLocalMail().StopRecv();
  services.EndDriverLink();
  return code;
}
