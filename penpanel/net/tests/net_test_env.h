#pragma once
// What every network test program sets up: the offscreen application, the
// command bus, the network's services, a private runtime folder, and a collector of bus messages.

#include "penpanel/base/tests/bus_recorder.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/net/down_loader.h"
#include "penpanel/net/net_img.h"
#include "penpanel/net/server_proxy.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "tests/support/temp_dir.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace penpanel_test {

class NetEnvironment : public QtAppEnvironment {
 public:
  void SetUp() override {
    m_Runtime = std::make_unique<testing_support::ScopedRuntimeDir>();
    QtAppEnvironment::SetUp();
    m_Bus = std::make_unique<penpanel::InstalledCmdSender>();
    m_Net = std::make_unique<Network>();
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Net.reset();
    m_Bus.reset();
    QtAppEnvironment::TearDown();
  }

 private:
  // The network's services, in the application's order.
  struct Network {
    penpanel::InstalledDownLoader downloader;
    penpanel::InstalledServerProxy serverProxy;
    penpanel::InstalledNetImgDownLoadCenter pictures;
  };
  std::unique_ptr<penpanel::InstalledCmdSender> m_Bus;
  std::unique_ptr<Network> m_Net;
  std::unique_ptr<testing_support::ScopedRuntimeDir> m_Runtime;
};

using penpanel::testing::BusRecorder;

}  // namespace penpanel_test
