// The simulated device backend against a real tablet-sim process.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/environment.h"
#include "platform/device/device_services.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/temp_dir.h"
#include "tools/tablet-sim/tests/tablet_sim_process.h"

namespace {

using namespace platform;
using testing_support::TabletSimProcess;
using testing_support::WaitUntil;

// Keeps the low byte of each UTF-16LE unit, so it suits ASCII text only. It stops at the first
// unit whose low byte is 0 or at the end of the buffer, and an odd last byte is ignored: 'N', 0,
// 'O', 0, 0, 0 gives "NO".
std::string Utf16ToAscii(const uint8_t* data, size_t bytes) {
  std::string out;
  for (size_t i = 0; i + 1 < bytes && data[i]; i += 2) out += static_cast<char>(data[i]);
  return out;
}

// Low byte first: 40 9C 00 gives 0x009C40 = 40000. The caller must provide three readable bytes.
uint32_t Le24(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }

// Each test gets its own simulator process and a service object looking at the same directory.
// Members are built in the order of declaration and destroyed in reverse, so the services go
// first, then the process, then the temporary directory they both used.
class SimRoundTrip : public ::testing::Test {
 protected:
  SimRoundTrip() : m_SimDir(m_Temp.path() / "sim"), m_Sim(m_SimDir) {
    Environment env;
    // The same path was handed to the process above; this shared directory is how the two sides
    // find each other.
    env.simDir = m_SimDir;
    m_Services = CreateDeviceServices(env);
  }

