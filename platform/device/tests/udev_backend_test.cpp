// The real Linux device backend (udev enumeration and monitor, hidraw) on a
// tablet mocked by umockdev: its sysfs and udev tree and its device node.
// Runs under umockdev's preload (see CMakeLists.txt).

#include <gtest/gtest.h>
#include <umockdev.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/device_services.h"
#include "platform/device/linux/linux_device_services.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"
#include "tests/support/temp_dir.h"
#include "tests/umockdev/mock_tablet.h"

namespace {

using namespace platform;
using testing_support::MockTablet;
using testing_support::WaitUntil;

// Keeps empty parts, so the number of parts is always one more than the number of separators:
// "a&&b" gives "a", "" and "b", and an empty text gives one empty part. Comparing paths by part
// number relies on this.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(sep, from)) != std::string::npos; from = at + 1) parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

class UdevBackend : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running. Members are constructed before SetUp, so
  // m_Tablet's constructor has run even for a skipped test.
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "not under umockdev's preload";
  }
  MockTablet m_Tablet;
};

TEST_F(UdevBackend, FindsTheTabletsInterfacesWithWindowsShapedPaths) {
  // The tablet is plugged before the services exist, so it is the enumeration that has to find it
  // and not the monitor.
  m_Tablet.Plug(false);
  auto services = linuxdev::CreateLinuxDeviceServices();
  const std::vector<HidInterfaceInfo> hid = services->EnumHidInterfaces();
  ASSERT_EQ(hid.size(), 2u);
  const std::string& data = hid[0].path;
  const std::string& feature = hid[1].path;
  EXPECT_EQ(data.rfind("\\\\?\\hid#vid_256c&pid_006d&mi_00&col01#", 0), 0u) << data;
  EXPECT_NE(feature.find("&mi_00&col02#"), std::string::npos) << feature;
  // The usages come from the device's report descriptor: page 0x0D is the digitizer page and usage
  // 0x02 a pen, while 0xFF00 is a vendor-defined page.
  EXPECT_EQ(hid[0].usagePage, 0x0D);
  EXPECT_EQ(hid[0].usage, 0x02);
  EXPECT_EQ(hid[1].usagePage, 0xFF00);
  EXPECT_FALSE(hid[0].bluetoothLe);
  EXPECT_EQ(hid[0].parentDeviceId.rfind("USB\\VID_256C&PID_006D&MI_00\\", 0), 0u) << hid[0].parentDeviceId;
  // The feature collection pairs with the data collection: parts 0, 1 and 4 agree.
  const auto a = Split(data, '&'), b = Split(feature, '&');
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GE(a.size(), 6u);
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  EXPECT_EQ(a[4], b[4]);
  EXPECT_NE(a[3], b[3]);

  const std::vector<std::string> usb = services->EnumUsbInterfaces();
  // The tablet's HID interface, mi_00, must not be listed here, or one interface could be opened
  // in two ways.
  ASSERT_EQ(usb.size(), 1u) << "only the vendor-class interface";
  EXPECT_EQ(usb[0].rfind("\\\\?\\usb#vid_256c&pid_006d&mi_01#", 0), 0u) << usb[0];
}

TEST_F(UdevBackend, OpensTheHidrawNodeAndReadsAPenReport) {
  m_Tablet.Plug(false);
  auto services = linuxdev::CreateLinuxDeviceServices();
  const std::vector<HidInterfaceInfo> hid = services->EnumHidInterfaces();
  ASSERT_FALSE(hid.empty());
  uint32_t error = kErrGenFailure;
  std::unique_ptr<IHidDevice> dev = services->OpenHid(hid[0].path, HidAccess::kReadWrite, &error);
  ASSERT_TRUE(dev) << "error " << error;

  uint8_t buffer[64] = {};
  // Nothing has been sent yet, so this read must time out. It also shows that the later one
  // returns the report just sent and no leftover.
  IoResult r = dev->Read(buffer, sizeof buffer, 50);
  EXPECT_EQ(r.status, IoStatus::kTimeout);

  // A pen report: id 8, kind 0x81 (tip down), x, y (24 bit), pressure, tilts.
  const uint8_t report[13] = {0x08, 0x81, 0x34, 0x12, 0x78, 0x56, 0x00, 0x02, 0x05, 0xFD, 0x00, 0x00, 0x00};
  ASSERT_TRUE(m_Tablet.SendReport(report, sizeof report));
  r = dev->Read(buffer, sizeof buffer, 2000);
  ASSERT_EQ(r.status, IoStatus::kOk);
  ASSERT_EQ(r.length, sizeof report);
  // The report arrives byte for byte, with its id first and with its own length of 13, not the 64
  // of the buffer.
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + r.length), std::vector<uint8_t>(report, report + sizeof report));

  // A read waiting for a report ends when it is cancelled.
  std::thread cancel([&dev] {
    // Cancel is called just once, so the pause lets the main thread get into Read first. The
    // 10-second timeout of that read is long enough to tell a cancelled read from one that ran out
    // of time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dev->Cancel();
  });
  r = dev->Read(buffer, sizeof buffer, 10000);
  // The thread uses dev by reference, so it must be finished before dev goes out of scope.
  cancel.join();
  EXPECT_EQ(r.status, IoStatus::kCancelled);

  // A path that matches no present device is refused with "file not found", and no neighbouring
  // device is opened in its place.
  EXPECT_FALSE(services->OpenHid("\\\\?\\hid#vid_256c&pid_ffff", HidAccess::kReadWrite, &error));
  EXPECT_EQ(error, kErrFileNotFound);
}

