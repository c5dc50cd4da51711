/*
 * Simulates a USB pen tablet through a umockdev testbed, so that programs meet its sysfs entries,
 * hidraw node and usbfs node without hardware. Two ioctl handlers answer the client: one keeps
 * feature reports for hidraw, the other plays the kernel's usbfs side with string descriptors,
 * URBs and interface claims. A submitted URB is either answered at once or parked until a report
 * or a discard ends it; it then moves to the done list, where a reap fetches it. SendUsbReport
 * therefore needs EmulateUsbStrings and a client read already waiting, while SendReport writes
 * straight to the hidraw node. m_Lock guards the lists that handlers and test calls share.
 */
#include "tests/umockdev/mock_tablet.h"

#include <linux/hidraw.h>
#include <linux/usbdevice_fs.h>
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

// These paths must match the "P:" lines of kRecord with "/sys" in front, since Plug and Unplug
// address the recorded devices by them.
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

// Takes ownership of a GLib string and frees it after copying; null gives an empty string.
std::string Take(gchar* text) {
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

// Appends the low `bytes` bytes of `value`, lowest first: 40000 (0x9C40) in 3 bytes becomes 40 9C
// 00.
void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// String descriptor payloads of the mocked model.
std::vector<uint8_t> StringPayload(uint8_t index) {
  std::vector<uint8_t> out;
  if (index == 201) {
    // String descriptors carry UTF-16LE, so each ASCII character takes two bytes, the second one
    // zero.
    for (char c : std::string("NORVI_DEV02_230101")) Put(out, static_cast<uint8_t>(c), 2);
  } else if (index == 200) {
    Put(out, 40000, 3);  // max x
    Put(out, 25000, 3);  // max y
    Put(out, 8191, 2);   // max pressure
    Put(out, 5080, 2);   // lines per inch
    // Single bytes, which bring the payload to 3 + 3 + 2 + 2 + 6 = 16 bytes.
    out.insert(out.end(), {2, 8, 0, 0, 0, 60});  // pen buttons, keys, soft keys, function, product, pen angle
  } else {
    // Any other index still gets a valid answer, a single zero code unit, rather than a stall.
    out = {0, 0};
  }
  return out;
}

}  // namespace

MockTablet::MockTablet() : m_Testbed(umockdev_testbed_new()) {}

MockTablet::~MockTablet() {
  // Each URB in either list holds one reference, and a URB is in only one list at a time, so every
  // reference is dropped exactly once. The handlers stay null when their Emulate method was not
  // called.
  if (m_IoctlHandler) g_object_unref(m_IoctlHandler);
  if (m_UsbHandler) g_object_unref(m_UsbHandler);
  for (DoneUrb& done : m_DoneUrbs) g_object_unref(done.urb);
  for (void* urb : m_WaitingUrbs) g_object_unref(urb);
  g_object_unref(m_Testbed);
}

std::string MockTablet::RootDir() const { return Take(umockdev_testbed_get_root_dir(m_Testbed)); }

bool MockTablet::EmulateFeatureReports() {
  UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
  g_signal_connect(handler, "handle-ioctl", G_CALLBACK(&MockTablet::OnIoctl), this);
  // Stored before attaching, so the destructor releases the handler even when the attach is
  // refused. The signal gets a bare `this`, which the handler does not keep alive.
  m_IoctlHandler = handler;
  GError* error = nullptr;
  if (!umockdev_testbed_attach_ioctl(m_Testbed, "/dev/hidraw3", handler, &error)) {
    std::fprintf(stderr, "umockdev ioctl handler refused: %s\n", error ? error->message : "?");
    if (error) g_error_free(error);
    return false;
  }
  return true;
}

bool MockTablet::EmulateUsbStrings() {
  UMockdevIoctlBase* handler = umockdev_ioctl_base_new();
  g_signal_connect(handler, "handle-ioctl", G_CALLBACK(&MockTablet::OnUsbIoctl), this);
  m_UsbHandler = handler;
  GError* error = nullptr;
  if (!umockdev_testbed_attach_ioctl(m_Testbed, "/dev/bus/usb/001/005", handler, &error)) {
    std::fprintf(stderr, "umockdev ioctl handler refused: %s\n", error ? error->message : "?");
    if (error) g_error_free(error);
    return false;
  }
  return true;
}

