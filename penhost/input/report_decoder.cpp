#include "penhost/input/report_decoder.h"

#include "penhost/input/input_report.h"
#include "penhost/input/key_report_handler.h"
#include "platform/core/clock.h"

namespace penhost::input {

using namespace protocol::report;

namespace {

// Pen-key functions that keep the tip's pressure: the eraser while held
// (tool function alone, ToolFun 2) and the left button (mouse function alone, button 0).
constexpr uint32_t kEKFuncTool = 4;
constexpr int32_t kToolEraserWhileHeld = 2;
constexpr uint32_t kEKFuncMouse = 2;
constexpr int32_t kMouseLeft = 0;

bool IsEraserFunc(const settings::ZKeyFunc& f) {
  return f.EKFunc == kEKFuncTool && f.ToolFun == kToolEraserWhileHeld;
}
bool IsLeftButtonFunc(const settings::ZKeyFunc& f) {
  return f.EKFunc == kEKFuncMouse && f.MouseKeyFun == kMouseLeft;
}
bool IsHeld(const settings::ZKeyFunc& f) { return f.EKFunc != 0; }

bool IsAllZero(const ZPenPacket& s) {
  return s.x == 0 && s.y == 0 && s.pressure == 0 && s.tiltX == 0 && s.tiltY == 0;
}

}  // namespace

ZReportDecoder::ZReportDecoder(const ZDecodeDevice& device, IPenReportHost& host,
                               IKeyReportHandler& keys)
    : m_Host(host),
      m_Keys(keys),
      m_bPadA(device.strRDCode == kPadARdCode),
      m_bPadB(device.strCustomerCode == kPadBCustomerCode && device.strRDCode == kPadBRdCode) {}

void ZReportDecoder::DispatchReport(const uint8_t* report, size_t length) {
  if (!m_bPadA) {
    Parse(report, length);
    return;
  }
  // The smaller keypad sends keys and its dial only; anything else is dropped quietly.
  if (length == 0 || report[0] != kReportId || length < kMinReportSize) return;
  if (report[1] == kKindExpressKeys)
    m_Keys.OnKeyMaskReportPadA(report, length);
  else if (report[1] == kKindDial)
    OnDial(report);
}

void ZReportDecoder::Parse(const uint8_t* report, size_t length) {
  if (length == 0) return;
  if (report[0] != kReportId) {
    m_Host.SendTrace(kTraceBadReportId);
    return;
  }
  if (length < kMinReportSize) {
    m_Host.SendTrace(kTraceShortReport);
    return;
  }
  const uint8_t kind = report[1];
  switch (kind) {
    case kKindPenOut:
      ReleasePenKeyFunc();
      m_State.m_bPenOut = true;
      break;
    case kKindPen:
    case kKindPenPressure:
      CheckPenId(report, length);
      OnPenReport(report, kind);
      break;
    case kKindPenButton1:
    case kKindPenButton1Pressure:
    case kKindPenButton2:
    case kKindPenButton2Pressure:
      CheckPenId(report, length);
      OnPenButtonReport(report, kind);
      break;
    case kKindPenButton3:
    case kKindPenButton3Pressure:
      CheckPenId(report, length);
      OnPenButton3Report(report, kind);
      break;
    case kKindPenKey:
    case kKindPenKeyPressure:
      CheckPenId(report, length);
      OnPenReportA0(report, length, kind);
      break;
    case kKindExpressKeys:
      if (m_bPadB)
        m_Keys.OnKeyMaskReportPadB(report, length);
      else
        m_Keys.OnExpressKeyReport(report, length);
      break;
    case kKindTouchKeys:
      if (uint32_t mask = ReadU32(report, kKeyMask))
        m_Keys.OnTouchKeyReport(mask);
      else
        m_Keys.PostTouchKeysUp();
      break;
    case kKindExpressKeys2:
      m_Keys.OnExpressKeyReport(report, length);
      break;
    case kKindLayoutKeyMask:
      m_Keys.OnLayoutKeyMaskReport(report, length);
      break;
    case kKindWheel:
      m_Keys.OnWheelReport(report, length);
      break;
    case kKindTouchRing:
      m_Keys.OnTouchRingReport(report, length);
      break;
    case kKindDial:
      OnDial(report);
      break;
    default:  // 0xE1 (option state) and unknown kinds
      break;
  }
}

void ZReportDecoder::OnDial(const uint8_t* report) {
  const int number = report[kDialNumber];
  m_Keys.OnDialReport(number == 0 ? 0 : number - 1, report[kDialValue]);
}

bool ZReportDecoder::ReleasePenKeyFunc() {
  const bool held = IsHeld(m_State.m_PenKeyFunc);
  if (held) {
    // The host copies what it runs into the held slot: release a copy, then empty the slot.
    const settings::ZKeyFunc func = m_State.m_PenKeyFunc;
    m_Host.DoKeyFunc(func, kKeyRelease, true);
    m_State.m_PenKeyFunc = settings::ZKeyFunc{};
  }
  m_State.m_nPenButton = kPenButtonNone;
  return held;
}

void ZReportDecoder::CheckPenId(const uint8_t* report, size_t length) {
  const int penId = ReadPenId(report, length);
  if (penId == m_State.m_nPenId) return;
  m_State.m_nPenId = penId;
  m_Host.OnPenIdChanged(penId);
}

ZPenPacket ZReportDecoder::BuildSample(const uint8_t* report, uint8_t kind) const {
  ZPenPacket s = ReadPenSample(report, kind);
  s.tick = static_cast<uint32_t>(platform::Clock().TickMs());
  return s;
}

void ZReportDecoder::OnPenReport(const uint8_t* report, uint8_t kind) {
  ZPenPacket s = BuildSample(report, kind);
  if (kind == kKindPen && IsAllZero(s)) return;
  ReleasePenKeyFunc();
  m_Host.HandlePenData(s);
}

void ZReportDecoder::OnPenButtonReport(const uint8_t* report, uint8_t kind) {
  ZPenPacket s = BuildSample(report, kind);
  const int button = kind <= kKindPenButton1Pressure ? kPenButtonBarrel1 : kPenButtonBarrel2;
  if (button != m_State.m_nPenButton) {
    // With pen keys on, the button's function runs when the tip touches down while it is held.
    const bool run = !m_State.m_bPenKeys || (m_State.m_nLastOutPressure == 0 && s.pressure != 0);
    if (run) {
      ReleasePenKeyFunc();
      m_Host.DoPenKeyDown(m_State.m_nPenId, button);
      if (m_State.m_bPenKeys) m_State.m_nLastOutPressure = s.pressure;
      m_State.m_nPenButton = button;
      return;
    }
  }
  m_Host.HandlePenData(s);
}

void ZReportDecoder::OnPenButton3Report(const uint8_t* report, uint8_t kind) {
  ZPenPacket s = BuildSample(report, kind);
  if (IsAllZero(s)) return;
  if (m_State.m_nPenButton == kPenButton3) {
    m_Host.HandlePenData(s);
    return;
  }
  ReleasePenKeyFunc();
  m_Host.DoPenKeyDown(m_State.m_nPenId, kPenButton3);
  m_State.m_nPenButton = kPenButton3;
}

void ZReportDecoder::OnPenReportA0(const uint8_t* report, size_t length, uint8_t kind) {
  ZPenPacket s = BuildSample(report, kind);
  settings::ZKeyFunc& last = m_State.m_LastPenKeyFunc;
  auto lookUp = [&](int penId, int index) {
    if (m_Host.HasPenKeyFunc(penId, index, last)) return true;
    last = settings::ZKeyFunc{};  // the last look-up found nothing
    return false;
  };
  if (kind == kKindPenKey) {
    if (m_State.m_PrevAKind == kKindPenKeyPressure) {
      ReleasePenKeyFunc();  // the tip was lifted
    } else {
      const int penId = ReadPenId(report, length);
      const int index = m_Host.GetPenKeyIndex(penId);
      if ((index != m_State.m_nPenButton || penId != m_State.m_nPenId) && lookUp(penId, index) &&
          IsEraserFunc(last)) {
        m_Host.DoKeyFunc(last, kKeyPress, true);
        platform::Clock().SleepMs(kEraserKeySettleMs);
        m_State.m_nPenButton = index;
        m_State.m_nPenId = penId;
        m_State.m_PrevAKind = kKindPenKey;
        return;
      }
    }
  } else {
    if (m_State.m_PrevAKind == kKindPenKey) {  // the tip touched down
      const int penId = ReadPenId(report, length);
      const int index = m_Host.GetPenKeyIndex(penId);
      if (lookUp(penId, index) && !IsLeftButtonFunc(last) && !IsEraserFunc(last))
        m_Host.DoKeyFunc(last, kKeyPress, true);
      m_State.m_nPenButton = index;
      m_State.m_nPenId = penId;
    }
    if (!IsEraserFunc(last) && !IsLeftButtonFunc(last)) s.pressure = 0;
  }
  m_Host.HandlePenData(s);
  m_State.m_PrevAKind = kind;
}

}  // namespace penhost::input