  testing_support::ScopedRuntimeDir m_Runtime;
  testing_support::TempDir m_Temp;
  // Has to stay between m_Temp and m_Sim: it is computed from the first and passed to the
  // constructor of the second.
  std::filesystem::path m_SimDir;
  TabletSimProcess m_Sim;
  std::unique_ptr<IDeviceServices> m_Services;
};

TEST_F(SimRoundTrip, HidCollectionsStringsReportsAndFeatures) {
  ASSERT_TRUE(m_Sim.Started());
  ASSERT_TRUE(m_Sim.Command("plug t1 NORVI_DEV02 pid=0x6d"));
  const auto hid = m_Services->EnumHidInterfaces();
  // Fatal, as both entries are indexed from here on: the first is the data collection, the second
  // the feature collection.
  ASSERT_EQ(hid.size(), 2u);
  EXPECT_NE(hid[0].path.find("vid_256c"), std::string::npos);
  EXPECT_NE(hid[0].path.find("&mi_00&col01"), std::string::npos);
  EXPECT_NE(hid[1].path.find("&mi_00&col02"), std::string::npos);
  EXPECT_EQ(hid[0].vendorId, 0x256C);

  uint32_t err = 0;
  auto data = m_Services->OpenHid(hid[0].path, HidAccess::kReadWrite, &err);
  ASSERT_TRUE(data) << err;
  uint8_t buf[128] = {};
  ASSERT_TRUE(data->GetIndexedString(201, buf, sizeof buf, &err));
  EXPECT_EQ(Utf16ToAscii(buf, sizeof buf), "NORVI_DEV02_230101");
  // The text just read is longer than the block read next. Without clearing, its ninth character
  // would still sit in buf[16] and fail the check that nothing follows the block.
  std::memset(buf, 0, sizeof buf);
  ASSERT_TRUE(data->GetIndexedString(200, buf, sizeof buf, &err));
  // The block starts with two 24-bit values at offsets 0 and 3, followed by the 16-bit maximum
  // pressure at offset 6, all low byte first.
  EXPECT_EQ(Le24(buf), 40000u);
  EXPECT_EQ(Le24(buf + 3), 25000u);
  EXPECT_EQ(buf[6] | (buf[7] << 8), 8191);
  EXPECT_EQ(buf[16], 0) << "nothing past the 16-byte block";

  // Reports come in the order they were sent.
  ASSERT_TRUE(m_Sim.Command("stroke t1 1000 2000 3000 2000 n=20 p=500"));
  std::vector<std::vector<uint8_t>> reports;
  // The loop cannot hang: a report that fails to come ends the test after the 2-second read
  // timeout. The 31 reports begin with hover, have contact from index 5 and end with out of range
  // at index 30.
  while (reports.size() < 31) {
    uint8_t r[14];
    const IoResult res = data->Read(r, sizeof r, 2000);
    ASSERT_EQ(res.status, IoStatus::kOk) << "after " << reports.size() << " reports";
    ASSERT_EQ(res.length, 14u);
    reports.emplace_back(r, r + 14);
  }
  EXPECT_EQ(reports[0][1], 0x80);   // hover
  EXPECT_EQ(reports[5][1], 0x81);   // contact
  EXPECT_EQ(reports[30][1], 0x00);  // out of range
  // Indices 5 to 24 are the 20 contact points asked for with n=20. Their x must rise strictly, so
  // a swapped or repeated report fails. The low 16 bits are enough, since the stroke's x stays
  // between 1000 and 3000.
  for (size_t i = 6; i < 25; ++i)
    EXPECT_GT(reports[i][2] | (reports[i][3] << 8), reports[i - 1][2] | (reports[i - 1][3] << 8)) << i;
  uint8_t r[14];
  // A timeout here shows that the stroke made no report beyond the 31 already read.
  EXPECT_EQ(data->Read(r, sizeof r, 100).status, IoStatus::kTimeout);

  // Feature reports through the feature collection, and the device's refusal.
  auto feature = m_Services->OpenHid(hid[1].path, HidAccess::kWriteOnly, &err);
  ASSERT_TRUE(feature);
  // The bytes not listed are zero, and all 64 are sent. The text awaited below covers the first
  // eight of them.
  uint8_t report[64] = {0x18, 0x01, 0x05, 0x03, 0x01, 0x02, 'A', 0};
  EXPECT_TRUE(feature->SetFeature(report, sizeof report, &err));
  EXPECT_TRUE(m_Sim.WaitFor("\"hex\":\"18 01 05 03 01 02 41 00"));
  EXPECT_EQ(feature->Read(r, sizeof r, 10).status, IoStatus::kError) << "write-only handle";
  // The error number set on the device has to reach the caller of SetFeature, and not be flattened
  // into a general failure.
  ASSERT_TRUE(m_Sim.Command("set t1 featureerror=1167"));
  EXPECT_FALSE(feature->SetFeature(report, sizeof report, &err));
  EXPECT_EQ(err, kErrDeviceNotConnected);
}

TEST_F(SimRoundTrip, UnplugDuringReadIsAnErrorAndReplugIsFoundAgain) {
  ASSERT_TRUE(m_Sim.Command("plug t1 GRP007_DEV16 feature=0"));
  auto hid = m_Services->EnumHidInterfaces();
  ASSERT_EQ(hid.size(), 1u);
  EXPECT_EQ(hid[0].path.find("&col"), std::string::npos) << "one collection, no col part";
  const std::string path = hid[0].path;
  uint32_t err = 0;
  auto dev = m_Services->OpenHid(path, HidAccess::kReadWrite, &err);
  ASSERT_TRUE(dev);

  // Atomic because this thread polls it while the reader sets it. The plain res beside it may be
  // read only after join.
  std::atomic<bool> done{false};
  IoResult res;
  std::thread reader([&] {
    uint8_t r[14];
    // Far longer than the 5 seconds the test waits below, so a read that ends in time was ended by
    // the unplug and not by its own timeout.
    res = dev->Read(r, sizeof r, 30000);
    done = true;
  });
  // Gives the reader time to be inside Read, so that the unplug meets a waiting call.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(m_Sim.Command("unplug t1"));
  EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 5000)) << "the read must end, not hang";
  reader.join();
  EXPECT_EQ(res.status, IoStatus::kError);
  EXPECT_EQ(res.error, kErrDeviceNotConnected);
  uint8_t buf[128];
  // The handle opened before the unplug fails for string requests as well, not only for reads.
  EXPECT_FALSE(dev->GetIndexedString(201, buf, sizeof buf, &err));
  EXPECT_TRUE(m_Services->EnumHidInterfaces().empty());
  EXPECT_FALSE(m_Services->OpenHid(path, HidAccess::kReadWrite, &err));
  // A stale path gives "file not found" on open, whereas the handle that was already open reported
  // "device not connected". Callers can tell the two cases apart.
  EXPECT_EQ(err, kErrFileNotFound);

  ASSERT_TRUE(m_Sim.Command("plug t1 GRP007_DEV16 feature=0"));
  hid = m_Services->EnumHidInterfaces();
  ASSERT_EQ(hid.size(), 1u);
  // A path kept from before the unplug still names the device afterwards, but it takes a new open,
  // as on the next line.
  EXPECT_EQ(hid[0].path, path) << "same port, same path";
  EXPECT_TRUE(m_Services->OpenHid(path, HidAccess::kReadWrite, &err));
}

