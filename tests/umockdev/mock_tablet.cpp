#include "tests/umockdev/mock_tablet.h"

#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <umockdev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace testing_support {
namespace {

constexpr const char* kUsbDevice = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2";
constexpr const char* kHidInterface = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0";
constexpr const char* kVendorInterface = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1";
constexpr const char* kHid = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:256C:006D.0003";
constexpr const char* kHidraw =
    "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:256C:006D.0003/hidraw/hidraw3";

// The devices as umockdev-record writes them. The hidraw node has no
// contents, so it is a PTY the test writes reports into. The report
// descriptor has a pen collection (digitizer page, usage pen) and a vendor
// collection.
constexpr const char* kRecord = R"(P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:256C:006D.0003/hidraw/hidraw3
N: hidraw3
E: DEVNAME=/dev/hidraw3
E: MAJOR=247
E: MINOR=3
E: SUBSYSTEM=hidraw
A: dev=247:3

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:256C:006D.0003
E: DRIVER=hid-generic
E: HID_ID=0003:0000256C:0000006D
E: HID_NAME=Norvi Tablet
E: HID_UNIQ=
E: SUBSYSTEM=hid
H: report_descriptor=050D0902A10185080920A100094215002501750195018102C0C00600FF0901A101850209017508953FB102C0

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0
E: DEVTYPE=usb_interface
E: DRIVER=usbhid
E: SUBSYSTEM=usb
A: bInterfaceClass=03
A: bInterfaceNumber=00

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.1
E: DEVTYPE=usb_interface
E: SUBSYSTEM=usb
A: bInterfaceClass=ff
A: bInterfaceNumber=01

P: /devices/pci0000:00/0000:00:14.0/usb1/1-2
N: bus/usb/001/005=12010002000000406C256D00000101020301090232000201008032090400000103000000092111010001222C00070581034000010904010001FF00000007058203400001
E: BUSNUM=001
E: DEVNAME=/dev/bus/usb/001/005
E: DEVNUM=005
E: DEVTYPE=usb_device
E: MAJOR=189
E: MINOR=4
E: SUBSYSTEM=usb
A: busnum=1
A: dev=189:4
A: devnum=5
A: idProduct=006d
A: idVendor=256c
A: manufacturer=Norvi
)";

std::string Take(gchar* text) {
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

}  // namespace

MockTablet::MockTablet() : m_Testbed(umockdev_testbed_new()) {}

MockTablet::~MockTablet() {
  if (m_IoctlHandler) g_object_unref(m_IoctlHandler);
  g_object_unref(m_Testbed);
}

bool MockTablet::EmulateFeatureReports() {
  UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
  g_signal_connect(handler, "handle-ioctl", G_CALLBACK(&MockTablet::OnIoctl), this);
  m_IoctlHandler = handler;
  GError* error = nullptr;
  if (!umockdev_testbed_attach_ioctl(m_Testbed, "/dev/hidraw3", handler, &error)) {
    std::fprintf(stderr, "umockdev ioctl handler refused: %s\n", error ? error->message : "?");
    if (error) g_error_free(error);
    return false;
  }
  return true;
}

std::vector<std::vector<uint8_t>> MockTablet::FeatureReportsSet() {
  std::lock_guard<std::mutex> guard(m_Lock);
  return m_Features;
}

int MockTablet::OnIoctl(void* /*handler*/, void* clientPtr, void* selfPtr) {
  auto* client = static_cast<UMockdevIoctlClient*>(clientPtr);
  auto* self = static_cast<MockTablet*>(selfPtr);
  const unsigned long request = umockdev_ioctl_client_get_request(client);
  const unsigned size = _IOC_SIZE(request);
  const bool set = _IOC_NR(request) == _IOC_NR(HIDIOCSFEATURE(0));
  const bool get = _IOC_NR(request) == _IOC_NR(HIDIOCGFEATURE(0));
  if (_IOC_TYPE(request) != 'H' || size == 0 || (!set && !get)) return FALSE;
  // The argument is the client's pointer to the report: fetch what it points at.
  UMockdevIoctlData* report =
      umockdev_ioctl_data_resolve(umockdev_ioctl_client_get_arg(client), 0, size, nullptr);
  if (!report || report->data_len < static_cast<int>(size)) {
    if (report) g_object_unref(report);
    umockdev_ioctl_client_complete(client, -1, EFAULT);
    return TRUE;
  }
  long result = -1;
  int error = EIO;
  {
    std::lock_guard<std::mutex> guard(self->m_Lock);
    if (set) {
      self->m_Features.emplace_back(report->data, report->data + size);
      result = size;
      error = 0;
    } else {
      for (auto it = self->m_Features.rbegin(); it != self->m_Features.rend(); ++it) {
        if (it->empty() || (*it)[0] != report->data[0]) continue;
        const size_t n = std::min<size_t>(size, it->size());
        std::memcpy(report->data, it->data(), n);
        result = static_cast<long>(n);
        error = 0;
        break;
      }
    }
  }
  umockdev_ioctl_client_complete(client, result, error);
  g_object_unref(report);
  return TRUE;
}

void MockTablet::Plug(bool announce) {
  GError* error = nullptr;
  if (!umockdev_testbed_add_from_string(m_Testbed, kRecord, &error)) {
    std::fprintf(stderr, "umockdev record refused: %s\n", error ? error->message : "?");
    if (error) g_error_free(error);
    return;
  }
  if (!announce) return;
  for (const char* dev : {kUsbDevice, kHidInterface, kVendorInterface, kHid, kHidraw})
    umockdev_testbed_uevent(m_Testbed, dev, "add");
}

void MockTablet::Unplug() {
  for (const char* dev : {kHidraw, kHid, kVendorInterface, kHidInterface, kUsbDevice}) {
    umockdev_testbed_uevent(m_Testbed, dev, "remove");
    umockdev_testbed_remove_device(m_Testbed, dev);
  }
}

bool MockTablet::SendReport(const uint8_t* report, size_t size) {
  const int fd = umockdev_testbed_get_dev_fd(m_Testbed, "/dev/hidraw3");
  return fd >= 0 && ::write(fd, report, size) == static_cast<ssize_t>(size);
}

}  // namespace testing_support
