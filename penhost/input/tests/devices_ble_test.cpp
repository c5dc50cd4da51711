// The Bluetooth LE link over a scripted GATT service: replies filed by
// request index, stale replies never returned, the close request, and the
// pen-data notifications turned into reports.

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "penhost/input/ble_link.h"
#include "penhost/input/dev_conn.h"
#include "penhost/input/tablet_info.h"
#include "penhost/input/tests/devices_fake_services.h"
#include "protocol/tablet_report.h"

namespace pi = penhost::input;
namespace pr = protocol::report;
using devices_test::Bytes;

namespace {

// Answers request N with the scripted reply for N (none when silent).
struct GattScript {
  // Taken by Subscribe and WriteValue around their use of the script.
  std::mutex lock;
  std::map<int, Bytes> replies;
  // Second byte of each full-size command in the order of writing, whether or not a reply is
  // scripted.
  std::vector<int> written;
  platform::GattNotifyCallback penData, command;
};

class FakeSubscription final : public platform::IGattSubscription {};

class FakeGatt final : public platform::IGattService {
 public:
  explicit FakeGatt(GattScript& s) : m_S(s) {}
  std::vector<platform::GattCharacteristic> GetCharacteristics() override {
    return {{platform::kGattCharPenData, 1, true, false, false}, {platform::kGattCharCommand, 2, true, true, true}};
  }
  std::unique_ptr<platform::IGattSubscription> Subscribe(const platform::GattCharacteristic& c,
                                                         platform::GattNotifyCallback cb, uint32_t*) override {
    // The callback is kept in the script, not in the subscription, so the test can call it later
    // as if the device had sent data.
    std::lock_guard guard(m_S.lock);
    (c.shortUuid == platform::kGattCharPenData ? m_S.penData : m_S.command) = std::move(cb);
    return std::make_unique<FakeSubscription>();
  }
  bool WriteValue(const platform::GattCharacteristic&, const uint8_t* data, size_t size, bool, uint32_t*) override {
    Bytes reply;
    platform::GattNotifyCallback cb;
    {
      // The lock covers just the lookup. Reply and callback are copied out and the callback runs
      // after the unlock; a callback that led to another write would otherwise block on the same
      // mutex.
      std::lock_guard guard(m_S.lock);
      if (size == pi::kBleCmdSize) m_S.written.push_back(data[1]);
      auto it = m_S.replies.find(data[1]);
      // A missing reply is still a successful write. The caller sees a device that accepts the
      // request and stays silent, not a failed transfer.
      if (size != pi::kBleCmdSize || it == m_S.replies.end()) return true;
      reply = it->second;
      cb = m_S.command;
    }
    // The reply arrives on the writing thread, before WriteValue returns.
    if (cb) cb(reply.data(), reply.size());
    return true;
  }

 private:
  GattScript& m_S;
};

class GattServices final : public platform::IDeviceServices {
 public:
  explicit GattServices(GattScript& s) : m_S(s) {}
  std::vector<platform::HidInterfaceInfo> EnumHidInterfaces() override { return {}; }
  std::unique_ptr<platform::IHidDevice> OpenHid(const std::string&, platform::HidAccess, uint32_t*) override {
    return nullptr;
  }
  std::vector<std::string> EnumUsbInterfaces() override { return {}; }
  std::unique_ptr<platform::IUsbDevice> OpenUsb(const std::string&, uint32_t*) override { return nullptr; }
  std::vector<std::string> EnumGattServiceInterfaces(uint16_t) override { return {}; }
  std::unique_ptr<platform::IGattService> OpenGattService(const std::string&, uint32_t*) override {
    // Each open gets a new service over the same script, so written requests and replies carry
    // over a reopen.
    return std::make_unique<FakeGatt>(m_S);
  }
  platform::IDeviceNotifier& Notifier() override { return m_Notifier; }

