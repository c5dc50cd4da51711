#pragma once
// The world of the driver-link tests, made fresh for each test over the
// model's (model_fixture.h): a private runtime folder, the command bus on the
// process's QCoreApplication with every posted message recorded, the mail
// client, the background worker, the keyboard store (nothing of vk.js
// loaded), the user's EKeySetting.dt loaded as the application's start loads
// it, and a device proxy. No current device.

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
  LinkTest();
  ~LinkTest() override;
  void SetUp() override;
  void TearDown() override;
  // Makes a device of `model` current without a proxy (no mail goes anywhere).
  void UseDevice(const QString& model, int maxX = 50800, int maxY = 31750, int maxP = 8191);
  // An empty keyboard store in place of the test's, as the program's next start has.
  void RestartKeyboardStore();

  testing_support::ScopedRuntimeDir m_Runtime;
  std::unique_ptr<BusRecorder> m_Bus;
  // The test's device proxy, installed for GetDriverLink().
  std::unique_ptr<InstalledDriverLink> m_Proxy;

 private:
  struct LinkServices;
  std::unique_ptr<LinkServices> m_Services;
};

}  // namespace penpanel::testing