// Returning TRUE means the request was completed here; FALSE leaves it unhandled. A parked or
// finished URB keeps the reference obtained at submission, and the reap that hands it back
// releases it.
int MockTablet::OnUsbIoctl(void* /*handler*/, void* clientPtr, void* selfPtr) {
  auto* client = static_cast<UMockdevIoctlClient*>(clientPtr);
  auto* self = static_cast<MockTablet*>(selfPtr);
  const unsigned long request = umockdev_ioctl_client_get_request(client);
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  if (request == USBDEVFS_CONNECTINFO) {
    UMockdevIoctlData* info = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_connectinfo), nullptr);
    if (!info) return FALSE;
    usbdevfs_connectinfo ci{};
    // The same device number as DEVNUM and the bus/usb/001/005 node in kRecord.
    ci.devnum = 5;
    std::memcpy(info->data, &ci, sizeof ci);
    umockdev_ioctl_client_complete(client, 0, 0);
    g_object_unref(info);
    return TRUE;
  }
  if (request == USBDEVFS_SUBMITURB) {
    UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
    if (!urbData) return FALSE;
    auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
    // The submission succeeds at once but the transfer stays open until SendUsbReport or a discard
    // ends it. The URB is parked before the client is released, so a discard that follows
    // immediately can find it. There is no unref here because the list keeps the reference.
    if (urb->type == USBDEVFS_URB_TYPE_INTERRUPT || urb->type == USBDEVFS_URB_TYPE_BULK) {
      {
        std::lock_guard<std::mutex> guard(self->m_Lock);
        self->m_WaitingUrbs.push_back(urbData);
      }
      umockdev_ioctl_client_complete(client, 0, 0);
      return TRUE;
    }
    // A control URB's buffer starts with the 8-byte setup packet and the data follows it, so a
    // shorter buffer cannot hold a request.
    if (urb->type != USBDEVFS_URB_TYPE_CONTROL || urb->buffer_length < 8) {
      g_object_unref(urbData);
      umockdev_ioctl_client_complete(client, -1, EINVAL);
      return TRUE;
    }
    // Follows the pointer stored in the URB's buffer field to the client's own buffer.
    UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer),
                                                            static_cast<gsize>(urb->buffer_length), nullptr);
    if (!buffer) {
      g_object_unref(urbData);
      return FALSE;
    }
    uint8_t* setup = buffer->data;
    // Setup fields are little-endian. A request for string 200 has the bytes C8 03 here, giving
    // 0x03C8: high byte 3 is the string descriptor type, low byte 0xC8 the index.
    const uint16_t value = static_cast<uint16_t>(setup[2] | setup[3] << 8);
    const uint16_t length = static_cast<uint16_t>(setup[6] | setup[7] << 8);
    if (setup[0] == 0x80 && setup[1] == 0x06 && (value >> 8) == 3) {
      const std::vector<uint8_t> payload = StringPayload(static_cast<uint8_t>(value & 0xFF));
      // The header holds the total length, itself included, and the type: 18 for index 200, and 38
      // for the 18 characters of index 201.
      std::vector<uint8_t> descriptor{static_cast<uint8_t>(payload.size() + 2), 3};
      descriptor.insert(descriptor.end(), payload.begin(), payload.end());
      // Limited by the descriptor, by the length asked for and by the room after the setup packet.
      // Asking for 4 bytes of string 200 yields 4, while the first byte still says 18.
      const size_t n = std::min<size_t>({descriptor.size(), length, static_cast<size_t>(urb->buffer_length - 8)});
      std::memcpy(setup + 8, descriptor.data(), n);
      urb->actual_length = static_cast<int>(n);
      urb->status = 0;
    } else {
      // The submission itself still succeeds; the client learns of the failure from the URB's
      // status when it reaps it.
      urb->actual_length = 0;
      urb->status = -EPIPE;  // a stall
    }
    g_object_unref(buffer);
    {
      // Control transfers never wait: the result is already written, so the URB goes straight to
      // the done list.
      std::lock_guard<std::mutex> guard(self->m_Lock);
      self->m_DoneUrbs.push_back(DoneUrb{urbData});
    }
    umockdev_ioctl_client_complete(client, 0, 0);
    return TRUE;
  }
  if (request == USBDEVFS_REAPURB || request == USBDEVFS_REAPURBNDELAY) {
    DoneUrb done;
    {
      std::lock_guard<std::mutex> guard(self->m_Lock);
      // Oldest first. The entry leaves the list under the lock, so two reaps cannot get the same
      // URB, and this call now owns its reference.
      if (!self->m_DoneUrbs.empty()) {
        done = std::move(self->m_DoneUrbs.front());
        self->m_DoneUrbs.erase(self->m_DoneUrbs.begin());
      }
    }
    if (!done.urb) {
      umockdev_ioctl_client_complete(client, -1, EAGAIN);
      return TRUE;
    }
    auto* urbData = static_cast<UMockdevIoctlData*>(done.urb);
    // The argument points at the client's URB pointer: it gets the client's address of the URB.
    UMockdevIoctlData* slot = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), nullptr);
    UMockdevIoctlData* urbCopy = nullptr;
    UMockdevIoctlData* buffer = nullptr;
    if (slot) {
      // The client recognises its URB by this address in its own memory, not by the handler's
      // copy.
      const unsigned long address = urbData->client_addr;
      std::memcpy(slot->data, &address, sizeof address);
      // Follows the address just stored in the slot, so it has to come after the memcpy. It
      // fetches the client's URB anew, as the submission's ioctl has long been completed.
      if (done.fill) urbCopy = umockdev_ioctl_data_resolve(slot, 0, sizeof(usbdevfs_urb), nullptr);
    }
    if (urbCopy) {
      // A read that ended after its submission: its outcome goes to the client now.
      auto* urb = reinterpret_cast<usbdevfs_urb*>(urbCopy->data);
      // A report longer than the client's buffer is cut: 12 bytes into a buffer of 8 deliver 8. A
      // negative buffer length counts as 0, and with nothing to copy actual_length becomes 0, as
      // for a discarded read.
      const size_t n = std::min<size_t>(done.data.size(), static_cast<size_t>(std::max(urb->buffer_length, 0)));
      if (n) buffer = umockdev_ioctl_data_resolve(urbCopy, offsetof(usbdevfs_urb, buffer), n, nullptr);
      if (buffer) std::memcpy(buffer->data, done.data.data(), n);
      urb->actual_length = buffer ? static_cast<int>(n) : 0;
      urb->status = done.status;
    }
    umockdev_ioctl_client_complete(client, slot ? 0 : -1, slot ? 0 : EFAULT);
    for (UMockdevIoctlData* d : {buffer, urbCopy, slot})
      if (d) g_object_unref(d);
    g_object_unref(urbData);
    return TRUE;
  }
  if (request == USBDEVFS_DISCARDURB) {
    // Here the argument is the URB's address itself, so it is read directly instead of being
    // resolved.
    unsigned long address = 0;
    if (arg && arg->data_len >= static_cast<int>(sizeof address)) std::memcpy(&address, arg->data, sizeof address);
    bool found = false;
    {
      std::lock_guard<std::mutex> guard(self->m_Lock);
      for (auto it = self->m_WaitingUrbs.begin(); it != self->m_WaitingUrbs.end(); ++it) {
        if (static_cast<UMockdevIoctlData*>(*it)->client_addr != address) continue;
        // A discarded URB is not released yet: as in the kernel, the client still has to reap it,
        // with status -ENOENT and no data. The reference moves with the entry, and the loop must
        // stop after the erase because the iterator is no longer valid.
        self->m_DoneUrbs.push_back(DoneUrb{*it, true, -ENOENT, {}});
        self->m_WaitingUrbs.erase(it);
        found = true;
        break;
      }
    }
    // Control URBs are never parked, so discarding one ends with EINVAL.
    umockdev_ioctl_client_complete(client, found ? 0 : -1, found ? 0 : EINVAL);
    return TRUE;
  }
  if (request == USBDEVFS_GETDRIVER || request == USBDEVFS_CLAIMINTERFACE || request == USBDEVFS_RELEASEINTERFACE ||
      request == USBDEVFS_IOCTL) {
    // Each request passes a different structure, and exactly that much of the client's memory is
    // fetched.
    const size_t size = request == USBDEVFS_GETDRIVER ? sizeof(usbdevfs_getdriver)
                        : request == USBDEVFS_IOCTL   ? sizeof(usbdevfs_ioctl)
                                                      : sizeof(unsigned int);
    UMockdevIoctlData* data = umockdev_ioctl_data_resolve(arg, 0, size, nullptr);
    if (!data) return FALSE;
    unsigned int number = 0;
    std::memcpy(&number, data->data, sizeof number);  // the interface number leads every one of them
    long result = 0;
    int error = 0;
    std::string what;
    {
      std::lock_guard<std::mutex> guard(self->m_Lock);
      if (request == USBDEVFS_GETDRIVER) {
        what = "getdriver";
        // Only interface 1 ever reports a driver, and only while m_DriverBound is set; otherwise
        // ENODATA says that none is bound.
        if (number == 1 && self->m_DriverBound) {
          auto* driver = reinterpret_cast<usbdevfs_getdriver*>(data->data);
          std::snprintf(driver->driver, sizeof driver->driver, "vendor-driver");
        } else {
          result = -1;
          error = ENODATA;
        }
      } else if (request == USBDEVFS_CLAIMINTERFACE) {
        what = "claim";
        // Interface 1 can be claimed only after its driver was disconnected; any other interface
        // is always busy.
        if (number != 1 || self->m_DriverBound) result = -1, error = EBUSY;
      } else if (request == USBDEVFS_RELEASEINTERFACE) {
        what = "release";
      } else {
        // Disconnect and connect arrive wrapped in the generic USBDEVFS_IOCTL, with the real
        // command in ioctl_code.
        const auto* command = reinterpret_cast<usbdevfs_ioctl*>(data->data);
        number = static_cast<unsigned int>(command->ifno);
        if (command->ioctl_code == static_cast<int>(USBDEVFS_DISCONNECT)) {
          what = "disconnect";
          self->m_DriverBound = false;
        } else if (command->ioctl_code == static_cast<int>(USBDEVFS_CONNECT)) {
          what = "connect";
          self->m_DriverBound = true;
        } else {
          what = "ioctl";
          result = -1;
          error = ENOTTY;
        }
      }
      // Refused requests are recorded too, in order of arrival, such as "claim 1" after
      // "disconnect 1".
      self->m_InterfaceRequests.push_back(what + " " + std::to_string(number));
    }
    umockdev_ioctl_client_complete(client, result, error);
    g_object_unref(data);
    return TRUE;
  }
  if (request == USBDEVFS_GET_CAPABILITIES) {
    // ENOTTY is the answer of a kernel that does not know this request.
    umockdev_ioctl_client_complete(client, -1, ENOTTY);
    return TRUE;
  }
  return FALSE;
}

