// The BlueZ GATT backend over a real bus: a private dbus-daemon with a
// stand-in BlueZ (bluez_fake_service) in another process.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/environment.h"
#include "platform/device/linux/bluez_bus.h"
#include "platform/device/linux/bluez_gatt.h"
#include "platform/device/linux/linux_device_services.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace platform;
using namespace platform::linuxdev;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
constexpr int kWaitMs = 10000;

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Values a subscription received, and on which threads.
struct Received {
  // Guards both vectors, since the callback fills them on the bus thread while the test reads them
  // on its own.
  std::mutex lock;
  std::vector<std::vector<uint8_t>> values;
  std::vector<std::thread::id> threads;

  GattNotifyCallback Callback() {
    // The callback holds a plain pointer to this object, so a Received must outlive the
    // subscription. The tests declare it first, which destroys it last. The bytes are copied
    // because the test reads them after the callback has returned.
    return [this](const uint8_t* data, size_t size) {
      std::lock_guard<std::mutex> guard(lock);
      values.emplace_back(data, data + size);
      threads.push_back(std::this_thread::get_id());
    };
  }
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return values.size();
  }
};

// Each test gets its own bus daemon in its own folder. The fake is not started by SetUp, so that a
// test can first look at a bus without BlueZ or choose the fake's arguments.
class BluezGatt : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kDbusDaemon)) GTEST_SKIP() << "no dbus-daemon on this machine";
    const auto socket = m_Temp.path() / "bus";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the daemon reads it. The policy lets any client own any name; without that the fake
    // could not claim org.bluez.
    std::ofstream(m_Temp.path() / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:path="
        << socket.string()
        << "</listen><auth>EXTERNAL</auth>"
           "<policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n";
    // With --nofork the daemon stays the process that ChildProcess started. If it went into the
    // background, the fixture would hold a process that had already exited.
    m_Daemon = std::make_unique<ChildProcess>(
        kDbusDaemon,
        std::vector<std::string>{"--config-file=" + (m_Temp.path() / "bus.conf").string(), "--nofork", "--nopidfile"},
        std::vector<std::string>{}, m_Temp.path() / "daemon.log");
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(socket); }, kWaitMs)) << ReadText(m_Temp.path() / "daemon.log");
    m_Address = "unix:path=" + socket.string();
  }

  void TearDown() override {
    // Stays -1 in a test that never started the fake. Closing the write end gives the fake an end
    // of file, which merely switches off its stdin notifier.
    if (m_StdinWrite >= 0) close(m_StdinWrite);
  }

  void StartFake(const std::vector<std::string>& extra = {}) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<std::string> args{m_Address};
    args.insert(args.end(), extra.begin(), extra.end());
    m_Fake = std::make_unique<ChildProcess>(ExecutableDir() / "bluez_fake_service", args, std::vector<std::string>{},
                                            FakeLog(), fds[0]);
    // The read end belongs to the child as its stdin. The parent keeps only the write end, which
    // TellFake uses and TearDown closes.
    close(fds[0]);
    m_StdinWrite = fds[1];
    // "ready" is printed after the fake owns org.bluez, so calls made after this point find a
    // BlueZ on the bus.
    ASSERT_TRUE(WaitUntil([&] { return FakeSaid("ready"); }, kWaitMs)) << ReadText(FakeLog());
  }

  // The daemon's socket file appears when it binds, a moment before it
  // listens: on a busy machine the first tries may be refused.
  std::shared_ptr<BluezBus> Connect() {
    std::shared_ptr<BluezBus> bus;
    EXPECT_TRUE(WaitUntil([&] { return (bus = BluezBus::Connect(m_Address)) != nullptr; }, kWaitMs));
    return bus;
  }

  std::filesystem::path FakeLog() const { return m_Temp.path() / "fake.log"; }
  // Matches text anywhere in the whole log so far, so it stays true once the line was printed. It
  // cannot show that something was said a second time; CountOf does that.
  bool FakeSaid(const std::string& line) { return CountOf(ReadText(FakeLog()), line) > 0; }
  void TellFake(const std::string& command) { ASSERT_GT(write(m_StdinWrite, command.data(), command.size()), 0); }

  // The tablet's link and its pen-data and command characteristics.
  std::unique_ptr<IGattService> OpenTablet(const std::shared_ptr<BluezBus>& bus, GattCharacteristic& pen,
                                           GattCharacteristic& command) {
    // Expecting exactly one path also checks that the other vendor's FFE0 service is filtered out.
    // A second call gives a second link over the same bus, which the shared session test relies
    // on.
    const std::vector<std::string> paths = EnumBluezGattServices(*bus, kGattServiceFFE0);
    EXPECT_EQ(paths.size(), 1u);
    if (paths.empty()) return nullptr;
    uint32_t error = 0;
    std::unique_ptr<IGattService> link = OpenBluezGattService(bus, paths[0], &error);
    EXPECT_TRUE(link) << error;
    if (!link) return nullptr;
    // pen and command are left as the caller passed them when no characteristic matches; the
    // handle checks in the first test would show that.
    for (const GattCharacteristic& c : link->GetCharacteristics()) {
      if (c.shortUuid == kGattCharPenData) pen = c;
      if (c.shortUuid == kGattCharCommand) command = c;
    }
    return link;
  }

  testing_support::TempDir m_Temp;
  std::unique_ptr<ChildProcess> m_Daemon;
  std::unique_ptr<ChildProcess> m_Fake;
  std::string m_Address;
  int m_StdinWrite = -1;
};

