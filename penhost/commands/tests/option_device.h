#pragma once
// A tablet that keeps its option state (brightness, sleep time, rotation,
// touch, multimedia keys, battery, index) and answers the option requests as
// the firmware does, over HID or vendor USB; with a record of the requests
// and feature reports it got. For ZDevConn's option methods.

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/device/device_services.h"

namespace commands_test {

using Bytes = std::vector<uint8_t>;

struct OptionDevice {
  std::mutex lock;
  int brightness = 1;  // level 1-5
  int sleep = 0;       // level 0-5
  int rotation = 1;    // answer code 1-4
  int touch = 0;
  int multimedia = 0;
  int battery = 100;
  int batterySecond = 100;  // second payload byte over vendor USB
  int index = 7;
  bool stuck = false;  // step requests do nothing
  std::vector<int> requests;
  std::vector<Bytes> features;
  std::map<int, Bytes> strings;  // identification strings by index, answered as they stand
  uint32_t featureError = 0;  // non-zero: feature writes fail with it

  // The first payload byte (and the second) of request `index`.
  bool Answer(int request, uint8_t& first, uint8_t& second) {
    static constexpr int kBrightnessCodes[] = {1, 2, 4, 8, 16};
    static constexpr int kSleepMinutes[] = {0, 15, 30, 60, 90, 120};
    std::lock_guard guard(lock);
    requests.push_back(request);
    second = 0;
    const int step = stuck ? 0 : 1;
    switch (request) {
      case 209: first = uint8_t(battery); second = uint8_t(batterySecond); return true;
      case 213: multimedia = !multimedia; first = uint8_t(multimedia); return true;
      case 214: touch = !touch; first = uint8_t(touch); return true;
      case 229: first = uint8_t(touch); return true;
      case 215: brightness = std::min(brightness + step, 5); first = 1; return true;
      case 216: brightness = std::max(brightness - step, 1); first = 1; return true;
      case 217: first = uint8_t(kBrightnessCodes[brightness - 1]); return true;
      case 218: sleep = std::min(sleep + step, 5); first = 1; return true;
      case 219: sleep = std::max(sleep - step, 0); first = 1; return true;
      case 220: first = uint8_t(kSleepMinutes[sleep]); return true;
      case 221: rotation = stuck ? rotation : rotation % 4 + 1; first = 1; return true;
      case 222: first = uint8_t(rotation); return true;
      case 232: first = uint8_t(index); return true;
      default: first = 1; return true;
    }
  }
  std::vector<int> Requests() {
    std::lock_guard guard(lock);
    return requests;
  }
};

class OptionHid final : public platform::IHidDevice {
 public:
  explicit OptionHid(OptionDevice& dev) : m_Dev(dev) {}
  // Nothing to read: waits out the time-out like a quiet device, so a read loop does not spin.
  platform::IoResult Read(uint8_t*, size_t, uint32_t timeoutMs) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return {platform::IoStatus::kTimeout, 0, platform::kErrSemTimeout};
  }
  void Cancel() override {}
  bool GetIndexedString(uint8_t index, uint8_t* buffer, size_t size, uint32_t*) override {
    {
      std::lock_guard guard(m_Dev.lock);
      auto it = m_Dev.strings.find(index);
      if (it != m_Dev.strings.end()) {
        std::memcpy(buffer, it->second.data(), std::min(size, it->second.size()));
        return true;
      }
    }
    uint8_t first = 0, second = 0;
    if (!m_Dev.Answer(index, first, second) || size < 2) return false;
    buffer[0] = first;
    buffer[1] = second;
    return true;
  }
  bool SetFeature(const uint8_t* report, size_t size, uint32_t* error) override {
    std::lock_guard guard(m_Dev.lock);
    m_Dev.features.emplace_back(report, report + size);
    *error = m_Dev.featureError;
    return m_Dev.featureError == 0;
  }
  bool GetFeature(uint8_t*, size_t, uint32_t*) override { return false; }

 private:
  OptionDevice& m_Dev;
};

class OptionUsb final : public platform::IUsbDevice {
 public:
  explicit OptionUsb(OptionDevice& dev) : m_Dev(dev) {}
  bool GetDeviceDescriptor(std::array<uint8_t, platform::kUsbDeviceDescriptorSize>& out, uint32_t*) override {
    out = {};
    return true;
  }
  bool ControlTransferIn(const platform::UsbSetupPacket& setup, uint8_t* buffer, size_t size, size_t* got,
                         uint32_t*) override {
    uint8_t first = 0, second = 0;
    if (!m_Dev.Answer(setup.value & 0xFF, first, second) || size < 4) return false;
    const uint8_t raw[4] = {4, 3, first, second};
    std::memcpy(buffer, raw, sizeof raw);
    *got = sizeof raw;
    return true;
  }
  bool QueryPipe(uint8_t, uint8_t, platform::UsbPipeInfo& info) override {
    info.pipeId = 0x81;
    info.maximumPacketSize = 64;
    return true;
  }
  platform::IoResult ReadPipe(uint8_t, uint8_t*, size_t, uint32_t) override {
    return {platform::IoStatus::kTimeout, 0, platform::kErrSemTimeout};
  }
  void AbortPipe(uint8_t) override {}

 private:
  OptionDevice& m_Dev;
};

class NullNotifier final : public platform::IDeviceNotifier {
 public:
  uint64_t RegisterDeviceNotify(platform::WindowHandle, platform::DeviceInterfaceClass) override { return 1; }
  void UnregisterDeviceNotify(uint64_t) override {}
  std::optional<platform::DevBroadcastDeviceInterface> TakeNotice(int64_t) override { return std::nullopt; }
};

// Every path opens the one device; `present` false makes opening fail.
class OptionServices final : public platform::IDeviceServices {
 public:
  // The device is listed under `listedPath` when one is set.
  std::vector<platform::HidInterfaceInfo> EnumHidInterfaces() override {
    if (listedPath.empty()) return {};
    return {platform::HidInterfaceInfo{listedPath, 0x256C}};
  }
  std::unique_ptr<platform::IHidDevice> OpenHid(const std::string& path, platform::HidAccess,
                                                uint32_t* error) override {
    if (!present) {
      *error = platform::kErrFileNotFound;
      return nullptr;
    }
    return std::make_unique<OptionHid>(device);
  }
  std::vector<std::string> EnumUsbInterfaces() override { return {}; }
  std::unique_ptr<platform::IUsbDevice> OpenUsb(const std::string&, uint32_t* error) override {
    if (!present) {
      *error = platform::kErrFileNotFound;
      return nullptr;
    }
    return std::make_unique<OptionUsb>(device);
  }
  std::vector<std::string> EnumGattServiceInterfaces(uint16_t) override { return {}; }
  std::unique_ptr<platform::IGattService> OpenGattService(const std::string&, uint32_t* error) override {
    *error = platform::kErrFileNotFound;
    return nullptr;
  }
  platform::IDeviceNotifier& Notifier() override { return notifier; }

  OptionDevice device;
  bool present = true;
  std::string listedPath;
  NullNotifier notifier;
};

}  // namespace commands_test