// Ends the oldest waiting read with `report`; the client sees the data at its next reap. Returns
// false when no read is waiting, and the report is then not kept, so the caller has to send it
// again.
bool MockTablet::SendUsbReport(const std::vector<uint8_t>& report) {
  std::lock_guard<std::mutex> guard(m_Lock);
  if (m_WaitingUrbs.empty()) return false;
  m_DoneUrbs.push_back(DoneUrb{m_WaitingUrbs.front(), true, 0, report});
  m_WaitingUrbs.erase(m_WaitingUrbs.begin());
  return true;
}

std::vector<std::string> MockTablet::InterfaceRequests() {
  std::lock_guard<std::mutex> guard(m_Lock);
  return m_InterfaceRequests;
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
  // Compares only the command number, because the full request code also contains the report
  // length: HIDIOCSFEATURE(8) and HIDIOCSFEATURE(0) are different values.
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
  // This result stands when a get finds no stored report with the wanted number.
  long result = -1;
  int error = EIO;
  {
    std::lock_guard<std::mutex> guard(self->m_Lock);
    if (set) {
      self->m_Features.emplace_back(report->data, report->data + size);
      result = size;
      error = 0;
    } else {
      // Searches from the newest, so a get returns the last report set with the same first byte,
      // the report number. After setting {5,1,2} and then {5,7}, a 3-byte get for 5 returns 2
      // bytes, 5 and 7, and leaves the third unchanged.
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
  // Without the uevents the tablet is simply there, found by enumeration but not by a hotplug
  // monitor.
  if (!announce) return;
  // Parents are announced before their children; Unplug goes the other way.
  for (const char* dev : {kUsbDevice, kHidInterface, kVendorInterface, kHid, kHidraw})
    umockdev_testbed_uevent(m_Testbed, dev, "add");
}

void MockTablet::Unplug() {
  for (const char* dev : {kHidraw, kHid, kVendorInterface, kHidInterface, kUsbDevice}) {
    // The event goes out while the device still exists in the testbed; removal follows.
    umockdev_testbed_uevent(m_Testbed, dev, "remove");
    umockdev_testbed_remove_device(m_Testbed, dev);
  }
}

bool MockTablet::SendReport(const uint8_t* report, size_t size) {
  // The test's end of the PTY behind hidraw3. The testbed owns the descriptor, so it is not closed
  // here. A partial write counts as failure.
  const int fd = umockdev_testbed_get_dev_fd(m_Testbed, "/dev/hidraw3");
  return fd >= 0 && ::write(fd, report, size) == static_cast<ssize_t>(size);
}

}  // namespace testing_support