TEST_F(BluezGatt, ListsTheTabletAndOpensItsService) {
  StartFake();
  auto bus = Connect();
  ASSERT_TRUE(bus);
  const std::vector<std::string> paths = EnumBluezGattServices(*bus, kGattServiceFFE0);
  ASSERT_EQ(paths.size(), 1u);  // the other vendor's FFE0 device is left out
  // The address appears in lower case without its colons. The revision reads 0001 although the
  // fake's Modalias ends in d0110.
  EXPECT_NE(paths[0].find("bthledevice#{0000ffe0-0000-1000-8000-00805f9b34fb}_dev_vid&02256c_pid&0064_rev&0001_"
                          "aabbccddeeff#"),
            std::string::npos)
      << paths[0];

  GattCharacteristic pen, command;
  auto link = OpenTablet(bus, pen, command);
  ASSERT_TRUE(link);
  // The fake gives no "Handle", so 0x21 is taken from the object name char0021, and 0x24 below
  // from char0024.
  EXPECT_EQ(pen.attributeHandle, 0x21);
  EXPECT_TRUE(pen.notifiable);
  EXPECT_EQ(command.attributeHandle, 0x24);
  EXPECT_TRUE(command.writableWithoutResponse);

  uint32_t error = 0;
  // One extra character is enough to make the path unknown: opening needs the exact path that the
  // listing gave.
  EXPECT_FALSE(OpenBluezGattService(bus, paths[0] + "x", &error));
  EXPECT_EQ(error, kErrFileNotFound);
}

TEST_F(BluezGatt, PenDataArrivesOnTheBusThreadUntilTheSubscriptionEnds) {
  StartFake();
  auto bus = Connect();
  ASSERT_TRUE(bus);
  GattCharacteristic pen, command;
  auto link = OpenTablet(bus, pen, command);
  ASSERT_TRUE(link);

  Received got;
  std::atomic<bool> ended{false};
  std::atomic<int> lateCalls{0};
  uint32_t error = 0;
  auto subscription = link->Subscribe(
      pen,
      [&, cb = got.Callback()](const uint8_t* data, size_t size) {
        // Counts calls that begin after the subscription was ended. The flag is atomic because the
        // bus thread reads it while the test thread sets it.
        if (ended) ++lateCalls;
        cb(data, size);
      },
      &error);
  ASSERT_TRUE(subscription) << error;
  ASSERT_TRUE(WaitUntil([&] { return got.Count() >= 5; }, kWaitMs));
  // The rule under test is that no callback starts once reset has returned. The flag is therefore
  // set after the reset; set before it, callbacks that are still allowed would be counted as late.
  subscription.reset();
  ended = true;
  // Shows that ending the last subscription also ends the session in the service, and does not
  // just drop values on this side.
  ASSERT_TRUE(WaitUntil([&] { return FakeSaid("StopNotify /org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF/service0020/char0021"); },
                        kWaitMs));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a straggler would show now
  EXPECT_EQ(lateCalls, 0);

  std::lock_guard<std::mutex> guard(got.lock);
  for (size_t i = 0; i < got.values.size(); ++i) {
    ASSERT_EQ(got.values[i].size(), 14u);
    EXPECT_EQ(got.values[i][0], 0x02);
    EXPECT_NE(got.threads[i], std::this_thread::get_id());
    if (i > 0) {
      // The cast keeps the step at 1 when the counter wraps: from 255 to 0 the difference is -255,
      // which is 1 as a uint8_t.
      EXPECT_EQ(static_cast<uint8_t>(got.values[i][1] - got.values[i - 1][1]), 1) << "lost or reordered";
    }
  }
}

