// ZUser's HID scan and the tablet objects it makes, over an in-process device
// world and the manual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "penhost/input/ble_link.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/dev_options.h"
#include "penhost/input/tablet_hooks.h"
#include "penhost/input/tablet_obj.h"
#include "penhost/input/tests/devices_fake_services.h"
#include "penhost/input/user.h"
#include "penhost/settings/tablet_desc.h"
#include "platform/core/clock.h"
#include "tests/support/temp_dir.h"
#include "penhost/input/tests/quiet_tablet_hooks.h"

namespace pi = penhost::input;
using devices_test::Bytes;
using testing_support::WaitUntil;

namespace {

// The models the scan accepts; a tablet that identifies itself as anything else ends up ignored.
constexpr const char* kCfg = R"({"NORVI_DEV02": {"hkeyNum": 8}, "GRP007_DEV16": {"hkeyNum": 8}})";

// HidPath(1) contains "col01#7&10000001&0&0000". The instance keeps devices apart and the
// collection comes last, so two collections of one instance look like parts of the same device.
// `col` must be a single digit from 1 up.
std::string HidPath(int instance, int col = 1) {
  return "\\\\?\\hid#vid_256c&pid_006d&mi_00&col0" + std::to_string(col) + "#7&" + std::to_string(10000000 + instance) +
         "&0&000" + std::to_string(col - 1) + "#{4d1e55b2-f16f-11cf-88cb-001111000030}";
}

// The counters are atomic because hooks are called from the tablets' read workers while the test
// thread polls them.
class CountingHooks final : public devices_test::QuietTabletHooks {
 public:
  void HandlePenData(pi::ZTabletObj&, pi::ZPenPacket& sample) override {
    // Stored before the count goes up, so a test that has seen the new count also sees this
    // sample's x.
    lastX.store(sample.x);
    ++samples;
  }
  void InitAfterConnect(pi::ZTabletObj&) override { ++connects; }
  void RecordDevConnect(const std::string&) override { ++connectRecords; }
  void RecordDevDisconnect(const std::string&) override { ++disconnectRecords; }
  std::atomic<int> samples{0}, connects{0}, connectRecords{0}, disconnectRecords{0};
  std::atomic<int32_t> lastX{0};
};

class DevicesScan : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallClock(clock);
    ASSERT_TRUE(desc.LoadTabletCfgText(kCfg));
  }
  void TearDown() override {
    // Destroying the user stops its workers. That comes before the clock is swapped, as they may
    // still be waiting on the manual one.
    user.reset();
    platform::InstallClock(std::make_shared<platform::SystemClock>());
  }

  devices_test::FakeDevice& AddTablet(int instance, const std::string& rd = "NORVI_DEV02_230815") {
    devices_test::FakeDevice& dev = services.AddHid(HidPath(instance));
    dev.strings[pi::kReqRDString] = devices_test::Utf16(rd);
    // The maximum pressure is left at 0 so that tests can see what each connection type makes of
    // it.
    dev.strings[pi::kReqInfoBlock] = devices_test::InfoBlock(32767, 32767, 0);
    return dev;
  }

  // One HID scan on its own thread, moving the manual clock past its settling wait.
  void Scan() {
    std::atomic<bool> done{false};
    // OnScanHID waits on the manual clock, so calling it on the test thread would hang with nobody
    // left to move the time. Calling it directly, not through StartScanHID, also means the scan
    // has finished when Scan returns.
    std::thread scan([&] {
      user->OnScanHID();
      done = true;
    });
    while (!done) {
      // Time moves only once somebody sleeps: an advance made before the wait begins would not
      // count towards it. The loop repeats because a sleeper may also be a read worker and not the
      // scan.
      if (clock->Sleepers() > 0) clock->Advance(std::chrono::milliseconds(pi::kHidSettleMs));
      std::this_thread::yield();
    }
    scan.join();
  }

  size_t TabletCount() {
    size_t n = 0;
    user->ForEachTablet([&](const std::string&, pi::ZTabletObj&) { ++n; });
    return n;
  }

  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  testing_support::TempDir temp;
  devices_test::FakeServices services;
  penhost::settings::ZTabletDesc desc;
  CountingHooks hooks;
  devices_test::NoForegroundWindows windows;
  pi::ZInputContext ctx{services, desc, hooks, windows, temp.path()};
  // Declared last, so it is built after the context it takes and destroyed before the hooks,
  // services and context its workers use.
  std::unique_ptr<pi::ZUser> user = std::make_unique<pi::ZUser>(ctx);
};

