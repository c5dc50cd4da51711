#pragma once
// ZReportDecoder: the decoding of one tablet's input reports — the dispatch by
// model and report kind, the pen reports with the pen-button and pen-key
// rules, and the pen id — with the decoding state the tablet keeps between
// reports. Owned by the tablet object; everything runs on its read worker and
// takes no lock (the pen pipeline, on the same worker, reads and writes
// m_bPenOut and m_nLastOutPressure).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "penhost/input/pen_packet.h"
#include "penhost/settings/key_func.h"

namespace penhost::input {

class IKeyReportHandler;

// Kinds of a key-function execution.
inline constexpr int kKeyClick = 0;
inline constexpr int kKeyPress = 1;
inline constexpr int kKeyRelease = 2;

inline constexpr int kPenButtonNone = -1;
inline constexpr int kPenButtonBarrel1 = 1;
inline constexpr int kPenButtonBarrel2 = 2;
inline constexpr int kPenButton3 = 3;

// The pause after an eraser pen key went down in hover, before the next report.
inline constexpr uint32_t kEraserKeySettleMs = 20;

// RD and customer codes that select the keypads' own decoding.
inline constexpr std::string_view kPadARdCode = "DEV01";
inline constexpr std::string_view kPadBCustomerCode = "NORVI";
inline constexpr std::string_view kPadBRdCode = "DEV02";

inline constexpr const char* kTraceBadReportId = "ZTabletObj::Parse recv Error Pack(0x08 != pBuf[0])";
inline constexpr const char* kTraceShortReport = "ZTabletObj::Parse recv Error Pack(nDataSize < 12)";

// The services a pen report calls, all on the tablet's read worker.
class IPenReportHost {
 public:
  virtual ~IPenReportHost() = default;
  // A line for the Wintab trace feed.
  virtual void SendTrace(std::string_view text) = 0;
  // The pen id changed: notice 273 to the settings application and "PenID=%d" to the log.
  virtual void OnPenIdChanged(int penId) = 0;
  // Runs `func` (kKeyClick/kKeyPress/kKeyRelease); copies it into the
  // tablet's held slot of its kind first (for a pen function the decode
  // state's m_PenKeyFunc).
  virtual void DoKeyFunc(const settings::ZKeyFunc& func, int kind, bool penFunc) = 0;
  // Presses the function of pen button 1, 2 or 3 of that pen for the
  // foreground application (through DoKeyFunc, so it is held).
  virtual void DoPenKeyDown(int penId, int button) = 0;
  // The function of the pen's layout pen key for the foreground application.
  virtual bool HasPenKeyFunc(int penId, int penKeyIndex, settings::ZKeyFunc& out) = 0;
  // The index of the pen's layout key that is a pen key.
  virtual int GetPenKeyIndex(int penId) = 0;
  // The pen pipeline: one sample, changed in place.
  virtual void HandlePenData(ZPenPacket& sample) = 0;
};

// The decoding state kept between reports.
struct ZPenDecodeState {
  settings::ZKeyFunc m_PenKeyFunc;  // the pen function held; EKFunc 0 when none
  int m_nPenButton = kPenButtonNone;  // 1, 2, 3 or a layout pen-key index
  int m_nPenId = 0;
  uint32_t m_nLastOutPressure = 0;
  bool m_bPenOut = true;
  bool m_bPenKeys = false;  // pen keys option (PenFuncOpt 0x80), set when the configuration is applied
  // Kinds 0xA0/0xA1, kept per tablet: the previous A-kind (0 none) and the
  // last pen-key function looked up for them.
  uint8_t m_PrevAKind = 0;
  settings::ZKeyFunc m_LastPenKeyFunc;
};

// The model fields the dispatch depends on.
struct ZDecodeDevice {
  std::string strCustomerCode;
  std::string strRDCode;
};

class ZReportDecoder {
 public:
  ZReportDecoder(const ZDecodeDevice& device, IPenReportHost& host, IKeyReportHandler& keys);

  // Entry from the read loop: the keypad of RD code "DEV01" takes 0xE0 and
  // 0xF1 only; every other tablet's report goes to Parse.
  void DispatchReport(const uint8_t* report, size_t length);
  void Parse(const uint8_t* report, size_t length);
  // Releases a held pen function; the pen button becomes none. True when one was held.
  bool ReleasePenKeyFunc();

  ZPenDecodeState& State() { return m_State; }
  const ZPenDecodeState& State() const { return m_State; }

 private:
  void CheckPenId(const uint8_t* report, size_t length);
  void OnPenReport(const uint8_t* report, uint8_t kind);
  void OnPenButtonReport(const uint8_t* report, uint8_t kind);
  void OnPenButton3Report(const uint8_t* report, uint8_t kind);
  void OnPenReportA0(const uint8_t* report, size_t length, uint8_t kind);
  void OnDial(const uint8_t* report);
  ZPenPacket BuildSample(const uint8_t* report, uint8_t kind) const;

  IPenReportHost& m_Host;
  IKeyReportHandler& m_Keys;
  const bool m_bPadA;  // the smaller keypad
  const bool m_bPadB;  // the larger keypad
  ZPenDecodeState m_State;
};

}  // namespace penhost::input