TEST_F(BluezGatt, CommandsAreWriteCommandsAndRepliesComeAsNotifications) {
  StartFake();
  auto bus = Connect();
  ASSERT_TRUE(bus);
  GattCharacteristic pen, command;
  auto link = OpenTablet(bus, pen, command);
  ASSERT_TRUE(link);

  Received replies;
  uint32_t error = 0;
  // The subscription has to exist before the write, because the fake answers a command only while
  // its characteristic is notifying.
  auto subscription = link->Subscribe(command, replies.Callback(), &error);
  ASSERT_TRUE(subscription) << error;
  // 200 is 0xC8, so these bytes appear as cdc8000000000000 in the fake's log and the 200 comes
  // back as byte 1 of the reply.
  const uint8_t request[8] = {0xCD, 200, 0, 0, 0, 0, 0, 0};
  // The flag selects a write without response, logged as type=command; the false further down must
  // give type=request. The log is checked without waiting, which works because the fake prints the
  // line before it answers the call.
  ASSERT_TRUE(link->WriteValue(command, request, sizeof request, true, &error)) << error;
  EXPECT_TRUE(FakeSaid("WriteValue /org/bluez/hci0/dev_AA_BB_CC_DD_EE_FF/service0020/char0024 cdc8000000000000 "
                       "type=command"));
  ASSERT_TRUE(WaitUntil([&] { return replies.Count() == 1; }, kWaitMs));
  {
    std::lock_guard<std::mutex> guard(replies.lock);
    EXPECT_EQ(replies.values[0], (std::vector<uint8_t>{0x00, 200, 'o', 'k'}));
  }
  // This write is answered by a notification as well, so the exact count of one reply had to be
  // checked before it.
  ASSERT_TRUE(link->WriteValue(command, request, sizeof request, false, &error)) << error;
  EXPECT_TRUE(FakeSaid("cdc8000000000000 type=request"));

  // No characteristic of the service has handle 0x99. Both calls must refuse it even though the
  // UUID and flags copied from pen are valid.
  GattCharacteristic stranger = pen;
  stranger.attributeHandle = 0x99;
  EXPECT_FALSE(link->Subscribe(stranger, replies.Callback(), &error));
  EXPECT_EQ(error, kErrInvalidParameter);
  EXPECT_FALSE(link->WriteValue(stranger, request, sizeof request, true, &error));
}

