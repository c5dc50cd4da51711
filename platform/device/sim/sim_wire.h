#pragma once
// The wire between simulated tablets (served by tools/tablet-sim through
// SimTabletHost) and the simulated device backend of a process.
//
// Folder: <simDir>/tablets/. A plugged tablet <id> has
//   <id>.sock  a SOCK_SEQPACKET listener, and
//   <id>.json  its description (SimTabletDesc), written once the socket listens
//              and removed before it closes; a description whose socket does
//              not answer is stale and ignored.
// Every interface of the tablet (HID collection, vendor USB interface, GATT
// service) is reached through that one socket: a client connects, sends a
// hello naming the interface path and the channel, and then
//   requests channel: one request frame, one reply frame, in turn;
//   stream channel:   the tablet pushes frames (input reports, notifications).
// Unplugging closes every connection: pending reads and requests fail.
//
// Frames (one datagram each, at most kMaxSimFrame bytes):
//   hello     [kHello][channel][interface path]            reply [u32 error]
//   request   [op][payload]                                reply [u32 error][payload]
//     kGetIndexedString  [index][u16 size]     payload: the string's payload (HID view)
//     kSetFeature        [report...]           payload: none
//     kGetFeature        [report id][u16 size] payload: the report
//     kControlIn         [8 setup bytes]       payload: the data stage (clamped to wLength)
//     kGattWrite         [u16 handle][without response][value...]
//   stream    [kInputReport][report...] | [kGattNotify][u16 handle][value...]
// Integers are little-endian.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/gatt_device.h"
#include "platform/device/usb_device.h"

namespace platform::simdev {

inline constexpr const char* kTabletsFolder = "tablets";
inline constexpr size_t kMaxSimFrame = 4096;

enum class Channel : uint8_t { kRequests = 0, kStream = 1 };

enum class Op : uint8_t {
  kHello = 1,
  kGetIndexedString = 2,
  kSetFeature = 3,
  kGetFeature = 4,
  kControlIn = 5,
  kGattWrite = 6,
};

enum class StreamKind : uint8_t { kInputReport = 1, kGattNotify = 2 };

struct SimHidCollection {
  std::string path;
  int interfaceNumber = 0;
  int collection = 0;
  uint16_t usagePage = 0;
  uint16_t usage = 0;
  bool bluetoothLe = false;
  std::string parentDeviceId;
};

struct SimUsbInterface {
  std::string path;
  UsbPipeInfo pipe;
};

struct SimGattService {
  std::string path;
  uint16_t service = 0;
  std::vector<GattCharacteristic> characteristics;
};

// What a plugged tablet presents.
struct SimTabletDesc {
  std::string id;
  // Different for every plug of the tablet, so an unplug and a replug are
  // told apart however quickly they follow each other ("plug", 0 when absent).
  uint64_t plugId = 0;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::vector<SimHidCollection> hid;
  std::vector<SimUsbInterface> usb;
  std::vector<SimGattService> gatt;
};

std::string DescToJson(const SimTabletDesc& desc);
// False for text that is not a description (every member is type-checked).
bool DescFromJson(const std::string& text, SimTabletDesc& out);

std::filesystem::path TabletsDir(const std::filesystem::path& simDir);
std::filesystem::path SocketPathOf(const std::filesystem::path& simDir, const std::string& id);
std::filesystem::path DescPathOf(const std::filesystem::path& simDir, const std::string& id);

// Little-endian helpers for frame building and reading.
void PutU16(std::vector<uint8_t>& out, uint16_t v);
void PutU32(std::vector<uint8_t>& out, uint32_t v);
uint16_t GetU16(const uint8_t* p);
uint32_t GetU32(const uint8_t* p);

}  // namespace platform::simdev
