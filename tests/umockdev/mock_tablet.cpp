#include "tests/umockdev/mock_tablet.h"

#include <umockdev.h>
#include <unistd.h>

#include <cstdio>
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
N: bus/usb/001/005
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

MockTablet::~MockTablet() { g_object_unref(m_Testbed); }

std::string MockTablet::RootDir() const { return Take(umockdev_testbed_get_root_dir(m_Testbed)); }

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
