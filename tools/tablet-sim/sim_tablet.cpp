/*
 * Plays a tablet on three transports: it describes its interfaces to the simulation host, answers
 * the host's requests and sends queued reports at a steady rate. Enqueue and SetLoop feed the
 * player thread, which runs Play and passes each report to SendReport. OnRequest serves the other
 * direction, and its string requests over USB, HID and Bluetooth all end in StringPayload.
 * m_QueueLock guards the queue, the loop, the rate and the busy and stop flags; one condition
 * variable wakes both the player and the idle waiters.
 */
#include "tools/tablet-sim/sim_tablet.h"

#include <json/value.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "platform/device/device_paths.h"
#include "protocol/tablet_report.h"

namespace tabletsim {
namespace {

using platform::simdev::Op;
using protocol::report::kBleNotifySize;
using protocol::report::kBleReportOffset;
using protocol::report::kReportId;

constexpr uint8_t kHidUsagePageDigitizer = 0x0D;
constexpr uint8_t kHidUsagePen = 0x02;
constexpr uint16_t kHidUsagePageVendor = 0xFF00;
constexpr uint16_t kCharPenDataHandle = 0x0010;
constexpr uint16_t kCharCommandHandle = 0x0013;
constexpr uint8_t kBleCommandMarker = 0xCD;
// A write this long or longer counts as raw data, even if it begins with the command marker.
constexpr size_t kBleRawWriteSize = 64;
constexpr uint8_t kUsbPacketSize = 64;
constexpr uint64_t kBleAddressBase = 0xC0FFEE000000ull;
// With the two header bytes this makes 255, the most that byte can hold.
constexpr size_t kMaxStringPayload = 253;  // bLength is one byte

// Level codes of the option queries.
constexpr uint8_t kBrightnessCodes[5] = {1, 2, 4, 8, 16};
constexpr uint8_t kSleepMinutes[6] = {0, 15, 30, 60, 90, 120};

// Adds a zero high byte to each character, so "A" becomes 41 00; this is right for ASCII alone. No
// terminator is added.
std::vector<uint8_t> Utf16(const std::string& ascii) {
  std::vector<uint8_t> out;
  for (char c : ascii) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(0);
  }
  return out;
}

std::string Hex(const uint8_t* data, size_t size) {
  std::string out;
  // Room for a space, two digits and the closing zero.
  char buf[4];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", data[i]);
    out += buf;
  }
  return out;
}