TEST_F(DevicesScan, NewTabletIsIdentifiedOnceAndKeyedByPathAndRDCode) {
  devices_test::FakeDevice& dev = AddTablet(1);
  Scan();
  ASSERT_EQ(TabletCount(), 1u);
  pi::ZTabletInfo info;
  ASSERT_TRUE(user->GetTabletInfo(HidPath(1) + "_DEV02", info));
  EXPECT_EQ(info.MaxPressure, pi::kHidDefaultMaxPressure);  // 0 over HID stands for 8191
  EXPECT_EQ(info.strCustomerCode, "NORVI");
  EXPECT_EQ(hooks.connectRecords, 1);

  // The number of string requests so far; an unchanged count after the second scan proves that the
  // device was left alone.
  const size_t asked = dev.requests.size();
  Scan();
  EXPECT_EQ(TabletCount(), 1u);
  EXPECT_EQ(dev.requests.size(), asked);  // an open tablet is not queried again
}

// The two failures must be kept apart. A device that does not answer may still be starting, so its
// path stays open for the next scan; a device that answers with a model missing from the
// configuration is remembered as ignored.
TEST_F(DevicesScan, TransientIdentificationFailureIsRetriedUnknownModelIsIgnored) {
  AddTablet(1).stringFailuresLeft = 1;
  devices_test::FakeDevice& unknown = AddTablet(2, "ABCDE_ZZZZ_230101");
  Scan();
  EXPECT_EQ(TabletCount(), 0u);
  EXPECT_FALSE(user->IsIgnored(HidPath(1)));
  EXPECT_TRUE(user->IsIgnored(HidPath(2)));

  const int unknownOpens = unknown.opens;
  Scan();
  EXPECT_EQ(TabletCount(), 1u);
  EXPECT_EQ(unknown.opens, unknownOpens);  // not opened again
}

TEST_F(DevicesScan, AtMostFiveTabletsTheSixthWhenOneGoes) {
  // The fake lists paths in the order they were added, so the sixth is the one left over.
  for (int i = 1; i <= 6; ++i) AddTablet(i);
  Scan();
  EXPECT_EQ(TabletCount(), pi::kMaxTablets);
  services.Remove(HidPath(1));
  Scan();  // removes the first
  Scan();  // adds the sixth
  EXPECT_EQ(TabletCount(), pi::kMaxTablets);
  pi::ZTabletInfo info;
  EXPECT_TRUE(user->GetTabletInfo(HidPath(6) + "_DEV02", info));
  EXPECT_FALSE(user->GetTabletInfo(HidPath(1) + "_DEV02", info));
  // Only the unplugged tablet counts as a disconnect; the sixth, never opened before, does not.
  EXPECT_EQ(hooks.disconnectRecords, 1);
}

