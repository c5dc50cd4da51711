#pragma once
// The device-option requests of a tablet (string request numbers, answer
// codes, level tables, step limits) and the keypad's name reports, shared by
// ZDevConn's option methods and their tests.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace penhost::input {

// String requests.
inline constexpr uint8_t kReqWheelOldOn = 127;
inline constexpr uint8_t kReqWheelOldOff = 128;
inline constexpr uint8_t kReqBattery = 209;
inline constexpr uint8_t kReqWheelOn = 211;
inline constexpr uint8_t kReqWheelOff = 212;
inline constexpr uint8_t kReqMultimedia = 213;  // a toggle answering the new state
inline constexpr uint8_t kReqTouchToggle = 214;
inline constexpr uint8_t kReqBrightnessUp = 215;
inline constexpr uint8_t kReqBrightnessDown = 216;
inline constexpr uint8_t kReqBrightness = 217;
inline constexpr uint8_t kReqDormantUp = 218;
inline constexpr uint8_t kReqDormantDown = 219;
inline constexpr uint8_t kReqDormant = 220;
inline constexpr uint8_t kReqRotateNext = 221;
inline constexpr uint8_t kReqRotation = 222;
inline constexpr uint8_t kReqTouchState = 229;
inline constexpr uint8_t kReqWheel2On = 230;
inline constexpr uint8_t kReqWheel2Off = 231;
inline constexpr uint8_t kReqIndex = 232;

// Models whose wheel mode takes requests 127/128.
inline constexpr const char* kWheelOldCustomer = "DEV19";
inline constexpr const char* kWheelOldRdCodeA = "DEV21";
inline constexpr const char* kWheelOldRdCodeB = "DEV22";

// Where the answer stands: vendor USB after the descriptor header; over
// Bluetooth LE a reply shorter than kBleMinOptionReply carries none.
inline constexpr size_t kUsbAnswerByte = 2;
inline constexpr size_t kBleMinOptionReply = 3;

// Battery: two scales; the vendor interface's second payload byte 100 marks
// the percentage scale. Over Bluetooth LE the model decides.
inline constexpr uint8_t kBatteryPercentMark = 100;
inline constexpr int kBatteryLowest = 20;
inline constexpr int kBatteryUnknown = 80;
inline constexpr size_t kBleBatteryPercentByte = 3;
inline constexpr size_t kBleBatteryStepByte = 4;
inline constexpr std::string_view kBlePercentBatteryModels[] = {"NORVI_DEV13", "NORVI_DEV14", "NORVI_DEV15",
                                                                "NORVI_DEV02"};
inline constexpr int kIndexUnknown = -1;

// Level tables: answer code → level.
inline constexpr std::pair<int, int> kBrightnessCodes[] = {{1, 1}, {2, 2}, {4, 3}, {8, 4}, {16, 5}};
inline constexpr std::pair<int, int> kDormantMinutes[] = {{0, 0}, {15, 1}, {30, 2}, {60, 3}, {90, 4}, {120, 5}};
inline constexpr std::pair<int, int> kRotationCodes[] = {{1, 0}, {2, 90}, {3, 180}, {4, 270}};
inline constexpr int kBrightnessMin = 1;
inline constexpr int kBrightnessMax = 5;
inline constexpr int kDormantMin = 0;
inline constexpr int kDormantMaxSet = 4;  // the query can report 5, which is never set

// Step loops: at most this many steps, this long apart.
inline constexpr int kMaxOptionSteps = 11;
inline constexpr uint32_t kOptionStepMs = 100;

// Keypad name reports (feature report 0x18).
inline constexpr size_t kKeypadReportSize = 64;
inline constexpr uint8_t kKeypadReportId = 0x18;
inline constexpr uint8_t kKeypadGroupName = 0x01;
inline constexpr uint8_t kKeypadKeyName = 0x02;
inline constexpr size_t kGroupNameMaxChars = 29;
inline constexpr size_t kKeyNameMaxChars = 28;

int BatteryPercentLevel(int value);
int BatteryStepLevel(int value);
int BrightnessFromAnswer(int answer);
int DormantFromAnswer(int answer);
int RotationFromAnswer(int answer);

// `utf8` as UTF-16LE, cut to `maxChars` UTF-16 units.
std::string KeypadNameBytes(const std::string& utf8, size_t maxChars);
// Group and key numbers are counted from 0 here and sent counted from 1.
std::array<uint8_t, kKeypadReportSize> BuildGroupNameReport(int group, const std::string& name);
std::array<uint8_t, kKeypadReportSize> BuildKeyNameReport(int group, int key, const std::string& name);

}  // namespace penhost::input
