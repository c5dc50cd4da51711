/*
 * Serves the driver's device interfaces from plain in-memory records, so that a test decides what
 * a device answers and reads back what was asked. FakeServices owns the records by path; opening a
 * listed path counts the open and returns a FakeHid or FakeUsb that holds only references to the
 * shared mutex and the record. Driver threads and the test meet on that mutex, so a test takes it
 * before touching a record that a worker may be using. Handles must be gone before their record or
 * the FakeServices object is.
 */
#pragma once
// An in-process device world for the devices tests: HID, vendor USB and GATT
// devices described as data (strings by index, reports to deliver, failures
// to inject), with a record of what the driver sent them.

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/text_convert.h"
#include "platform/device/device_services.h"

namespace devices_test {

using Bytes = std::vector<uint8_t>;

// "AB" becomes 41 00 42 00. No descriptor header is added here; FakeUsb puts its two bytes in
// front when it answers.
inline Bytes Utf16(const std::string& text) {
  const std::string le = foundation::WideToUtf16Le(foundation::Utf8ToWide(text));
  return Bytes(le.begin(), le.end());
}

// A 16-byte information block.
inline Bytes InfoBlock(uint32_t maxX, uint32_t maxY, uint16_t maxP) {
  // Fields are little-endian: maxX in bytes 0-2, maxY in 3-5, maxP in 6-7. A maxX of 0x012345 is
  // stored as 45 23 01, and bits above the 24th are dropped. The fixed 0x88 0x13 reads as 0x1388 =
  // 5000, which the identity test expects as LPI, followed by 2 pen buttons and 8 express keys.
  return {uint8_t(maxX), uint8_t(maxX >> 8), uint8_t(maxX >> 16), uint8_t(maxY), uint8_t(maxY >> 8),
          uint8_t(maxY >> 16), uint8_t(maxP), uint8_t(maxP >> 8), 0x88, 0x13, 2, 8, 0, 0, 0, 0};
}

// Has no lock of its own: FakeServices::lock guards it.
struct FakeDevice {
  std::map<int, Bytes> strings;  // payloads by index (HID), raw descriptors built for USB
  // Only FakeHid::GetIndexedString counts this down; USB string requests do not look at it.
  int stringFailuresLeft = 0;    // the first string requests fail (a device still starting)
  std::deque<Bytes> reports;
  // Checked before the queue, so reports queued meanwhile stay there until it is cleared.
  bool readError = false;        // reads fail as from an unplugged device
  int opens = 0;
  int reads = 0;
  // Filled before the lookup, so requests that fail are recorded too.
  std::vector<int> requests;     // string indexes asked for
};

class FakeHid final : public platform::IHidDevice {
 public:
  FakeHid(std::mutex& lock, FakeDevice& dev) : m_Lock(lock), m_Dev(dev) {}
  // Never blocks for a report: the timeout argument is ignored and an empty queue gives kTimeout
  // at once. A worker that loops on it therefore keeps raising the read count, which tests use as
  // a sign of life.
  platform::IoResult Read(uint8_t* buffer, size_t size, uint32_t) override {
    std::lock_guard guard(m_Lock);
    ++m_Dev.reads;
    if (m_Dev.readError) return {platform::IoStatus::kError, 0, platform::kErrDeviceNotConnected};
    if (m_Dev.reports.empty()) return {platform::IoStatus::kTimeout, 0, platform::kErrSemTimeout};
    Bytes r = m_Dev.reports.front();
    m_Dev.reports.pop_front();
    // A report longer than the buffer is cut, and its rest is lost because the report has already
    // left the queue.
    const size_t n = std::min(size, r.size());
    std::memcpy(buffer, r.data(), n);
    return {platform::IoStatus::kOk, n, platform::kErrSuccess};
  }
  void Cancel() override {}
  bool GetIndexedString(uint8_t index, uint8_t* buffer, size_t size, uint32_t* error) override {
    std::lock_guard guard(m_Lock);
    m_Dev.requests.push_back(index);
    if (m_Dev.stringFailuresLeft > 0) {
      // With a count of 1 the first request fails and the second is answered.
      --m_Dev.stringFailuresLeft;
      *error = platform::kErrGenFailure;
      return false;
    }
    auto it = m_Dev.strings.find(index);
    if (it == m_Dev.strings.end()) return false;
    // No length is returned, so bytes of the buffer past a shorter payload keep what the caller
    // put there.
    std::memcpy(buffer, it->second.data(), std::min(size, it->second.size()));
    return true;
  }
  bool SetFeature(const uint8_t*, size_t, uint32_t*) override { return true; }
  bool GetFeature(uint8_t*, size_t, uint32_t*) override { return true; }