TEST_F(UdevBackend, FeatureReportsGoThroughTheFeatureCollection) {
  m_Tablet.Plug(false);
  ASSERT_TRUE(m_Tablet.EmulateFeatureReports());
  auto services = linuxdev::CreateLinuxDeviceServices();
  const std::vector<HidInterfaceInfo> hid = services->EnumHidInterfaces();
  ASSERT_EQ(hid.size(), 2u);
  uint32_t error = kErrGenFailure;
  std::unique_ptr<IHidDevice> feature = services->OpenHid(hid[1].path, HidAccess::kWriteOnly, &error);
  ASSERT_TRUE(feature) << "error " << error;
  // Byte 0 is the report id and the unlisted bytes are zero. The device must receive all 64 bytes
  // with the id still in front.
  uint8_t report[64] = {0x02, 0x01, 0x10, 0x20};
  ASSERT_TRUE(feature->SetFeature(report, sizeof report, &error)) << "error " << error;
  const auto set = m_Tablet.FeatureReportsSet();
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0], std::vector<uint8_t>(report, report + sizeof report));

  // The caller puts the wanted report id into byte 0 and the answer is written over the same
  // buffer. 0x20 at index 3 is the value set above.
  uint8_t back[64] = {0x02};
  ASSERT_TRUE(feature->GetFeature(back, sizeof back, &error)) << "error " << error;
  EXPECT_EQ(back[3], 0x20);
  // The emulated device does not know id 5 and fails the request. That must come back as an error
  // code and not as an untouched buffer reported as success.
  uint8_t unknown[64] = {0x05};
  EXPECT_FALSE(feature->GetFeature(unknown, sizeof unknown, &error));
  EXPECT_EQ(error, kErrDeviceNotConnected) << "EIO from the device";
  // The write-only feature collection does not read.
  EXPECT_EQ(feature->Read(back, sizeof back, 10).status, IoStatus::kError);
}

// Without the usbfs answers (umockdev has none for a node without a
// recording), libusb cannot take the USB node: the failure comes back as an
// error, is logged once with its reason, and nothing waits for ever.
TEST_F(UdevBackend, UsbFailuresComeBackAsErrorsAndAreLoggedOnce) {
  m_Tablet.Plug(false);
  auto services = linuxdev::CreateLinuxDeviceServices();
  std::vector<std::string> logged;
  services->SetProblemLog([&logged](const std::string& line) { logged.push_back(line); });
  const std::vector<std::string> usb = services->EnumUsbInterfaces();
  ASSERT_EQ(usb.size(), 1u);
  // Preset to success on purpose: the check after the call then proves that the failing open wrote
  // an error code.
  uint32_t error = kErrSuccess;
  EXPECT_FALSE(services->OpenUsb(usb[0], &error));
  EXPECT_NE(error, kErrSuccess);
  // The repeated open still has to fail towards the caller; only the second log line is left out.
  // A client that retries in a loop thus does not flood the log.
  EXPECT_FALSE(services->OpenUsb(usb[0], &error));
  ASSERT_EQ(logged.size(), 1u) << "the same failure is logged once";
  EXPECT_EQ(logged[0].rfind("device open failed: libusb_wrap_sys_device /dev/bus/usb/001/005", 0), 0u) << logged[0];

  std::unique_ptr<IHidDevice> hid =
      services->OpenHid(services->EnumHidInterfaces()[0].path, HidAccess::kReadWrite, &error);
  // The HID side opens although the USB node cannot be used. Only the indexed strings, which need
  // the USB device, fail below.
  ASSERT_TRUE(hid);
  uint8_t text[64] = {};
  EXPECT_FALSE(hid->GetIndexedString(201, text, sizeof text, &error));
  EXPECT_NE(error, kErrSuccess);
}