TEST_F(BluezGatt, TwoLinksShareOneNotifySession) {
  StartFake();
  auto bus = Connect();
  ASSERT_TRUE(bus);
  GattCharacteristic pen, command;
  auto identify = OpenTablet(bus, pen, command);
  auto connection = OpenTablet(bus, pen, command);
  // Both links fill the same pen and command. That does no harm, since they describe the same
  // characteristics of the same service.
  ASSERT_TRUE(identify && connection);
  Received first, second;
  uint32_t error = 0;
  auto a = identify->Subscribe(command, first.Callback(), &error);
  auto b = connection->Subscribe(command, second.Callback(), &error);
  ASSERT_TRUE(a && b) << error;
  const uint8_t request[8] = {0xCD, 201, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(connection->WriteValue(command, request, sizeof request, true, &error));
  // One notification from the fake must reach both subscribers.
  ASSERT_TRUE(WaitUntil([&] { return first.Count() == 1 && second.Count() == 1; }, kWaitMs));
  // Ending one of two subscriptions must not send StopNotify. The fake keeps no count per caller,
  // so it would stop at once and the next write would get no answer for the second subscriber.
  a.reset();
  const uint8_t again[8] = {0xCD, 202, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(connection->WriteValue(command, again, sizeof again, true, &error));
  ASSERT_TRUE(WaitUntil([&] { return second.Count() == 2; }, kWaitMs));
  // The second subscriber has its value by now, while the ended one must have stayed at its single
  // value.
  EXPECT_EQ(first.Count(), 1u);
  b.reset();
  const std::string log = ReadText(FakeLog());
  // Two subscriptions began and ended, yet the service may see just one start and one stop: the
  // first subscriber opens the session and the last one closes it.
  EXPECT_EQ(CountOf(log, "StartNotify"), 1u) << log;
  EXPECT_EQ(CountOf(log, "StopNotify"), 1u) << log;
}

TEST_F(BluezGatt, TabletGoneFailsEveryCall) {
  StartFake();
  auto bus = Connect();
  ASSERT_TRUE(bus);
  GattCharacteristic pen, command;
  auto link = OpenTablet(bus, pen, command);
  ASSERT_TRUE(link);
  // The path is fetched while the tablet is still there, since the listing is empty afterwards.
  const std::string path = EnumBluezGattServices(*bus, kGattServiceFFE0).at(0);
  TellFake("remove\n");
  // Without this wait the calls below could reach the fake before it has read the command.
  ASSERT_TRUE(WaitUntil([&] { return FakeSaid("removed"); }, kWaitMs));

  EXPECT_TRUE(EnumBluezGattServices(*bus, kGattServiceFFE0).empty());
  uint32_t error = 0;
  EXPECT_FALSE(OpenBluezGattService(bus, path, &error));
  // A new open reports that the path does not exist, while the link that is already open reports
  // below that its device is gone.
  EXPECT_EQ(error, kErrFileNotFound);
  Received got;
  EXPECT_FALSE(link->Subscribe(pen, got.Callback(), &error));
  EXPECT_EQ(error, kErrDeviceNotConnected);
  const uint8_t request[8] = {0xCD, 200};
  EXPECT_FALSE(link->WriteValue(command, request, sizeof request, true, &error));
  EXPECT_EQ(error, kErrDeviceNotConnected);
}

TEST_F(BluezGatt, NoBluezOrASilentOneListsNothing) {
  auto bus = Connect();  // the bus is up, nobody owns org.bluez
  ASSERT_TRUE(bus);
  EXPECT_TRUE(EnumBluezGattServices(*bus, kGattServiceFFE0).empty());
  uint32_t error = 0;
  // A well-formed path is refused as well when nobody owns org.bluez.
  EXPECT_FALSE(OpenBluezGattService(bus, "\\\\?\\bthledevice#{0000ffe0-0000-1000-8000-00805f9b34fb}_x", &error));

  // The silent fake still claims the name and prints "ready", so StartFake succeeds. The bus
  // connection made earlier is used again, which shows that it copes with a BlueZ that appears
  // later.
  StartFake({"--silent"});
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(EnumBluezGattServices(*bus, kGattServiceFFE0).empty());
  // Bounded by the call time-out; the limit only guards against a hang.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(BluezGattNoBus, NothingListedNothingOpens) {
  // An address without a listener must give a null bus, not a bus that lists nothing.
  EXPECT_FALSE(BluezBus::Connect("unix:path=/nonexistent/bluez-test-bus"));
  // The process's own system bus connection: this machine has no BlueZ, so
  // whatever bus there is lists nothing.
  EXPECT_TRUE(EnumBluezGattServices(kGattServiceFFE0).empty());
  uint32_t error = 0;
  EXPECT_FALSE(OpenBluezGattService("\\\\?\\bthledevice#{0000ffe0-0000-1000-8000-00805f9b34fb}_x", &error));
  // A failed open must also report an error code.
  EXPECT_NE(error, kErrSuccess);
}

// The bus library is loaded only when there is a bus to reach: a process
// (a fresh one here) that finds no system bus never maps it.
TEST(BluezGattNoBus, NoSystemBusLoadsNoBusLibrary) {
  if (std::filesystem::exists("/run/dbus/system_bus_socket")) GTEST_SKIP() << "this machine has a system bus";
  // The threadsafe style runs the test binary again for the child. A plain fork would inherit a
  // bus library that an earlier test had already mapped.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells what went wrong: 2 when a bus was reached or a service listed, 3 when the
  // library was mapped, 0 when neither happened. RTLD_NOLOAD finds a library that is already
  // mapped without loading it, so the probe does not spoil its own result.
  EXPECT_EXIT(
      {
        unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        const bool connected = BluezBus::Connect({}) != nullptr || !EnumBluezGattServices(kGattServiceFFE0).empty();
        const bool mapped = dlopen("libsystemd.so.0", RTLD_LAZY | RTLD_NOLOAD) != nullptr;
        std::exit(connected ? 2 : mapped ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  // A bus named by its address is reached (and the library loaded) at once.
  EXPECT_FALSE(BluezBus::Connect("unix:path=/nonexistent/bluez-test-bus"));
  // The connection failed, but trying an explicit address is enough to map the library in this
  // process.
  EXPECT_NE(dlopen("libsystemd.so.0", RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

}  // namespace
