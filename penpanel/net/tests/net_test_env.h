#pragma once
// What every network test program sets up: the offscreen application, the
// command bus, a private runtime folder, and a collector of bus messages.

#include "penpanel/base/tests/bus_recorder.h"
#include "penpanel/base/cmd_sender.h"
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
    penpanel::ZCmdSender::Instance();
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QtAppEnvironment::TearDown();
  }

 private:
  std::unique_ptr<testing_support::ScopedRuntimeDir> m_Runtime;
};

using penpanel::testing::BusRecorder;

}  // namespace penpanel_test