TEST_F(SimRoundTrip, CancelEndsAWaitingReadOnly) {
  ASSERT_TRUE(m_Sim.Command("plug t1 NORVI_DEV02"));
  uint32_t err = 0;
  auto dev = m_Services->OpenHid(m_Services->EnumHidInterfaces()[0].path, HidAccess::kReadWrite, &err);
  ASSERT_TRUE(dev);
  dev->Cancel();  // nothing waits: no effect on the next read
  uint8_t r[14];
  // A timeout and not a cancellation: Cancel leaves no mark behind that would end a later read.
  EXPECT_EQ(dev->Read(r, sizeof r, 50).status, IoStatus::kTimeout);
  IoResult res;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    res = dev->Read(r, sizeof r, 30000);
    done = true;
  });
  // Cancel reaches only a read that waits already; repeat until it has.
  EXPECT_TRUE(WaitUntil([&] {
    dev->Cancel();
    return done.load();
  }));
  // The wait above is an EXPECT so that the test reaches this join even when it fails; destroying
  // a thread that is still joinable terminates the process. The join also makes res readable here.
  reader.join();
  EXPECT_EQ(res.status, IoStatus::kCancelled);
  EXPECT_EQ(res.error, kErrOperationAborted);
}

TEST_F(SimRoundTrip, VendorUsbDescriptorsStringsAndPipe) {
  ASSERT_TRUE(m_Sim.Command("plug u1 NORVI_DEV03 transport=usb pid=0x70 maxp=0"));
  // With transport=usb the tablet shows up only in the USB enumeration, never as a HID interface
  // as well.
  EXPECT_TRUE(m_Services->EnumHidInterfaces().empty());
  const auto paths = m_Services->EnumUsbInterfaces();
  ASSERT_EQ(paths.size(), 1u);
  uint32_t err = 0;
  auto usb = m_Services->OpenUsb(paths[0], &err);
  ASSERT_TRUE(usb) << err;
  std::array<uint8_t, kUsbDeviceDescriptorSize> dd{};
  ASSERT_TRUE(usb->GetDeviceDescriptor(dd, &err));
  // In the standard device descriptor the vendor id is at offset 8 and the product id at offset
  // 10, both low byte first.
  EXPECT_EQ(dd[8] | (dd[9] << 8), 0x256C);
  EXPECT_EQ(dd[10] | (dd[11] << 8), 0x70);

  // The driver's setup packet asks for 0x5678 bytes; the buffer size limits it.
  const uint8_t setupBytes[8] = {0x80, 0x06, 202, 0x03, 0x09, 0x04, 0x78, 0x56};
  uint8_t buf[128] = {};
  size_t got = 0;
  ASSERT_TRUE(usb->ControlTransferIn(DecodeSetupPacket(setupBytes), buf, sizeof buf, &got, &err));
  EXPECT_EQ(buf[1], 3);
  // Here the raw descriptor comes back, header included, unlike GetIndexedString. Its first byte
  // is its own length: 16 characters give 2 + 32 = 34. Hence the text starts at buf + 2 and has
  // got - 2 bytes.
  EXPECT_EQ(buf[0], got);
  EXPECT_EQ(Utf16ToAscii(buf + 2, got - 2), "Norvi Technology");
  uint8_t small[8] = {};
  const uint8_t rdSetup[8] = {0x80, 0x06, 201, 0x03, 0x09, 0x04, 0x78, 0x56};
  // A buffer too small for the descriptor is no error: the call succeeds and got tells how much
  // was stored.
  ASSERT_TRUE(usb->ControlTransferIn(DecodeSetupPacket(rdSetup), small, sizeof small, &got, &err));
  EXPECT_EQ(got, sizeof small) << "clamped to the buffer";
  const uint8_t infoSetup[8] = {0x80, 0x06, 200, 0x03, 0x09, 0x04, 0x78, 0x56};
  ASSERT_TRUE(usb->ControlTransferIn(DecodeSetupPacket(infoSetup), buf, 64, &got, &err));
  // The 2-byte header plus the 16-byte parameter block. The block's offsets therefore shift by 2,
  // and the maximum pressure at 6 is found at 8.
  EXPECT_EQ(got, 18u);
  // The device was plugged with maxp=0, and the backend must pass that zero on and not replace it
  // with a default.
  EXPECT_EQ(buf[2 + 6] | (buf[2 + 7] << 8), 0) << "MaxPressure as the device holds it";

  UsbPipeInfo pipe;
  ASSERT_TRUE(usb->QueryPipe(0, 0, pipe));
  // Bit 0x80 marks an IN endpoint, so this is endpoint 1. Asking for a second pipe on the next
  // lines has to fail.
  EXPECT_EQ(pipe.pipeId, 0x81);
  EXPECT_NE(pipe.maximumPacketSize, 0);
  EXPECT_FALSE(usb->QueryPipe(0, 1, pipe));
  uint8_t r[64];
  // Shows that the pipe is empty beforehand, so the report read next must be the one from the keys
  // command.
  EXPECT_EQ(usb->ReadPipe(0x81, r, sizeof r, 100).status, IoStatus::kTimeout);
  ASSERT_TRUE(m_Sim.Command("keys u1 0x5"));
  const IoResult res = usb->ReadPipe(0x81, r, sizeof r, 2000);
  ASSERT_EQ(res.status, IoStatus::kOk);
  EXPECT_EQ(res.length, 14u);
  EXPECT_EQ(r[1], 0xE0);
  EXPECT_EQ(r[4], 0x05);
  IoResult aborted;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    aborted = usb->ReadPipe(0x81, r, sizeof r, 30000);
    done = true;
  });
  // The abort is repeated because the first one may come before the reader is waiting in ReadPipe.
  EXPECT_TRUE(WaitUntil([&] {
    usb->AbortPipe(0x81);
    return done.load();
  }));
  reader.join();
  EXPECT_EQ(aborted.status, IoStatus::kCancelled);
}