 private:
  std::mutex& m_Lock;
  FakeDevice& m_Dev;
};

class FakeUsb final : public platform::IUsbDevice {
 public:
  FakeUsb(std::mutex& lock, FakeDevice& dev) : m_Lock(lock), m_Dev(dev) {}
  bool GetDeviceDescriptor(std::array<uint8_t, platform::kUsbDeviceDescriptorSize>& out, uint32_t*) override {
    out = {};
    // Bytes 8 and 9 of a device descriptor are the vendor id, low byte first: 6C 25 is 0x256C, the
    // id EnumHidInterfaces reports as well.
    out[8] = 0x6C;
    out[9] = 0x25;
    return true;
  }
  bool ControlTransferIn(const platform::UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* got,
                         uint32_t*) override {
    std::lock_guard guard(m_Lock);
    // For a string descriptor request the low byte of the setup value is the string index; the
    // type in the high byte is not checked.
    const int index = setup.value & 0xFF;
    m_Dev.requests.push_back(index);
    lastSetupLength = setup.length;
    auto it = m_Dev.strings.find(index);
    if (it == m_Dev.strings.end()) return false;
    // A string descriptor starts with its total length and type 3. The 18 characters of
    // "NORVI_DEV02_230815" are 36 bytes, so the length byte is 38. It is a single byte, so
    // payloads here must stay within 253 bytes.
    Bytes raw{uint8_t(it->second.size() + 2), 3};
    raw.insert(raw.end(), it->second.begin(), it->second.end());
    *got = std::min(size, raw.size());
    std::memcpy(buffer, raw.data(), *got);
    return true;
  }
  bool QueryPipe(uint8_t, uint8_t, platform::UsbPipeInfo& info) override {
    info.pipeId = 0x81;
    info.maximumPacketSize = 64;
    return true;
  }
  platform::IoResult ReadPipe(uint8_t, uint8_t* buffer, size_t size, uint32_t t) override {
    // A temporary FakeHid over the same record gives USB the same queue, error switch and read
    // count. Read takes the lock itself, so it must not be held here: std::mutex is not recursive.
    FakeHid hid(m_Lock, m_Dev);
    return hid.Read(buffer, size, t);
  }
  void AbortPipe(uint8_t) override {}
  uint16_t lastSetupLength = 0;

 private:
  std::mutex& m_Lock;
  FakeDevice& m_Dev;
};

class FakeNotifier final : public platform::IDeviceNotifier {
 public:
  uint64_t RegisterDeviceNotify(platform::WindowHandle, platform::DeviceInterfaceClass) override { return 1; }
  void UnregisterDeviceNotify(uint64_t) override {}
  // A notice is handed out once; a second call with the same lParam finds nothing.
  std::optional<platform::DevBroadcastDeviceInterface> TakeNotice(int64_t lParam) override {
    std::lock_guard guard(lock);
    auto it = notices.find(lParam);
    if (it == notices.end()) return std::nullopt;
    auto n = it->second;
    notices.erase(it);
    return n;
  }
  // Separate from FakeServices::lock; guards only the notices.
  std::mutex lock;
  std::map<int64_t, platform::DevBroadcastDeviceInterface> notices;
};

class FakeServices final : public platform::IDeviceServices {
 public:
  // Devices by path; `usb` ones are listed as vendor interfaces.
  FakeDevice& AddHid(const std::string& path) {
    std::lock_guard guard(lock);
    hidPaths.push_back(path);
    // Creates the record on first use. A path added again after Remove gets its old record back,
    // with its counters and request history.
    return devices[path];
  }
  FakeDevice& AddUsb(const std::string& path) {
    std::lock_guard guard(lock);
    usbPaths.push_back(path);
    return devices[path];
  }
  // Only takes the path off the lists, as if unplugged. The record stays, because handles that are
  // still open refer to it.
  void Remove(const std::string& path) {
    std::lock_guard guard(lock);
    std::erase(hidPaths, path);
    std::erase(usbPaths, path);
  }
  FakeDevice& Dev(const std::string& path) {
    std::lock_guard guard(lock);
    // An unknown path gets a new, empty record that is not listed and so cannot be opened.
    return devices[path];
  }

  std::vector<platform::HidInterfaceInfo> EnumHidInterfaces() override {
    std::lock_guard guard(lock);
    std::vector<platform::HidInterfaceInfo> out;
    for (const auto& p : hidPaths) out.push_back({p, 0x256C});
    return out;
  }
  std::unique_ptr<platform::IHidDevice> OpenHid(const std::string& path, platform::HidAccess,
                                                uint32_t* error) override {
    std::lock_guard guard(lock);
    // A refused open is not counted in `opens`.
    if (std::find(hidPaths.begin(), hidPaths.end(), path) == hidPaths.end()) {
      *error = platform::kErrFileNotFound;
      return nullptr;
    }
    ++devices[path].opens;
    return std::make_unique<FakeHid>(lock, devices[path]);
  }
  std::vector<std::string> EnumUsbInterfaces() override {
    std::lock_guard guard(lock);
    return usbPaths;
  }
  std::unique_ptr<platform::IUsbDevice> OpenUsb(const std::string& path, uint32_t* error) override {
    std::lock_guard guard(lock);
    if (std::find(usbPaths.begin(), usbPaths.end(), path) == usbPaths.end()) {
      *error = platform::kErrFileNotFound;
      return nullptr;
    }
    ++devices[path].opens;
    return std::make_unique<FakeUsb>(lock, devices[path]);
  }
  std::vector<std::string> EnumGattServiceInterfaces(uint16_t) override { return {}; }
  std::unique_ptr<platform::IGattService> OpenGattService(const std::string&, uint32_t* error) override {
    *error = platform::kErrFileNotFound;
    return nullptr;
  }
  platform::IDeviceNotifier& Notifier() override { return notifier; }

  // Guards the records and both path lists. The references that AddHid, AddUsb and Dev return
  // outlive their guard, so later access needs this lock again while workers run.
  std::mutex lock;
  std::map<std::string, FakeDevice> devices;
  std::vector<std::string> hidPaths, usbPaths;
  FakeNotifier notifier;
};

}  // namespace devices_test