 private:
  GattScript& m_S;
  devices_test::FakeNotifier m_Notifier;
};

Bytes Reply(int index, const std::string& payload) {
  // A reply is a zero byte, the request index and the payload, so its length is the payload plus
  // 2.
  Bytes r{0x00, static_cast<uint8_t>(index)};
  r.insert(r.end(), payload.begin(), payload.end());
  return r;
}

TEST(DevicesBle, RepliesByIndexAndNoStaleReplies) {
  GattScript script;
  GattServices services(script);
  pi::ZBltObj link(services, false);
  ASSERT_TRUE(link.Open("ble"));
  // Replies come back through this callback, so it has to be registered before the first request.
  ASSERT_TRUE(link.RegisterCommandEvent());
  ASSERT_TRUE(link.RegisterPenDataEvent());
  ASSERT_TRUE(link.IsOpen());

  // 18 characters plus the 2 leading bytes make 20, above the minimum of 19.
  script.replies[201] = Reply(201, "NORVI_DEV02_230815");
  script.replies[200] = Reply(200, std::string(16, '\x01'));
  pi::ZTabletInfo info;
  ASSERT_TRUE(link.BLE_GetTabletInfoEx(info));
  EXPECT_EQ(info.strRDCode, "DEV02");
  ASSERT_TRUE(link.BLE_GetTabletInfo(info));
  // Three payload bytes of 0x01 read as one 24-bit value.
  EXPECT_EQ(info.MaxX, 0x010101);

  // The device falls silent: the earlier answer is not handed out again.
  script.replies.erase(200);
  // info still holds the values of the earlier success, so the return value is what tells the
  // caller that there was no answer.
  EXPECT_FALSE(link.BLE_GetTabletInfo(info));

  // Length limits: 18 bytes for the information block, 19 for the RD string.
  script.replies[200] = Reply(200, std::string(15, '\x01'));
  // 15 + 2 = 17 bytes, one below the limit.
  EXPECT_FALSE(link.BLE_GetTabletInfo(info));
  script.replies[201] = Reply(201, "NORVI_DEV02_2308");  // 18 bytes
  EXPECT_FALSE(link.BLE_GetTabletInfoEx(info));

  link.Close();
  // This link was built with false, and closing it sends no close request.
  EXPECT_EQ(std::count(script.written.begin(), script.written.end(), pi::kReqClose), 0);
}

TEST(DevicesBle, ConnectionLinkSendsCloseAndTurnsNotificationsIntoReports) {
  GattScript script;
  GattServices services(script);
  pi::ZTabletInfo tablet;
  pi::ZDevConn conn(services, pi::ZDevInfo("ble", pi::kConnBle, tablet), nullptr);
  ASSERT_TRUE(conn.Open());

  // It has the valid length of 14 bytes, so it would be the first report read below if the reopen
  // kept it.
  const Bytes stale(14, 0x81);
  script.penData(stale.data(), stale.size());
  ASSERT_TRUE(conn.Open());  // a reopen drops what was queued before it

  struct Case {
    Bytes notification;
    bool result;
    size_t length;
  } cases[] = {
      {Bytes(13, 0), false, 0},
      {Bytes(15, 0), false, 0},
      {{0, 0, pr::kBleNoReportMark, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, 0},
      {{0x55, 0x99, 0x81, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0xEE}, true, 12},
  };
  // The notifications are queued together first, and the reads below must return them in the same
  // order.
  for (const Case& c : cases) script.penData(c.notification.data(), c.notification.size());
  for (const Case& c : cases) {
    uint8_t report[pr::kUsbReportSize] = {};
    // Starts at a wrong value, so a failing read has to set the length to 0 itself.
    size_t length = 99;
    EXPECT_EQ(conn.ReadReport(report, &length), c.result) << c.notification.size();
    EXPECT_EQ(length, c.length);
    if (c.length == 12) {
      EXPECT_EQ(report[0], 0x08);
      EXPECT_EQ(report[1], 0x81);
      EXPECT_EQ(report[11], 10);
    }
  }
  conn.Open();  // closes the link first
  // At least one, since the reopen earlier in the test may have sent a close request as well.
  EXPECT_GE(std::count(script.written.begin(), script.written.end(), pi::kReqClose), 1);
}

}  // namespace
