#pragma once
// ZDevConn: the open connection of one tablet: its HID data and feature
// collections, its vendor USB interface or its Bluetooth LE link, whichever
// the device was found on. Reads one input report at a time for the read
// loop and carries the string requests.
//
// The handles are shared: a request or a read takes its own reference under
// the connection lock and works without it, so closing or re-opening on
// another thread never leaves a request on a released handle.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "penhost/input/input_report.h"
#include "penhost/input/tablet_info.h"
#include "platform/device/usb_device.h"

namespace platform {
class IDeviceServices;
class IHidDevice;
}  // namespace platform

namespace penhost::input {

class ZBltObj;

inline constexpr uint32_t kReadWaitMs = 100;
inline constexpr size_t kStringBufSize = 128;
inline constexpr size_t kBleReportBufSize = 20;
inline constexpr uint16_t kUsbLangId = 0x0409;

// Sends a line to the Wintab trace feed.
using TraceFn = std::function<void(std::string_view)>;

class ZDevConn {
 public:
  ZDevConn(platform::IDeviceServices& devices, const ZDevInfo& info, TraceFn trace);
  ~ZDevConn();
  ZDevConn(const ZDevConn&) = delete;
  ZDevConn& operator=(const ZDevConn&) = delete;

  bool Open();
  bool IsOpen() const;
  // A stopped tablet, or a device that failed a read: treated as closed, and
  // the next read opens it again.
  void SetError(bool error);
  bool HasError() const { return m_bError.load(); }

  // One report into `buffer` (kUsbReportSize bytes). True with length 0
  // when nothing arrived in time.
  bool ReadReport(uint8_t* buffer, size_t* length);
  // A string request over the vendor interface or HID (not Bluetooth LE),
  // into a kStringBufSize buffer: the raw descriptor over the vendor
  // interface, the payload over HID.
  bool GetIndexedString(uint8_t index, uint8_t* buffer);

  const ZDevInfo& DevInfo() const { return m_DevInfo; }

  // Device options and the keypad's names (dev_conn_options.cpp). Each sends
  // string requests over the first transport present; the queries answer
  // their defaults without one.
  void EnableTouchMonitor(bool on);
  void EnableMultimedia(bool on);
  void EnableWindowsWheel(bool on);
  void SendWindowsWheelRequest(bool on);
  void SendWindowsWheelRequest2(bool on);
  int GetBatteryLevel();  // 20, 40, 60, 80 or 100
  int GetIndexValue();    // 0-255, or -1
  void SetBrightness(int level);
  bool GetBrightness(int& level);
  bool BrightnessUp();
  bool BrightnessDown();
  void SetDormantTime(int level);
  int GetDormantTime();
  bool DormantTimeUp();
  bool DormantTimeDown();
  void SetRotateDegree(int degrees);
  bool RotateNext();
  int GetRotateDegree();
  bool PadB_SetGroupName(int group, const std::string& name);
  bool PadB_SetEKeyName(int group, int key, const std::string& name);

 private:
  struct OptionReply;
  // Request `index` over vendor USB, else HID, else (with `ble`) the link.
  bool OptionRequest(uint8_t index, bool ble, OptionReply& out);
  bool StepRequest(uint8_t index, bool ble);
  bool WriteKeypadReport(const uint8_t* report, const char* failText, bool logNoFeature);
  bool Connect_HID();
  bool OpenUsb(const std::string& path);
  bool OpenBle(const std::string& path);
  void CloseUsb();  // under m_Lock
  void CloseAll();  // under m_Lock
  bool ReadBle(uint8_t* buffer, size_t* length);

  platform::IDeviceServices& m_Devices;
  const ZDevInfo m_DevInfo;
  const TraceFn m_Trace;
  std::atomic<bool> m_bError{false};

  mutable std::mutex m_Lock;  // guards the handles below, never held during a read
  std::shared_ptr<platform::IUsbDevice> m_Usb;
  platform::UsbPipeInfo m_Pipe;
  std::shared_ptr<platform::IHidDevice> m_hHID;
  std::shared_ptr<platform::IHidDevice> m_hHID_SetFeature;
  const std::unique_ptr<ZBltObj> m_Link;

  uint8_t m_BleReport[kBleReportBufSize] = {};  // read worker only
};

// GET_DESCRIPTOR of string `index`, language 0x0409, asking for `size` bytes.
platform::UsbSetupPacket StringRequestSetup(uint8_t index, uint16_t size);
// The UTF-16 payload of a raw string descriptor, clamped to what arrived.
std::span<const uint8_t> StringDescriptorPayload(const uint8_t* raw, size_t received);

}  // namespace penhost::input
