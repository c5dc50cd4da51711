#pragma once
// The world of the driver-link tests: one data folder per test program (the
// data folder is fixed for the life of a process), a private runtime folder
// per test, the built data.rs as the program's data pack, and the command
// bus on a QCoreApplication with every posted message recorded, and a device
// proxy per test.

#include "penpanel/base/tests/bus_recorder.h"
#include "penpanel/model/current_device.h"
#include "penpanel/driverlink/virtual_device.h"
#include "penpanel/model/tests/model_fixture.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace penpanel::testing {


// A mailbox owned by the test, standing in for a peer program: what that
// program would receive.
class OwnedMailbox {
 public:
  OwnedMailbox(const std::string& name, uint32_t size);
  ~OwnedMailbox();
  // The next mail, waiting up to `ms`; null when none came.
  Json::Value Take(int ms = 5000);
  // Every mail that comes within `ms`.
  std::vector<Json::Value> TakeAll(int ms);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

class LinkTest : public ModelTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Makes a device of `model` current without a proxy (no mail goes anywhere).
  void UseDevice(const QString& model, int maxX = 50800, int maxY = 31750, int maxP = 8191);

  testing_support::ScopedRuntimeDir m_Runtime;
  std::unique_ptr<BusRecorder> m_Bus;
  // The test's device proxy, installed for GetDriverLink().
  std::unique_ptr<InstalledDriverLink> m_Proxy;
};

}  // namespace penpanel::testing