// Two tablets, one with and one without a HID child, show that the child is looked up per service.
// The rest of the test uses the first: it subscribes, sends a request, and waits for the reply and
// then for a pen notification.
TEST_F(SimRoundTrip, BleServiceCommandRepliesAndPenNotifications) {
  ASSERT_TRUE(m_Sim.Command("plug b1 NORVI_DEV13 transport=ble pid=0x64"));
  ASSERT_TRUE(m_Sim.Command("plug b2 NORVI_DEV14 transport=ble pid=0x65 hidchild=0"));
  const auto services = m_Services->EnumGattServiceInterfaces(kGattServiceFFE0);
  ASSERT_EQ(services.size(), 2u);
  for (const std::string& p : services) {
    EXPECT_NE(p.find("bthledevice#"), std::string::npos);
    // Bluetooth paths write the vendor as vid&02256c, where USB paths have vid_256c. Code that
    // searches paths for the vendor has to know both forms.
    EXPECT_NE(p.find("dev_vid&02256c"), std::string::npos);
  }
  EXPECT_TRUE(HasBleHidChild(*m_Services, services[0]));
  EXPECT_FALSE(HasBleHidChild(*m_Services, services[1])) << "no HID child for b2";
  ASSERT_EQ(m_Services->EnumHidInterfaces().size(), 1u);
  EXPECT_NE(m_Services->EnumHidInterfaces()[0].path.find("vid&02256c"), std::string::npos);

  uint32_t err = 0;
  auto gatt = m_Services->OpenGattService(services[0], &err);
  ASSERT_TRUE(gatt);
  GattCharacteristic pen, command;
  for (const auto& c : gatt->GetCharacteristics()) {
    // Both the UUID and the needed property must match. If nothing does, the default-constructed
    // object stays and the ASSERT_EQ after the loop stops the test.
    if (c.shortUuid == kGattCharPenData && c.notifiable) pen = c;
    if (c.shortUuid == kGattCharCommand && c.writableWithoutResponse) command = c;
  }
  ASSERT_EQ(pen.shortUuid, kGattCharPenData);
  ASSERT_EQ(command.shortUuid, kGattCharCommand);

  // The callbacks may run on another thread, so each access to the two lists takes this lock. Lock
  // and lists are declared before the subscriptions, which are thus destroyed first and cannot
  // call into dead objects.
  std::mutex lock;
  std::vector<std::vector<uint8_t>> penNotes, replies;
  auto penSub = gatt->Subscribe(pen, [&](const uint8_t* d, size_t n) {
    std::lock_guard<std::mutex> g(lock);
    penNotes.emplace_back(d, d + n);
  }, &err);
  auto cmdSub = gatt->Subscribe(command, [&](const uint8_t* d, size_t n) {
    std::lock_guard<std::mutex> g(lock);
    replies.emplace_back(d, d + n);
  }, &err);
  ASSERT_TRUE(penSub && cmdSub);

  // Byte 1 is the index asked for, the same 201 that names the string over USB. The reply repeats
  // it at byte 1, followed by the text with one byte per character, not UTF-16.
  const uint8_t request[8] = {0xCD, 201, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(gatt->WriteValue(command, request, sizeof request, true, &err));
  ASSERT_TRUE(WaitUntil([&] { std::lock_guard<std::mutex> g(lock); return !replies.empty(); }));
  {
    std::lock_guard<std::mutex> g(lock);
    ASSERT_GE(replies[0].size(), 19u);
    EXPECT_EQ(replies[0][1], 201);
    EXPECT_EQ(std::string(replies[0].begin() + 2, replies[0].end()), "NORVI_DEV13_230101");
  }
  ASSERT_TRUE(m_Sim.Command("pen b1 x=0x123456 y=0x10 p=7 tx=-3"));
  ASSERT_TRUE(WaitUntil([&] { std::lock_guard<std::mutex> g(lock); return !penNotes.empty(); }));
  {
    std::lock_guard<std::mutex> g(lock);
    const auto& n = penNotes[0];
    ASSERT_EQ(n.size(), 14u);
    EXPECT_EQ(n[2], 0x81);  // the report's kind sits at notification byte 2
    // The 24-bit x is split: for 0x123456 the low byte 0x56 is at 3, while the top byte 0x12 sits
    // apart at 9. The tilt is a signed byte, so -3 travels as 0xFD.
    EXPECT_EQ(n[3], 0x56);
    EXPECT_EQ(n[9], 0x12);
    EXPECT_EQ(static_cast<int8_t>(n[11]), -3);
  }
  // Giving up the reply subscription must not stop writes to the same characteristic, as the next
  // write shows.
  cmdSub.reset();
  const uint8_t raw[64] = {0x18, 0x02};
  EXPECT_TRUE(gatt->WriteValue(command, raw, sizeof raw, false, &err));
  EXPECT_TRUE(m_Sim.WaitFor("\"hex\":\"18 02 00"));
}

// Notices reach a window of this thread as posted WM_DEVICECHANGE messages.
std::vector<std::pair<uint64_t, int64_t>>* g_Notices = nullptr;
// A window procedure is a plain function and can capture nothing, so it reaches the running test's
// list through the global pointer. While that is null, notices are dropped.
int64_t NoticeProc(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg == WM_DEVICECHANGE && g_Notices) g_Notices->emplace_back(wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(SimRoundTrip, ArrivalAndRemovalNotices) {
  std::vector<std::pair<uint64_t, int64_t>> notices;
  g_Notices = &notices;
  const WindowHandle wnd = CreateWindow("", "", NoticeProc, nullptr);
  ASSERT_NE(wnd, 0u);
  IDeviceNotifier& notifier = m_Services->Notifier();
  ASSERT_NE(notifier.RegisterDeviceNotify(wnd, DeviceInterfaceClass::kHid), 0u);
  // Posted messages arrive only when this thread fetches them, so the wait has to pump the queue
  // itself. The count wanted is a running total, as the list is never cleared: 2, 4, 6, then 10.
  auto pump = [&](size_t want) {
    return WaitUntil([&] {
      Msg m;
      while (PeekMessage(m, true)) DispatchMessage(m);
      return notices.size() >= want;
    });
  };
  ASSERT_TRUE(m_Sim.Command("plug t1 NORVI_DEV02"));
  ASSERT_TRUE(pump(2));
  std::vector<std::string> arrived;
  for (const auto& [event, lParam] : notices) {
    EXPECT_EQ(event, DBT_DEVICEARRIVAL);
    // The message carries only a key in lParam; the record behind it is fetched from the notifier
    // and can be taken a single time.
    auto record = notifier.TakeNotice(lParam);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->deviceType, DBT_DEVTYP_DEVICEINTERFACE);
    arrived.push_back(record->name);
    EXPECT_FALSE(notifier.TakeNotice(lParam)) << "taken once";
  }
  EXPECT_FALSE(notifier.TakeNotice(0));
  ASSERT_TRUE(m_Sim.Command("unplug t1"));
  ASSERT_TRUE(pump(4));
  EXPECT_EQ(notices[2].first, DBT_DEVICEREMOVECOMPLETE);
  auto removed = notifier.TakeNotice(notices[2].second);
  ASSERT_TRUE(removed);
  // The order in which the two collections are reported gone is left open, so either name will do.
  EXPECT_TRUE(removed->name == arrived[0] || removed->name == arrived[1]);

  // Unplugged and plugged back quicker than the watcher looks: still a
  // removal and an arrival of each interface.
  ASSERT_TRUE(m_Sim.Command("plug t1 NORVI_DEV02"));
  ASSERT_TRUE(pump(6));
  ASSERT_TRUE(m_Sim.Send("unplug t1"));
  ASSERT_TRUE(m_Sim.Command("plug t1 NORVI_DEV02"));
  ASSERT_TRUE(pump(10));
  // After the six notices so far come two removals at 6 and 7 and two arrivals at 8 and 9. A
  // watcher that only compared the device list before and after would see no change and report
  // nothing.
  for (size_t i = 6; i < 10; ++i) {
    EXPECT_EQ(notices[i].first, i < 8 ? DBT_DEVICEREMOVECOMPLETE : DBT_DEVICEARRIVAL) << i;
  }
  DestroyWindow(wnd);
  // The list is a local of this test, so the global must not go on pointing to it.
  g_Notices = nullptr;
}

}  // namespace