TEST_F(DevicesScan, ReportsAreDecodedOnlyAfterTheKeyConfiguration) {
  devices_test::FakeDevice& dev = AddTablet(1);
  // Bytes 2 and 3 are x, low byte first: 10 27 is 0x2710 = 10000, the value checked at the end.
  const Bytes pen = {0x08, 0x81, 0x10, 0x27, 0x20, 0x4E, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  {
    std::lock_guard guard(services.lock);
    dev.reports.push_back(pen);
  }
  Scan();
  ASSERT_TRUE(WaitUntil([&] { return hooks.connects.load() == 1; }));
  // An empty queue shows that the worker has taken the report, so a sample count of 0 means it was
  // dropped and not merely unread.
  ASSERT_TRUE(WaitUntil([&] {
    std::lock_guard guard(services.lock);
    return dev.reports.empty();
  }));
  EXPECT_EQ(hooks.samples, 0);

  // The context is shared with the running tablet, so this takes effect without a reconnect. The
  // dropped report is not replayed: one sample is expected, from the second report.
  ctx.keyCfgReceived = true;
  {
    std::lock_guard guard(services.lock);
    dev.reports.push_back(pen);
  }
  ASSERT_TRUE(WaitUntil([&] { return hooks.samples.load() == 1; }));
  EXPECT_EQ(hooks.lastX, 10000);
}

TEST_F(DevicesScan, ReadErrorHandsOverToTheOnceASecondReopen) {
  devices_test::FakeDevice& dev = AddTablet(1);
  Scan();
  ASSERT_TRUE(WaitUntil([&] { return hooks.connects.load() == 1; }));
  int opens = 0;
  {
    std::lock_guard guard(services.lock);
    dev.readError = true;
    opens = dev.opens;
  }
  // The failed read marks the connection; the loop then waits for the clock, not spinning.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int reads = 0;
  {
    std::lock_guard guard(services.lock);
    // Healthy reads return at once and keep raising this count, so a count that stands still means
    // the loop is waiting.
    reads = dev.reads;
    // The device is well again from here on, so only the clock can be holding back the reopen.
    dev.readError = false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  {
    std::lock_guard guard(services.lock);
    EXPECT_EQ(dev.reads, reads);
    EXPECT_EQ(dev.opens, opens);
  }
  // The first movement of the clock since the failure; it must bring exactly one reopen, checked
  // below by the open count.
  clock->Advance(std::chrono::milliseconds(pi::kReopenWaitMs));
  ASSERT_TRUE(WaitUntil([&] { return hooks.connects.load() == 2; }));
  std::lock_guard guard(services.lock);
  EXPECT_EQ(dev.opens, opens + 1);
}

// A device option asked for while the connection is closed does not hold up
// the caller (who holds ZUser's lock): the read worker switches it once the
// connection opens again, unless that takes kFuncOptionWaitMs or longer or
// the tablet is taken down first.
TEST_F(DevicesScan, OptionOnAClosedConnectionIsLeftToTheReadWorker) {
  enum class Then { kBack, kBackTooLate, kRemoved };
  struct Case {
    const char* name;
    Then then;
  } cases[] = {{"device back", Then::kBack}, {"back too late", Then::kBackTooLate}, {"tablet removed", Then::kRemoved}};
  const std::string key = HidPath(1) + "_DEV02";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user = std::make_unique<pi::ZUser>(ctx);
    // Zeroed for each case, so that 1 means the first connect and 2 the reopen.
    hooks.connects = 0;
    devices_test::FakeDevice& dev = AddTablet(1);
    Scan();
    ASSERT_TRUE(WaitUntil([&] { return hooks.connects.load() == 1; }));
    {
      std::lock_guard guard(services.lock);
      dev.readError = true;
    }
    // The option must be requested only after the read worker has noticed the error; before that
    // the connection still counts as open.
    ASSERT_TRUE(WaitUntil([&] {
      bool ready = true;
      user->WithTablet(key, [&](pi::ZTabletObj& t) { ready = t.IsConnReady(); });
      return !ready;
    }));
    // Nothing moves the manual clock during this call, so an option that waited for the connection
    // here, under ZUser's lock, would hang the test.
    ASSERT_TRUE(user->WithTablet(key, [](pi::ZTabletObj& t) { t.EnableFuncOption(pi::kFuncOptionWindowsWheel, 1); }));
    auto sent = [&] {
      std::lock_guard guard(services.lock);
      return std::count(dev.requests.begin(), dev.requests.end(), pi::kReqWheelOn);
    };
    EXPECT_EQ(sent(), 0);

    if (c.then == Then::kRemoved) {
      // RemoveDevByUUID stops the tablet's workers before it returns, so no late request can
      // follow the check.
      user->RemoveDevByUUID(key);
      EXPECT_EQ(sent(), 0);
    } else {
      int reads = 0;
      {
        std::lock_guard guard(services.lock);
        dev.readError = false;
        reads = dev.reads;
      }
      // The reopen comes a second of the clock after the failed read.
      clock->Advance(std::chrono::milliseconds(c.then == Then::kBack ? pi::kReopenWaitMs : pi::kFuncOptionWaitMs));
      ASSERT_TRUE(WaitUntil([&] { return hooks.connects.load() == 2; }));
      if (c.then == Then::kBack) {
        EXPECT_TRUE(WaitUntil([&] { return sent() == 1; }));
      } else {
        // That nothing was sent can only be judged after the worker has moved on: three more reads
        // since the snapshot show that it is back in its read loop and has passed the option by.
        ASSERT_TRUE(WaitUntil([&] {
          std::lock_guard guard(services.lock);
          return dev.reads > reads + 2;
        }));
        EXPECT_EQ(sent(), 0);
      }
    }
    // Must come before the records are cleared: open handles keep references into `devices`.
    user.reset();
    std::lock_guard guard(services.lock);
    // Otherwise the next case would list the same path twice and start with the old request
    // history.
    services.hidPaths.clear();
    services.devices.clear();
  }
}

// The tablet is built by hand, outside ZUser's map, so the test controls exactly when it is
// destroyed. The last string index asked for tells what the destructor sent, and the DEV20
// customer code gets a different closing request from the others.
TEST_F(DevicesScan, DestroyedTabletGetsItsCloseRequestUnlessRemoved) {
  struct Case {
    const char* rd;
    bool removed;
    int want;  // -1: none
  } cases[] = {{"NORVI_DEV02_230815", false, pi::kReqClose},
               {"DEV20_DEV02_230815", false, pi::kReqMultimedia},
               {"NORVI_DEV02_230815", true, -1}};
  ASSERT_TRUE(desc.LoadTabletCfgText(R"({"NORVI_DEV02": {}, "DEV20_DEV02": {}})"));
  int instance = 10;
  for (const Case& c : cases) {
    // A new path for each row, so the request history holds nothing from the rows before.
    devices_test::FakeDevice& dev = AddTablet(++instance, c.rd);
    pi::ZDevInfo info;
    ASSERT_TRUE(user->QueryDevInfo_HID(HidPath(instance), info));
    auto tablet = std::make_unique<pi::ZTabletObj>(info, ctx);
    tablet->StartRead();
    // The same step RemoveDevByUUID takes before erasing; after it the destructor must send
    // nothing.
    if (c.removed) tablet->StopWorkers();
    tablet.reset();
    std::lock_guard guard(services.lock);
    const int last = dev.requests.back();
    if (c.want < 0) {
      // The information block is the last question of the identification, so finding it at the end
      // means no request came after.
      EXPECT_EQ(last, pi::kReqInfoBlock) << c.rd;
    } else {
      EXPECT_EQ(last, c.want) << c.rd;
    }
  }
}

TEST_F(DevicesScan, VendorUsbDeviceNeedsTheCompanyName) {
  const std::string path = "\\\\?\\usb#vid_256c&pid_006d&mi_01#7&1&0&0001#{62f12d4c}";
  devices_test::FakeDevice& dev = services.AddUsb(path);
  dev.strings[pi::kReqRDString] = devices_test::Utf16("NORVI_DEV02_230815");
  dev.strings[pi::kReqInfoBlock] = devices_test::InfoBlock(100, 200, 0);
  // An answer at the legacy index alone must not be enough to accept the device.
  dev.strings[100] = Bytes(10, 1);
  pi::ZDevInfo info;
  EXPECT_FALSE(user->QueryDevInfo_USB(path, info));  // no company name: legacy block only
  // The refusal is not final: the same path is accepted below once the name can be read.
  EXPECT_FALSE(user->IsIgnored(path));

  dev.strings[202] = devices_test::Utf16("NORVI TECHNOLOGY");
  ASSERT_TRUE(user->QueryDevInfo_USB(path, info));
  EXPECT_EQ(info.type, pi::kConnWinUsb);
  EXPECT_EQ(info.info.MaxY, 200);
  EXPECT_EQ(info.info.MaxPressure, 0);  // taken as read over the vendor interface
}

}  // namespace