// Low byte first: 50000 (0x00C350) becomes 50 C3 00.
void Put24(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 3; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

// Options are applied as they are read, so after a failure the spec may hold some of them; the
// caller should discard it.
bool ApplySpecOptions(const std::vector<std::string>& words, size_t from, TabletSpec& spec, std::string& error) {
  for (size_t i = from; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    if (eq == std::string::npos) {
      error = "expected key=value: " + words[i];
      return false;
    }
    const std::string key = words[i].substr(0, eq);
    const std::string text = words[i].substr(eq + 1);
    if (key == "transport") {
      if (text == "hid") spec.transport = Transport::kHid;
      else if (text == "usb") spec.transport = Transport::kUsb;
      else if (text == "ble") spec.transport = Transport::kBle;
      else {
        error = "transport is hid, usb or ble";
        return false;
      }
      continue;
    }
    // Taken as text before the number check below, so a date keeps its leading zeros.
    if (key == "fw") {
      spec.firmwareDate = text;
      continue;
    }
    if (key == "company") {
      spec.companyName = text;
      continue;
    }
    int64_t v = 0;
    if (!ParseNumber(text, v) || v < 0) {
      error = "not a number: " + words[i];
      return false;
    }
    // Wider values are cut to the field: keys=257 gives 1. The coordinates are masked to 24 bits,
    // the width StringPayload sends.
    if (key == "pid") spec.productId = static_cast<uint16_t>(v);
    else if (key == "maxx") spec.maxX = static_cast<uint32_t>(v & 0xFFFFFF);
    else if (key == "maxy") spec.maxY = static_cast<uint32_t>(v & 0xFFFFFF);
    else if (key == "maxp") spec.maxPressure = static_cast<uint16_t>(v);
    else if (key == "lpi") spec.lpi = static_cast<uint16_t>(v);
    else if (key == "buttons") spec.penButtons = static_cast<uint8_t>(v);
    else if (key == "keys") spec.expressKeys = static_cast<uint8_t>(v);
    else if (key == "softkeys") spec.softKeys = static_cast<uint8_t>(v);
    else if (key == "function") spec.tabletFunction = static_cast<uint8_t>(v);
    else if (key == "product") spec.productType = static_cast<uint8_t>(v);
    else if (key == "angle") spec.penAngle = static_cast<uint8_t>(v);
    else if (key == "feature") spec.featureCollection = v != 0;
    else if (key == "hidchild") spec.bleHidChild = v != 0;
    else {
      error = "unknown option: " + key;
      return false;
    }
  }
  return true;
}

namespace {

TabletSpec WithDefaults(TabletSpec spec) {
  if (spec.companyName.empty()) spec.companyName = foundation::kMakerCompanyName;
  return spec;
}

}  // namespace

SimTablet::SimTablet(std::filesystem::path simDir, TabletSpec spec, EventSink events)
    : m_SimDir(std::move(simDir)), m_Spec(WithDefaults(std::move(spec))), m_Events(std::move(events)) {
  // Started in the body, when the members it reads have been initialised.
  m_Player = std::thread([this] { Play(); });
}

// The player must be joined before Unplug, because SendReport uses the host without holding a
// lock. The stop flag is set under the queue lock so that the player cannot miss it between its
// check and its wait.
SimTablet::~SimTablet() {
  {
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Stop = true;
  }
  m_QueueCv.notify_all();
  m_Player.join();
  Unplug();
}

platform::simdev::SimTabletDesc SimTablet::Describe() const {
  platform::simdev::SimTabletDesc d;
  d.id = m_Spec.id;
  d.vendorId = kVendorId;
  d.productId = m_Spec.productId;
  // Derived from the id and shared by all the paths below, which ties the interfaces to one
  // device.
  const uint32_t instance = platform::InstanceIdOf("tablet-sim/" + m_Spec.id);
  if (m_Spec.transport == Transport::kHid) {
    const int count = m_Spec.featureCollection ? 2 : 1;
    for (int c = 1; c <= count; ++c) {
      // Collections are numbered 1 and 2 when there are two; a lone one gets 0, meaning no
      // collection number.
      platform::UsbHidPathFields f{kVendorId, m_Spec.productId, 0, count > 1 ? c : 0, instance};
      platform::simdev::SimHidCollection col;
      col.path = platform::MakeUsbHidPath(f);
      col.collection = f.collection;
      col.usagePage = c == 1 ? kHidUsagePageDigitizer : kHidUsagePageVendor;
      col.usage = c == 1 ? kHidUsagePen : 1;
      col.parentDeviceId = platform::MakeUsbHidParentId(f);
      d.hid.push_back(col);
    }
  } else if (m_Spec.transport == Transport::kUsb) {
    platform::UsbPipeInfo pipe{platform::UsbPipeType::kInterrupt, 0x81, kUsbPacketSize, 1};
    d.usb.push_back({platform::MakeVendorUsbPath(kVendorId, m_Spec.productId, 0, instance), pipe});
  } else {
    // The base leaves its low 24 bits free for the instance: 0x12345678 gives address
    // 0xC0FFEE345678.
    platform::BleDeviceFields f{kVendorId, m_Spec.productId, 1, kBleAddressBase | (instance & 0xFFFFFF), instance};
    platform::simdev::SimGattService g;
    g.path = platform::MakeGattServicePath(f, platform::kGattServiceFFE0);
    g.service = platform::kGattServiceFFE0;
    g.characteristics.push_back({platform::kGattCharPenData, kCharPenDataHandle, true, false, false});
    g.characteristics.push_back({platform::kGattCharCommand, kCharCommandHandle, true, false, true});
    d.gatt.push_back(g);
    // The pen collection comes in addition to the GATT service, not in its place.
    if (m_Spec.bleHidChild) {
      platform::simdev::SimHidCollection col;
      col.path = platform::MakeBleHidPath(f, 0);
      col.usagePage = kHidUsagePageDigitizer;
      col.usage = kHidUsagePen;
      col.bluetoothLe = true;
      col.parentDeviceId = platform::MakeBleHidParentId(f);
      d.hid.push_back(col);
    }
  }
  return d;
}

// Does nothing when already plugged. Otherwise it makes a new host from the current spec, with
// this object as the one that answers its requests.
bool SimTablet::Plug() {
  if (m_Host && m_Host->Plugged()) return true;
  m_Host = std::make_unique<platform::simdev::SimTabletHost>(m_SimDir, Describe(), *this);
  return m_Host->Plug();
}

// May be called again or without a host. The player and the queue go on; SendReport drops reports
// while there is no host.
void SimTablet::Unplug() {
  if (m_Host) m_Host->Unplug();
  m_Host.reset();
}

void SimTablet::SetRate(int reportsPerSecond) {
  std::lock_guard<std::mutex> guard(m_QueueLock);
  // The lower limit keeps Play from dividing by zero. A new rate counts from the next step taken
  // off the queue.
  m_Rate = std::clamp(reportsPerSecond, 1, 100000);
}

void SimTablet::Enqueue(std::vector<ScriptStep> steps) {
  {
    std::lock_guard<std::mutex> guard(m_QueueLock);
    for (ScriptStep& s : steps) m_Queue.push_back(std::move(s));
  }
  // Player and idle waiters share this condition variable, so waking just one thread could wake
  // the wrong one.
  m_QueueCv.notify_all();
}

// Replaces the old loop and starts at its first step. Steps already queued are still sent.
void SimTablet::SetLoop(std::vector<ScriptStep> steps) {
  {
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Loop = std::move(steps);
    m_LoopAt = 0;
  }
  m_QueueCv.notify_all();
}

// The loop goes out one stroke at a time, up to and including its next pause,
// so commands queued meanwhile are sent between two strokes, not after a
// whole round.
void SimTablet::QueueLoopStroke() {
  // The caller must hold m_QueueLock.
  if (m_Loop.empty()) return;
  if (m_LoopAt >= m_Loop.size()) m_LoopAt = 0;
  // The test looks at the step just queued, so the pause itself is included. A demo stroke is 211
  // reports and one pause: each call moves 212 steps, and after four calls the position is 848 and
  // wraps to 0. A loop without a pause is queued whole.
  do {
    m_Queue.push_back(m_Loop[m_LoopAt]);
  } while (!m_Loop[m_LoopAt++].report.empty() && m_LoopAt < m_Loop.size());
}

// True when idle or stopping, false when the limit runs out. m_Busy is needed because the queue is
// already empty while the last report is being sent or its period still runs.
bool SimTablet::WaitIdle(int limitMs) {
  std::unique_lock<std::mutex> lock(m_QueueLock);
  return m_QueueCv.wait_for(lock, std::chrono::milliseconds(limitMs),
                            [this] { return m_Stop || (m_Queue.empty() && !m_Busy); });
}

// False for an unknown key. The battery value is cut to one byte, so 300 becomes 44.
bool SimTablet::Set(const std::string& key, int64_t value) {
  if (key == "featureerror") m_FeatureError = static_cast<uint32_t>(value);
  else if (key == "blesilent") m_BleSilent = value != 0;
  else if (key == "battery") m_Battery = static_cast<int>(value & 0xFF);
  else return false;
  return true;
}

void SimTablet::SendReport(const std::vector<uint8_t>& report) {
  platform::simdev::SimTabletHost* host = m_Host.get();
  if (!host || !host->Plugged()) return;
  if (m_Spec.transport != Transport::kBle) {
    host->SendInputReport(report.data(), report.size());
    return;
  }
  // The notification carries the report from kBleReportOffset on; the reader
  // puts the report id back in front.
  std::vector<uint8_t> n(kBleNotifySize, 0);
  n[kBleReportOffset] = kReportId;
  // Starts at 1 because the report's first byte is replaced by the fixed id above. The bound
  // leaves the last byte of the notification zero, and longer reports are cut.
  for (size_t k = 1; k < report.size() && kBleReportOffset + k < kBleNotifySize - 1; ++k)
    n[kBleReportOffset + k] = report[k];
  host->SendGattNotify(kCharPenDataHandle, n.data(), n.size());
}

// Sends against a running deadline, `next`, rather than sleeping one period after each send, so
// small delays do not add up. The lock is held except while waiting, sending and emitting the
// event.
void SimTablet::Play() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> lock(m_QueueLock);
  Clock::time_point next = Clock::now();
  int sent = 0;
  for (;;) {
    m_QueueCv.wait(lock, [this] { return m_Stop || !m_Queue.empty() || !m_Loop.empty(); });
    // The loop is used only when nothing else is queued, so commands go ahead of its next stroke.
    if (m_Queue.empty()) QueueLoopStroke();
    // Must come before front(): a stop can end the wait with the queue still empty.
    if (m_Stop) return;
    if (!m_Busy) next = Clock::now();  // a new burst starts at once
    m_Busy = true;
    ScriptStep step = std::move(m_Queue.front());
    m_Queue.pop_front();
    // In nanoseconds: 200 reports per second give 5,000,000, or 5 ms.
    const auto period = std::chrono::nanoseconds(1000000000ll / m_Rate);
    if (step.report.empty()) {
      // A pause only moves the deadline; the wait happens before the next report or at the end of
      // the burst. At 5 ms per report, "wait 400" puts the next report 405 ms after the last one
      // was due.
      next += std::chrono::milliseconds(step.waitMs);
    } else {
      if (m_QueueCv.wait_until(lock, next, [this] { return m_Stop; })) return;
      // Released so that Enqueue, SetRate and SetLoop need not wait for the host.
      lock.unlock();
      SendReport(step.report);
      lock.lock();
      ++sent;
      next += period;
    }
    if (m_Queue.empty()) {
      // Lets the last period or pause run out before the burst counts as done. Steps queued
      // meanwhile do not cut it short; they join the burst and its count.
      if (m_QueueCv.wait_until(lock, next, [this] { return m_Stop; })) return;
      if (!m_Queue.empty()) continue;
      m_Busy = false;
      Json::Value ev(Json::objectValue);
      ev["event"] = "sent";
      ev["id"] = m_Spec.id;
      ev["count"] = sent;
      sent = 0;
      lock.unlock();
      m_Events(foundation::json::ToCompact(ev));
      lock.lock();
      // Comes after the event, so an idle waiter woken here finds "sent" already out. With a loop
      // set, the event follows each stroke that no other steps joined.
      m_QueueCv.notify_all();
    }
  }
}

