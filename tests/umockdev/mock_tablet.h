#pragma once
// A mocked tablet in a umockdev testbed: the USB device of the maker with its
// HID interface (a pen and a vendor collection, hidraw node /dev/hidraw3) and
// its vendor interface, as udev and sysfs show them. The USB device node
// holds the device's descriptors, as usbfs gives them on a read. The process must run
// under umockdev's preload (umockdev-wrapper or umockdev-run); the testbed
// lives as long as this object.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;

namespace testing_support {

class MockTablet {
 public:
  MockTablet();
  ~MockTablet();
  MockTablet(const MockTablet&) = delete;
  MockTablet& operator=(const MockTablet&) = delete;

  // Adds the tablet's devices; with `announce`, udev's "add" notices go out.
  void Plug(bool announce);
  // Removes them, with udev's "remove" notices.
  void Unplug();
  // Bytes the hidraw node gives its reader next, as one report.
  bool SendReport(const uint8_t* report, size_t size);
  // The hidraw node answers feature-report ioctls from now on: a report set
  // is kept, a report asked for is the last one set with that id.
  bool EmulateFeatureReports();
  std::vector<std::vector<uint8_t>> FeatureReportsSet();
  // The USB device node answers usbfs: the connection info; control
  // transfers asking for strings, which give the model's identity (200:
  // limits, 201: "NORVI_DEV02_230101"; any other control request stalls);
  // interrupt and bulk reads, answered by SendUsbReport; discarding a read;
  // and claiming the vendor interface 1, which a kernel driver holds until
  // it is disconnected.
  bool EmulateUsbStrings();
  // Completes the oldest waiting interrupt or bulk read with `report`; false
  // when no read waits.
  bool SendUsbReport(const std::vector<uint8_t>& report);
  // What was asked of the vendor interface, in order: "getdriver 1",
  // "disconnect 1", "claim 1", "release 1", "connect 1".
  std::vector<std::string> InterfaceRequests();

  UMockdevTestbed* Testbed() { return m_Testbed; }
  // The testbed's root folder (its sys/ and dev/ trees), for child processes.
  std::string RootDir() const;

 private:
  static int OnIoctl(void* handler, void* client, void* self);
  static int OnUsbIoctl(void* handler, void* client, void* self);

  UMockdevTestbed* m_Testbed;
  void* m_IoctlHandler = nullptr;
  std::mutex m_Lock;  // guards m_Features; the ioctls come on umockdev's thread
  std::vector<std::vector<uint8_t>> m_Features;
  void* m_UsbHandler = nullptr;
  // Guarded by m_Lock:
  struct DoneUrb {
    void* urb = nullptr;         // UMockdevIoctlData of the URB, one reference
    bool fill = false;           // status and data still to be written to the client
    int status = 0;
    std::vector<uint8_t> data;
  };
  std::vector<DoneUrb> m_DoneUrbs;    // waiting to be reaped
  std::vector<void*> m_WaitingUrbs;   // reads waiting for a report
  std::vector<std::string> m_InterfaceRequests;
  bool m_DriverBound = true;
};

}  // namespace testing_support