TEST_F(UdevBackend, IndexedStringsComeFromTheUsbDeviceThroughLibusb) {
  m_Tablet.Plug(false);
  ASSERT_TRUE(m_Tablet.EmulateUsbStrings());
  auto services = linuxdev::CreateLinuxDeviceServices();
  uint32_t error = kErrGenFailure;
  std::unique_ptr<IHidDevice> hid =
      services->OpenHid(services->EnumHidInterfaces()[0].path, HidAccess::kReadWrite, &error);
  ASSERT_TRUE(hid);
  uint8_t text[64];
  // A fill value that the text does not contain shows how far the call writes. The 18 characters
  // take bytes 0 to 35, so byte 36 must still be 0xEE.
  std::memset(text, 0xEE, sizeof text);
  ASSERT_TRUE(hid->GetIndexedString(201, text, sizeof text, &error)) << "error " << error;
  const std::string rd = "NORVI_DEV02_230101";
  for (size_t i = 0; i < rd.size(); ++i) {
    EXPECT_EQ(text[2 * i], rd[i]) << i;
    EXPECT_EQ(text[2 * i + 1], 0) << i;
  }
  EXPECT_EQ(text[2 * rd.size()], 0xEE) << "only the payload is copied";
  // A buffer smaller than the string gets what fits.
  uint8_t small[4] = {};
  // Success with a cut text: four bytes hold two UTF-16 units, here 'N' and 'O'. The caller cannot
  // tell from the return value that more was there.
  ASSERT_TRUE(hid->GetIndexedString(201, small, sizeof small, &error));
  EXPECT_EQ(small[0], 'N');
  EXPECT_EQ(small[2], 'O');
}

