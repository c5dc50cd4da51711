// ZDevConn's device options (touch screen, multimedia keys, wheel mode,
// brightness, sleep time, rotation, battery, index) and the larger keypad's
// name reports.

#include "penhost/input/dev_conn.h"

#include <algorithm>
#include <array>
#include <span>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/cmd_msg.h"
#include "foundation/log_file.h"
#include "foundation/text_convert.h"
#include "penhost/input/ble_link.h"
#include "penhost/input/dev_options.h"
#include "penhost/input/user.h"
#include "platform/core/clock.h"
#include "platform/device/device_services.h"

namespace penhost::input {

// One answer with the transport it was asked over. `kind` is set before the transfer, so a value
// other than kNone says a transport was present, not that the request succeeded; `bytes` starts
// zeroed.
struct ZDevConn::OptionReply {
  enum Kind { kNone, kUsb, kHid, kBle } kind = kNone;
  uint8_t bytes[kStringBufSize] = {};
  size_t length = 0;  // Bluetooth LE only: the reply's size

  // The first byte of the payload.
  uint8_t Answer() const {
    // The payload starts at a different place on each transport: the vendor interface returns a
    // raw descriptor, the link puts two bytes in front, and HID returns the payload alone.
    switch (kind) {
      case kUsb:
        return bytes[kUsbAnswerByte];
      case kBle:
        return bytes[kBleReplyPayload];
      default:
        return bytes[0];
    }
  }
};

namespace {

int LevelFrom(std::span<const std::pair<int, int>> table, int answer, int fallback) {
  for (const auto& [code, value] : table) {
    if (code == answer) return value;
  }
  return fallback;
}

void Logf(const char* format, long a, long b, long c) {
  char line[160];
  std::snprintf(line, sizeof line, format, a, b, c);
  foundation::LogFile().WriteLog(line);
}

}  // namespace

// Rounds a percentage up to the next level: 0 gives 20, 41 gives 60, 100 gives 100. Above 100 it
// answers kBatteryLowest.
int BatteryPercentLevel(int value) {
  for (int level : {20, 40, 60, 80, 100}) {
    if (value <= level) return level;
  }
  return kBatteryLowest;
}

// Groups raw steps rather than scaling them: 3 gives 40, 15 gives 60, 17 gives 80, and a value
// outside the groups gives kBatteryLowest.
int BatteryStepLevel(int value) {
  if (value == 1) return 20;
  if (value == 2 || value == 3) return 40;
  if (value >= 5 && value <= 15) return 60;
  if (value >= 17 && value <= 127) return 80;
  if (value == 128) return 100;
  return kBatteryLowest;
}

int BrightnessFromAnswer(int answer) { return LevelFrom(kBrightnessCodes, answer, kBrightnessMin); }
int DormantFromAnswer(int answer) { return LevelFrom(kDormantMinutes, answer, kDormantMin); }
int RotationFromAnswer(int answer) { return LevelFrom(kRotationCodes, answer, 0); }

// Byte 4 is the group counted from one and byte 5 the text size in bytes, not characters: group 0
// named "Ab" gives 1 and 4, then 41 00 62 00 from byte 6. The copy relies on the character limit:
// 6 plus twice kGroupNameMaxChars must fit kKeypadReportSize.
std::array<uint8_t, kKeypadReportSize> BuildGroupNameReport(int group, const std::string& name) {
  std::array<uint8_t, kKeypadReportSize> report{kKeypadReportId, kKeypadGroupName, 0x05, 0x03};
  report[4] = static_cast<uint8_t>(group + 1);
  const std::string text = KeypadNameBytes(name, kGroupNameMaxChars);
  report[5] = static_cast<uint8_t>(text.size());
  std::memcpy(report.data() + 6, text.data(), text.size());
  return report;
}

// Differs from the group report by a key number, also counted from one, in byte 6, which moves the
// size to byte 7 and the text to byte 8; byte 5 stays zero. Twice kKeyNameMaxChars plus 8 must fit
// the report.
std::array<uint8_t, kKeypadReportSize> BuildKeyNameReport(int group, int key, const std::string& name) {
  std::array<uint8_t, kKeypadReportSize> report{kKeypadReportId, kKeypadKeyName, 0x05, 0x03};
  report[4] = static_cast<uint8_t>(group + 1);
  report[6] = static_cast<uint8_t>(key + 1);
  const std::string text = KeypadNameBytes(name, kKeyNameMaxChars);
  report[7] = static_cast<uint8_t>(text.size());
  std::memcpy(report.data() + 8, text.data(), text.size());
  return report;
}

// The limit counts UTF-16 units, so the result has at most twice maxChars bytes. With a limit of
// 3, two letters and an emoji make 4 units; the cut leaves half the emoji, which is dropped too,
// giving 4 bytes.
std::string KeypadNameBytes(const std::string& utf8, size_t maxChars) {
  std::u16string wide = foundation::Utf8ToWide(utf8);
  if (wide.size() > maxChars) {
    wide.resize(maxChars);
    // Half a surrogate pair would show as garbage on the keypad.
    if (!wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) wide.pop_back();
  }
  return foundation::WideToUtf16Le(wide);
}

// Tries the first transport present and no other: a failed USB request is not repeated over HID.
// The transfer runs outside m_Lock, so a slow device does not hold up other users of the lock.
bool ZDevConn::OptionRequest(uint8_t index, bool ble, OptionReply& out) {
  std::shared_ptr<platform::IUsbDevice> usb;
  std::shared_ptr<platform::IHidDevice> hid;
  {
    std::lock_guard guard(m_Lock);
    usb = m_Usb;
    hid = m_hHID;
  }
  uint32_t error = platform::kErrSuccess;
  if (usb) {
    out.kind = OptionReply::kUsb;
    size_t got = 0;
    return usb->ControlTransferIn(StringRequestSetup(index, kStringBufSize), out.bytes, kStringBufSize, &got,
                                  &error);
  }
  if (hid) {
    out.kind = OptionReply::kHid;
    return hid->GetIndexedString(index, out.bytes, kStringBufSize, &error);
  }
  if (ble && m_Link->IsOpen()) {
    out.kind = OptionReply::kBle;
    return m_Link->SendCmdGetReply(index, out.bytes, &out.length);
  }
  return false;
}

bool ZDevConn::StepRequest(uint8_t index, bool ble) {
  OptionReply reply;
  return OptionRequest(index, ble, reply) && reply.Answer() == 1;
}

void ZDevConn::EnableTouchMonitor(bool on) {
  OptionReply reply;
  const bool ok = OptionRequest(kReqTouchState, false, reply);
  if (reply.kind == OptionReply::kNone) {
    Logf("EnableTouchMonitor(%ld)  m_hHID==m_Usb.m_hInterface==NULL", on, 0, 0);
    return;
  }
  const bool hid = reply.kind == OptionReply::kHid;
  if (hid) {
    Logf("EnableTouchMonitor(%ld):      HidD_GetIndexedString(229)  bResult=%ld    bBuf[0] = %ld", on, ok,
         reply.Answer());
  }
  // The next request flips the state instead of setting it, so it is sent only when the reported
  // state differs from the wanted one.
  if (reply.Answer() == static_cast<uint8_t>(on)) return;
  OptionReply toggled;
  const bool toggledOk = OptionRequest(kReqTouchToggle, false, toggled);
  if (hid) {
    Logf("EnableTouchMonitor(%ld):      HidD_GetIndexedString(214)   bResult=%ld  bBuf[0] = %ld", on, toggledOk,
         toggled.Answer());
  }
}

void ZDevConn::EnableMultimedia(bool on) {
  OptionReply reply;
  OptionRequest(kReqMultimedia, false, reply);
  // The same request serves twice because each one is taken to flip the state and answer with the
  // new one: wanting 1 and getting 0, a second request flips it back.
  if (reply.kind == OptionReply::kNone || reply.Answer() == static_cast<uint8_t>(on)) return;
  OptionReply again;
  OptionRequest(kReqMultimedia, false, again);
}

void ZDevConn::EnableWindowsWheel(bool on) {
  SendWindowsWheelRequest(on);
  SendWindowsWheelRequest2(on);
}

void ZDevConn::SendWindowsWheelRequest(bool on) {
  const bool oldWheel = foundation::EqualsNoCaseAscii(m_DevInfo.info.strCustomerCode, kWheelOldCustomer) &&
                        (m_DevInfo.info.strRDCode == kWheelOldRdCodeA || m_DevInfo.info.strRDCode == kWheelOldRdCodeB);
  uint8_t index = on ? kReqWheelOn : kReqWheelOff;
  if (oldWheel) index = on ? kReqWheelOldOn : kReqWheelOldOff;
  OptionReply reply;
  OptionRequest(index, true, reply);
}

void ZDevConn::SendWindowsWheelRequest2(bool on) {
  OptionReply reply;
  OptionRequest(on ? kReqWheel2On : kReqWheel2Off, true, reply);
}

int ZDevConn::GetBatteryLevel() {
  OptionReply reply;
  OptionRequest(kReqBattery, true, reply);
  switch (reply.kind) {
    case OptionReply::kUsb:
      // Over USB the byte after the answer tells whether it is a percentage or a raw step.
      return reply.bytes[kUsbAnswerByte + 1] == kBatteryPercentMark ? BatteryPercentLevel(reply.Answer())
                                                                     : BatteryStepLevel(reply.Answer());
    case OptionReply::kHid:
      return BatteryPercentLevel(reply.Answer());
    case OptionReply::kBle: {
      const std::string model = ModelCode(m_DevInfo.info);
      // The model decides both which byte holds the value and which scale converts it, so the two
      // must change together.
      const bool percent = std::find(std::begin(kBlePercentBatteryModels), std::end(kBlePercentBatteryModels),
                                     model) != std::end(kBlePercentBatteryModels);
      const size_t at = percent ? kBleBatteryPercentByte : kBleBatteryStepByte;
      // A short reply, including one without the byte this model uses.
      const int value = reply.length < kBleMinOptionReply || reply.length <= at ? kBatteryUnknown : reply.bytes[at];
      return percent ? BatteryPercentLevel(value) : BatteryStepLevel(value);
    }
    case OptionReply::kNone:
      break;
  }
  return kBatteryUnknown;
}

int ZDevConn::GetIndexValue() {
  OptionReply reply;
  OptionRequest(kReqIndex, true, reply);
  if (reply.kind == OptionReply::kNone) return kIndexUnknown;
  // The size is known over Bluetooth LE only; for USB and HID `length` stays 0 and must not be
  // tested.
  if (reply.kind == OptionReply::kBle && reply.length < kBleMinOptionReply) return kIndexUnknown;
  return reply.Answer();
}

bool ZDevConn::GetBrightness(int& level) {
  level = kBrightnessMin;
  OptionReply reply;
  const bool ok = OptionRequest(kReqBrightness, true, reply);
  // A reply too short to hold the value counts as an answer of kBrightnessMin, while a failed
  // request returns false.
  if (reply.kind == OptionReply::kBle && ok && reply.length < kBleMinOptionReply) return true;
  if (!ok) return false;
  level = BrightnessFromAnswer(reply.Answer());
  return true;
}

bool ZDevConn::BrightnessUp() { return StepRequest(kReqBrightnessUp, true); }
bool ZDevConn::BrightnessDown() { return StepRequest(kReqBrightnessDown, true); }

void ZDevConn::SetBrightness(int level) {
  const int wanted = std::clamp(level, kBrightnessMin, kBrightnessMax);
  int current = 0;
  if (!GetBrightness(current) || current == wanted) return;
  const bool up = current < wanted;
  // The device is moved one step at a time and read back after each. Stopping at or past the
  // wanted level ends the loop when that level lies between two the device offers, and
  // kMaxOptionSteps ends it when the device does not respond to steps.
  for (int step = 0; step < kMaxOptionSteps; ++step) {
    up ? BrightnessUp() : BrightnessDown();
    platform::Clock().SleepMs(kOptionStepMs);
    if (!GetBrightness(current)) return;
    if (up ? current >= wanted : current <= wanted) return;
  }
}

int ZDevConn::GetDormantTime() {
  OptionReply reply;
  const bool ok = OptionRequest(kReqDormant, true, reply);
  // A failure reads as kDormantMin, which callers cannot tell from a real answer.
  if (!ok || (reply.kind == OptionReply::kBle && reply.length < kBleMinOptionReply)) return kDormantMin;
  return DormantFromAnswer(reply.Answer());
}

bool ZDevConn::DormantTimeUp() { return StepRequest(kReqDormantUp, true); }
bool ZDevConn::DormantTimeDown() { return StepRequest(kReqDormantDown, true); }

void ZDevConn::SetDormantTime(int level) {
  const int wanted = std::clamp(level, kDormantMin, kDormantMaxSet);
  int current = GetDormantTime();
  if (current == wanted) return;
  const bool up = current < wanted;
  for (int step = 0; step < kMaxOptionSteps; ++step) {
    up ? DormantTimeUp() : DormantTimeDown();
    platform::Clock().SleepMs(kOptionStepMs);
    current = GetDormantTime();
    if (up ? current >= wanted : current <= wanted) return;
  }
}

int ZDevConn::GetRotateDegree() {
  OptionReply reply;
  if (!OptionRequest(kReqRotation, false, reply)) return 0;
  return RotationFromAnswer(reply.Answer());
}

bool ZDevConn::RotateNext() { return StepRequest(kReqRotateNext, false); }

void ZDevConn::SetRotateDegree(int degrees) {
  // The sign is dropped, so -90 asks for 90; other angles such as 45 are ignored.
  const int wanted = std::abs(degrees);
  if (wanted != 0 && wanted != 90 && wanted != 180 && wanted != 270) return;
  // Only a step to the next angle is used, so the angle is read before each step and stepping ends
  // once it matches.
  for (int step = 0; step < kMaxOptionSteps; ++step) {
    if (GetRotateDegree() == wanted) return;
    RotateNext();
    platform::Clock().SleepMs(kOptionStepMs);
  }
}

bool ZDevConn::WriteKeypadReport(const uint8_t* report, const char* failText, bool logNoFeature) {
  std::shared_ptr<platform::IHidDevice> feature;
  {
    std::lock_guard guard(m_Lock);
    feature = m_hHID_SetFeature;
  }
  if (!feature) {
    if (logNoFeature) foundation::LogFile().WriteLog("PadB_SetGroupName fail: NULL == m_hHID_SetFeature");
    // The link takes kBleRawWriteSize bytes from the same buffer, so kKeypadReportSize must be no
    // smaller.
    return m_Link->IsOpen() && m_Link->WriteValue(report);
  }
  uint32_t error = platform::kErrSuccess;
  if (feature->SetFeature(report, kKeypadReportSize, &error)) return true;
  Logf(failText, static_cast<long>(error), 0, 0);
  // A device gone at this point is reported by its path key through a command message, and the
  // write still returns false.
  if (error == platform::kErrDeviceNotConnected) {
    Json::Value param(Json::objectValue);
    param["UUID"] = m_DevInfo.GetPathKey();
    foundation::PostCmdMsg(kCmdRemoveAndReScan, param);
  }
  return false;
}

bool ZDevConn::PadB_SetGroupName(int group, const std::string& name) {
  const auto report = BuildGroupNameReport(group, name);
  return WriteKeypadReport(report.data(), "PadB_SetGroupName fail: Err=%ld", true);
}

bool ZDevConn::PadB_SetEKeyName(int group, int key, const std::string& name) {
  const auto report = BuildKeyNameReport(group, key, name);
  // False because the line for a missing feature collection names PadB_SetGroupName.
  return WriteKeypadReport(report.data(), "PadB_SetEKeyName fail: Err=%ld", false);
}

}  // namespace penhost::input
