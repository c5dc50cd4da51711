#pragma once
// A mocked tablet in a umockdev testbed: the USB device of the maker with its
// HID interface (a pen and a vendor collection, hidraw node /dev/hidraw3) and
// its vendor interface, as udev and sysfs show them. The process must run
// under umockdev's preload (umockdev-wrapper or umockdev-run); the testbed
// lives as long as this object.

#include <cstddef>
#include <cstdint>
#include <string>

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

  UMockdevTestbed* Testbed() { return m_Testbed; }
  // The testbed's root folder (its sys/ and dev/ trees), for child processes.
  std::string RootDir() const;

 private:
  UMockdevTestbed* m_Testbed;
};

}  // namespace testing_support