// Gives the bare payload; OnRequest adds whatever header the transport needs and cuts the length.
// It is not a pure read, since the default case can change settings through Answer.
std::vector<uint8_t> SimTablet::StringPayload(uint8_t index) {
  std::vector<uint8_t> out;
  switch (index) {
    case kStrRdString: {
      const std::string rd = m_Spec.customerCode + "_" + m_Spec.rdCode + "_" + m_Spec.firmwareDate;
      // Plain bytes over Bluetooth, UTF-16 otherwise: "NORVI_DEV02_230101" takes 18 bytes or 36.
      if (m_Spec.transport == Transport::kBle) return std::vector<uint8_t>(rd.begin(), rd.end());
      return Utf16(rd);
    }
    case kStrInfo:
      // Sixteen bytes in a fixed order: two 24-bit limits, two 16-bit values and six single bytes.
      Put24(out, m_Spec.maxX);
      Put24(out, m_Spec.maxY);
      Put16(out, m_Spec.maxPressure);
      Put16(out, m_Spec.lpi);
      out.insert(out.end(), {m_Spec.penButtons, m_Spec.expressKeys, m_Spec.softKeys, m_Spec.tabletFunction,
                             m_Spec.productType, m_Spec.penAngle});
      return out;
    case kStrCompany:
      return Utf16(m_Spec.companyName);
    case kStrLegacyInfo:
      // This layout has 16 bits per coordinate, so 70000 is sent as 4464.
      Put16(out, static_cast<uint16_t>(m_Spec.maxX));
      Put16(out, static_cast<uint16_t>(m_Spec.maxY));
      out.insert(out.end(), {m_Spec.penButtons, 0});
      Put16(out, m_Spec.maxPressure);
      Put16(out, m_Spec.lpi);
      return out;
    default: {
      uint8_t second = 0;
      const uint8_t value = Answer(index, second);
      return {value, second};
    }
  }
}

