#pragma once
// One simulated tablet: its identity (RD string, information block, company
// and legacy strings), the answers to the vendor requests, the transport it
// is served over, and a player that sends queued reports at a fixed rate.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/sim/sim_tablet_host.h"
#include "tools/tablet-sim/report_script.h"

namespace tabletsim {

inline constexpr uint16_t kVendorId = 0x256C;
inline constexpr int kDefaultRate = 266;  // reports per second

// String and request indexes the firmware answers.
inline constexpr uint8_t kStrLegacyInfo = 100;
inline constexpr uint8_t kStrInfo = 200;
inline constexpr uint8_t kStrRdString = 201;
inline constexpr uint8_t kStrCompany = 202;

enum class Transport { kHid, kUsb, kBle };

struct TabletSpec {
  std::string id;
  std::string customerCode = "NORVI";
  std::string rdCode = "DEV02";
  std::string firmwareDate = "230101";
  Transport transport = Transport::kHid;
  uint16_t productId = 0x006D;
  uint32_t maxX = 40000;
  uint32_t maxY = 25000;
  uint16_t maxPressure = 8191;
  uint16_t lpi = 5080;
  uint8_t penButtons = 2;
  uint8_t expressKeys = 8;
  uint8_t softKeys = 0;
  uint8_t tabletFunction = 0;
  uint8_t productType = 0;
  uint8_t penAngle = 60;
  bool featureCollection = true;  // HID: a second top-level collection for feature reports
  bool bleHidChild = true;        // Bluetooth LE: also present as a HID device
  std::string companyName;        // string 202
};

// Parses "transport=usb pid=0x6e fw=230301 maxx=.. maxy=.. maxp=.. lpi=.. keys=..
// buttons=.. feature=0 hidchild=0" into `spec`; false with `error`.
bool ApplySpecOptions(const std::vector<std::string>& words, size_t from, TabletSpec& spec, std::string& error);

// Events go to this sink as one JSON object per call (the tool prints them).
using EventSink = std::function<void(const std::string& json)>;

class SimTablet final : public platform::simdev::ISimTabletHandler {
 public:
  SimTablet(std::filesystem::path simDir, TabletSpec spec, EventSink events);
  ~SimTablet() override;  // stops the player and unplugs

  bool Plug();
  void Unplug();

  void SetRate(int reportsPerSecond);
  // Queues steps for the player; "sent" is reported when the queue runs dry.
  void Enqueue(std::vector<ScriptStep> steps);
  // Plays `steps` in a loop, up to its next pause each time the queue runs dry, so
  // queued commands come between its strokes; empty ends the loop.
  void SetLoop(std::vector<ScriptStep> steps);
  // Waits until everything queued has been sent (or the limit passed).
  bool WaitIdle(int limitMs);
  // Settings changed at run time: "featureerror=<n>", "blesilent=0|1", "battery=<n>".
  bool Set(const std::string& key, int64_t value);

  uint32_t OnRequest(const std::string& interfacePath, platform::simdev::Op op, const uint8_t* payload,
                     size_t size, std::vector<uint8_t>& reply) override;

  // The payload of string `index` as the firmware holds it (UTF-16LE text
  // over USB and HID, 8-bit text over Bluetooth LE for the RD string).
  std::vector<uint8_t> StringPayload(uint8_t index);
  const TabletSpec& Spec() const { return m_Spec; }

 private:
  platform::simdev::SimTabletDesc Describe() const;
  void SendReport(const std::vector<uint8_t>& report);
  void Play();
  void QueueLoopStroke();  // under m_QueueLock
  uint8_t Answer(uint8_t index, uint8_t& second);

  const std::filesystem::path m_SimDir;
  const TabletSpec m_Spec;
  EventSink m_Events;
  std::unique_ptr<platform::simdev::SimTabletHost> m_Host;

  // Device state the option requests change; host thread only.
  bool m_Multimedia = false;
  bool m_Touch = true;
  int m_Brightness = 3;  // level 1-5
  int m_Sleep = 2;       // level 0-5
  int m_Rotation = 1;    // 1-4
  // Set from the command thread, read by the host thread.
  std::atomic<int> m_Battery{80};
  std::atomic<uint32_t> m_FeatureError{0};
  std::atomic<bool> m_BleSilent{false};

  std::mutex m_QueueLock;  // guards the queue, the rate and the stop flag
  std::condition_variable m_QueueCv;
  std::deque<ScriptStep> m_Queue;
  std::vector<ScriptStep> m_Loop;
  size_t m_LoopAt = 0;  // the next loop step to queue
  bool m_Busy = false;
  int m_Rate = kDefaultRate;
  bool m_Stop = false;
  std::thread m_Player;
};

}  // namespace tabletsim
