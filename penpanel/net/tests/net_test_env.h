#pragma once
// What a network test stands on: the offscreen application, and for each test
// a private runtime folder, the base state, the command bus and the network's
// services of its own; a collector of bus messages.

#include "penpanel/base/tests/bus_recorder.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/net/down_loader.h"
#include "penpanel/net/net_access.h"
#include "penpanel/net/net_img.h"
#include "penpanel/net/server_proxy.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "tests/support/temp_dir.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace penpanel_test {

// The command bus and the network's services, in the application's order,
// over a private runtime folder and the base state.
struct NetState {
  testing_support::ScopedRuntimeDir runtime;
  BaseState base;
  penpanel::InstalledCmdSender bus;
  penpanel::InstalledNetAccess access;
  penpanel::InstalledDownLoader downloader;
  penpanel::InstalledServerProxy serverProxy;
  penpanel::InstalledNetImgDownLoadCenter pictures;
};

// Each test has the network's services of its own.
class NetTest : public ::testing::Test {
 protected:
  ~NetTest() override { DeleteDeferred(); }

 private:
  NetState m_Net;
};

// One set of the network's services for a whole test program.
class NetEnvironment : public QtAppEnvironment {
 public:
  void SetUp() override {
    QtAppEnvironment::SetUp();
    m_Net = std::make_unique<NetState>();
  }
  void TearDown() override {
    DeleteDeferred();
    m_Net.reset();
    QtAppEnvironment::TearDown();
  }

 private:
  std::unique_ptr<NetState> m_Net;
};

using penpanel::testing::BusRecorder;

}  // namespace penpanel_test