// Some indexes read a setting and others change it, so asking is an action: each request for 214
// flips the touch state, while 229 just reads it. `second` is written for 209 alone; the caller
// presets it to 0. Unknown indexes answer 0 and do not fail.
uint8_t SimTablet::Answer(uint8_t index, uint8_t& second) {
  switch (index) {
    case 209: second = 100; return static_cast<uint8_t>(m_Battery.load());  // percentage scale
    case 213: m_Multimedia = !m_Multimedia; return m_Multimedia;
    case 214: m_Touch = !m_Touch; return m_Touch;
    case 229: return m_Touch;
    // The limits 1 to 5 keep the table lookup for 217 in bounds; level 3 reads as code 4.
    case 215: m_Brightness = std::min(m_Brightness + 1, 5); return 1;
    case 216: m_Brightness = std::max(m_Brightness - 1, 1); return 1;
    case 217: return kBrightnessCodes[m_Brightness - 1];
    // Sleep is an index from 0 to 5 into kSleepMinutes, not a number of minutes.
    case 218: m_Sleep = std::min(m_Sleep + 1, 5); return 1;
    case 219: m_Sleep = std::max(m_Sleep - 1, 0); return 1;
    case 220: return kSleepMinutes[m_Sleep];
    // Steps 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 is 1.
    case 221: m_Rotation = m_Rotation % 4 + 1; return 1;
    case 222: return static_cast<uint8_t>(m_Rotation);
    case 232: return 7;
    case 127: case 128: case 205: case 211: case 212: case 230: case 231: return 1;
    default: return 0;
  }
}