// Notices reach a window of this thread as posted WM_DEVICECHANGE messages.
std::vector<std::pair<uint64_t, int64_t>>* g_Notices = nullptr;
// wParam carries the event and lParam the key for TakeNotice. Both are only stored here, and the
// test fetches the records later, outside the message handling.
int64_t NoticeProc(WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg == WM_DEVICECHANGE && g_Notices) g_Notices->emplace_back(wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(UdevBackend, HotPlugComesThroughTheUdevMonitor) {
  std::vector<std::pair<uint64_t, int64_t>> notices;
  g_Notices = &notices;
  // Created before the tablet is plugged, the reverse of the other tests, so the arrival has to
  // come through the monitor.
  auto services = linuxdev::CreateLinuxDeviceServices();
  const WindowHandle wnd = CreateWindow("", "", NoticeProc, nullptr);
  ASSERT_NE(wnd, 0u);
  IDeviceNotifier& notifier = services->Notifier();
  ASSERT_NE(notifier.RegisterDeviceNotify(wnd, DeviceInterfaceClass::kHid), 0u);
  // The same window registers once for each class. Together they bring three notices per plug: two
  // HID collections and one vendor USB interface.
  ASSERT_NE(notifier.RegisterDeviceNotify(wnd, DeviceInterfaceClass::kWinUsb), 0u);
  auto pump = [&](size_t want) {
    return WaitUntil([&] {
      Msg m;
      while (PeekMessage(m, true)) DispatchMessage(m);
      return notices.size() >= want;
    });
  };
  m_Tablet.Plug(true);
  ASSERT_TRUE(pump(3)) << notices.size() << " notices";
  std::vector<std::string> arrived;
  for (const auto& [event, lParam] : notices) {
    EXPECT_EQ(event, DBT_DEVICEARRIVAL);
    auto record = notifier.TakeNotice(lParam);
    ASSERT_TRUE(record);
    arrived.push_back(record->name);
  }
  // Notices may come in another order than the enumeration lists the interfaces, so both lists are
  // sorted before they are compared.
  std::sort(arrived.begin(), arrived.end());
  const std::vector<HidInterfaceInfo> hid = services->EnumHidInterfaces();
  ASSERT_EQ(hid.size(), 2u);
  const std::vector<std::string> usb = services->EnumUsbInterfaces();
  ASSERT_EQ(usb.size(), 1u);
  std::vector<std::string> listed{hid[0].path, hid[1].path, usb[0]};
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(arrived, listed) << "the notices name the paths the enumeration gives";

  m_Tablet.Unplug();
  ASSERT_TRUE(pump(6)) << notices.size() << " notices";
  std::vector<std::string> removed;
  // The three arrivals stay at the front of the list, so the removals begin at index 3.
  for (size_t i = 3; i < notices.size(); ++i) {
    EXPECT_EQ(notices[i].first, DBT_DEVICEREMOVECOMPLETE);
    auto record = notifier.TakeNotice(notices[i].second);
    ASSERT_TRUE(record);
    removed.push_back(record->name);
  }
  std::sort(removed.begin(), removed.end());
  // By now the device is no longer there to be asked, yet the removal must carry the very path of
  // the arrival; a client finds its open device by that name.
  EXPECT_EQ(removed, listed) << "removals name the paths of the arrival";
  EXPECT_TRUE(services->EnumHidInterfaces().empty());
  DestroyWindow(wnd);
  g_Notices = nullptr;
}

// The vendor interface: its kernel driver is detached for the claim and
// given back on close; reads from its interrupt pipe come through libusb and
// end when cancelled.
TEST_F(UdevBackend, VendorInterfaceIsClaimedReadAndGivenBack) {
  m_Tablet.Plug(false);
  // Needed for the open below to succeed: without these answers OpenUsb fails, as
  // UsbFailuresComeBackAsErrorsAndAreLoggedOnce shows.
  ASSERT_TRUE(m_Tablet.EmulateUsbStrings());
  auto services = linuxdev::CreateLinuxDeviceServices();
  const std::vector<std::string> paths = services->EnumUsbInterfaces();
  ASSERT_EQ(paths.size(), 1u);
  uint32_t error = kErrGenFailure;
  std::unique_ptr<IUsbDevice> usb = services->OpenUsb(paths[0], &error);
  ASSERT_TRUE(usb) << "error " << error;
  std::vector<std::string> asked = m_Tablet.InterfaceRequests();
  ASSERT_FALSE(asked.empty());
  // The 1 is the interface number, the mi_01 of the path. Exactly one detach is allowed, and the
  // claim has to be the last request, since an interface still bound to a kernel driver cannot be
  // claimed.
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "disconnect 1"), 1);
  EXPECT_EQ(asked.back(), "claim 1");

  std::array<uint8_t, kUsbDeviceDescriptorSize> descriptor{};
  ASSERT_TRUE(usb->GetDeviceDescriptor(descriptor, &error));
  EXPECT_EQ(descriptor[8] | descriptor[9] << 8, 0x256C);
  UsbPipeInfo pipe;
  ASSERT_TRUE(usb->QueryPipe(0, 0, pipe));
  // The IN bit 0x80 plus endpoint 2. The pipe id is thus the endpoint address itself and is what
  // ReadPipe and AbortPipe take.
  EXPECT_EQ(pipe.pipeId, 0x82);
  EXPECT_EQ(pipe.pipeType, UsbPipeType::kInterrupt);
  EXPECT_EQ(pipe.maximumPacketSize, 64);
  EXPECT_FALSE(usb->QueryPipe(0, 1, pipe));

  const std::vector<uint8_t> report = {0x08, 0x80, 0x20, 0x4E, 0xD4, 0x30, 0, 0, 0, 0, 0, 0, 0, 0};
  std::thread device([this, &report] {
    // Sending is retried until the mock accepts the report, while the main thread waits in
    // ReadPipe. An ASSERT inside the lambda ends only this thread's function, not the test.
    ASSERT_TRUE(WaitUntil([&] { return m_Tablet.SendUsbReport(report); }));
  });
  uint8_t buffer[64] = {};
  IoResult r = usb->ReadPipe(0x82, buffer, sizeof buffer, 5000);
  device.join();
  ASSERT_EQ(r.status, IoStatus::kOk);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + r.length), report);

  std::thread abort([&usb] {
    // The pause lets the read below start waiting before the single abort is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    usb->AbortPipe(0x82);
  });
  r = usb->ReadPipe(0x82, buffer, sizeof buffer, 10000);
  abort.join();
  EXPECT_EQ(r.status, IoStatus::kCancelled);
  // An abort ends the read that was waiting and nothing more: the next read on the pipe runs
  // normally and times out.
  EXPECT_EQ(usb->ReadPipe(0x82, buffer, sizeof buffer, 20).status, IoStatus::kTimeout);

  usb.reset();
  // The list fetched earlier is a copy from before the close, so it has to be fetched again.
  asked = m_Tablet.InterfaceRequests();
  ASSERT_GE(asked.size(), 2u);
  // The release must come before the reconnect: the kernel driver cannot bind to an interface that
  // is still claimed.
  EXPECT_EQ(asked[asked.size() - 2], "release 1");
  EXPECT_EQ(asked.back(), "connect 1") << "the kernel driver is given the interface back";
}

}  // namespace