// Called by the host for each request; the result is the error code, and `reply` holds the data
// for reads. The size check in each branch guards the payload bytes it reads, and a request that
// is too short ends as "bad-request".
uint32_t SimTablet::OnRequest(const std::string& interfacePath, Op op, const uint8_t* payload, size_t size,
                              std::vector<uint8_t>& reply) {
  Json::Value ev(Json::objectValue);
  ev["id"] = m_Spec.id;
  uint32_t error = platform::kErrSuccess;
  const bool bleHid = m_Spec.transport == Transport::kBle;
  if (op == Op::kGetIndexedString && size >= 3) {
    ev["event"] = "request";
    ev["index"] = payload[0];
    if (bleHid) {
      error = platform::kErrGenFailure;  // no vendor strings through the Bluetooth HID collections
    } else {
      reply = StringPayload(payload[0]);
      // The payload holds the index and then a 16-bit length, the most the caller will take.
      reply.resize(std::min<size_t>(reply.size(), platform::simdev::GetU16(payload + 1)));
    }
  } else if (op == Op::kControlIn && size >= 8) {
    const platform::UsbSetupPacket s = platform::DecodeSetupPacket(payload);
    // For a descriptor request the high byte is the type and the low byte the index: 0x03C8 asks
    // for string 200.
    const uint8_t type = static_cast<uint8_t>(s.value >> 8);
    if (s.request == platform::kUsbRequestGetDescriptor && type == platform::kUsbDescriptorTypeDevice) {
      ev["event"] = "descriptor";
      // These 8 bytes, two 16-bit ids and the last six make the 18 that the first byte announces.
      reply = {18, 1, 0x00, 0x02, 0, 0, 0, kUsbPacketSize};
      Put16(reply, kVendorId);
      Put16(reply, m_Spec.productId);
      reply.insert(reply.end(), {0x00, 0x01, 1, 2, 3, 1});
    } else if (s.request == platform::kUsbRequestGetDescriptor && type == platform::kUsbDescriptorTypeString) {
      ev["event"] = "request";
      ev["index"] = s.value & 0xFF;
      std::vector<uint8_t> text = StringPayload(static_cast<uint8_t>(s.value & 0xFF));
      text.resize(std::min(text.size(), kMaxStringPayload));
      reply = {static_cast<uint8_t>(text.size() + 2), platform::kUsbDescriptorTypeString};
      reply.insert(reply.end(), text.begin(), text.end());
    } else {
      ev["event"] = "stall";
      error = platform::kErrGenFailure;
    }
    // USB lets a host ask for fewer bytes than the descriptor has, so the reply is cut while its
    // length byte still gives the full size.
    reply.resize(std::min<size_t>(reply.size(), s.length));
  } else if (op == Op::kSetFeature && size > 0) {
    ev["event"] = "feature";
    ev["hex"] = Hex(payload, size);
    // The value set with "featureerror"; zero lets the write succeed.
    error = m_FeatureError;
  } else if (op == Op::kGetFeature && size >= 3) {
    reply.assign(std::min<size_t>(platform::simdev::GetU16(payload + 1), 64), 0);
    if (!reply.empty()) reply[0] = payload[0];
    // Returns early, so a feature read sends no event.
    return error;
  } else if (op == Op::kGattWrite && size >= 3) {
    const uint8_t* value = payload + 3;
    const size_t length = size - 3;
    // A string request is the marker, the index and fewer than 64 bytes in all; other writes are
    // logged as raw data.
    if (length >= 2 && value[0] == kBleCommandMarker && length < kBleRawWriteSize) {
      ev["event"] = "request";
      ev["index"] = value[1];
      // When silent, the write still succeeds and the event still goes out; only the answering
      // notification is missing.
      if (!m_BleSilent) {
        std::vector<uint8_t> note{kBleCommandMarker, value[1]};
        const std::vector<uint8_t> text = StringPayload(value[1]);
        note.insert(note.end(), text.begin(), text.end());
        m_Host->SendGattNotify(kCharCommandHandle, note.data(), note.size());
      }
    } else {
      ev["event"] = "feature";
      ev["hex"] = Hex(value, length);
    }
  } else {
    ev["event"] = "bad-request";
    error = platform::kErrInvalidParameter;
  }
  ev["path"] = interfacePath;
  if (error) ev["error"] = error;
  m_Events(foundation::json::ToCompact(ev));
  return error;
}

}  // namespace tabletsim
