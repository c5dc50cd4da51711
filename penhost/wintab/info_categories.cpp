/*
 * Answers Wintab information requests in place: AnswerInfo reads the request record, writes the
 * answer into the data area of the same buffer and stores the record back with the answer's size.
 * The category picks the source: fixed blocks for interface and device, single values for status,
 * a freshly built record for default contexts, and a table for cursors. A size of 0 means no
 * answer. The cursor table is built once and then only read; InitWintabCursors builds it ahead of
 * the first request. No buffer length is passed, so the caller must provide room for the answer.
 */
#include "penhost/wintab/info_categories.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/text_convert.h"

namespace penhost::wintab {
namespace {

constexpr int32_t kDeviceExtX = 50800;
constexpr int32_t kDeviceExtY = 31750;
// Wintab's fixed-point format keeps the whole part in the upper 16 bits, so this is 1.0.
constexpr uint32_t kFix32One = 0x10000;
constexpr int32_t kNormalisedExt = 65536;
constexpr uint32_t kPktDataAll = 0x15F7;
constexpr uint32_t kDefaultPktRate = 400;
constexpr uint32_t kAllLocks = 0x1F;
constexpr uint32_t kDefaultCtxOptions = CXO_MESSAGES | CXO_CSRMESSAGES;

// These helpers copy bytes, so `p` may be any offset in a block without regard to alignment.
void PutU16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
void PutU32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void PutI32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
// Writes no terminator; the callers zero the block first, and those zeros end the text.
void PutWide(uint8_t* p, std::u16string_view text) { std::memcpy(p, text.data(), text.size() * 2); }

// An axis takes 16 bytes, four fields of 4, which is why the axes in FillDevice lie 16 apart, from
// 440 to 552.
void PutAxis(uint8_t* p, int32_t min, int32_t max, uint32_t units, uint32_t resolution) {
  PutI32(p, min);
  PutI32(p + 4, max);
  PutU32(p + 8, units);
  PutU32(p + 12, resolution);
}

// The whole field is cleared first, so nothing of a longer earlier name remains. The name must be
// shorter than the field to stay terminated.
void SetName(LOGCONTEXTW_wire& ctx, std::u16string_view name) {
  std::memset(ctx.lcName, 0, sizeof ctx.lcName);
  std::memcpy(ctx.lcName, name.data(), name.size() * 2);
}

// Interface block (category 1).
void FillInterface(uint8_t* d) {
  // Clearing comes first: the fields below are written at fixed offsets, and whatever they do not
  // cover must read as zero.
  std::memset(d, 0, kInterfaceBlockSize);
  PutWide(d, u"Wintab Digitizer Services");
  PutU16(d + 400, 0x0200);  // IFC_SPECVERSION
  PutU16(d + 402, 0x0200);  // IFC_IMPLVERSION
  PutU32(d + 404, 1);       // IFC_NDEVICES
  PutU32(d + 408, kCursorCount);
  PutU32(d + 412, 1);             // IFC_NCONTEXTS
  PutU32(d + 416, CXO_MESSAGES);  // IFC_CTXOPTIONS
  PutU32(d + 420, sizeof(LOGCONTEXTW_wire));
  PutU32(d + 424, 0);  // IFC_NEXTENSIONS
  PutU32(d + 428, 0);  // IFC_NMANAGERS
}

// Status values (category 2); false for an index without one.
bool StatusValue(uint32_t index, uint32_t& value) {
  switch (index) {
    case 3: value = 266; return true;         // STA_PKTRATE
    case 4: value = 0x05C0; return true;      // STA_PKTDATA
    case 6: value = 1; return true;           // STA_SYSTEM
    case 7: value = 0xFFFFFFFF; return true;  // STA_BUTTONUSE
    case 8: value = 2; return true;           // STA_SYSBTNUSE
    default: return false;
  }
}

// Device block (category 100).
void FillDevice(uint8_t* d) {
  constexpr uint32_t TU_INCHES = 1;
  constexpr uint32_t TU_CIRCLE = 3;
  constexpr uint32_t kRes2000 = 2000u << 16;
  // 3600 steps to a circle make one step a tenth of a degree, so the range -900 to 900 below spans
  // 90 degrees either way.
  constexpr uint32_t kRes3600 = 3600u << 16;
  std::memset(d, 0, kDeviceBlockSize);
  PutWide(d, u"Tablet");
  PutU32(d + 400, 4);  // DVC_HARDWARE: HWC_HARDPROX
  PutU32(d + 404, kCursorCount);
  PutU32(d + 408, 0);  // DVC_FIRSTCSR
  PutU32(d + 412, kDefaultPktRate);
  PutU32(d + 416, kPktDataAll);
  PutU32(d + 420, 0);  // DVC_PKTMODE
  PutU32(d + 424, kPktDataAll);
  PutAxis(d + 440, 0, kDeviceExtX, TU_INCHES, kRes2000);
  PutAxis(d + 456, 0, kDeviceExtY, TU_INCHES, kRes2000);
  PutAxis(d + 472, 0, 1024, TU_CIRCLE, kRes2000);
  PutAxis(d + 488, 0, 8191, 0, 0);
  PutAxis(d + 504, 0, 8191, 0, 2);
  PutAxis(d + 520, 0, 3600, TU_CIRCLE, kRes3600);
  PutAxis(d + 536, -900, 900, TU_CIRCLE, kRes3600);
  PutAxis(d + 552, 0, 3600, TU_CIRCLE, kRes3600);
  // DVC_ROTATION and DVC_PNPID stay zero.
}

// One cursor's answers, a field for each item that GetCursorInfoItem can copy out. The defaults
// matter: BuildCursors sets only what differs from them, so `active` is 1 for all three cursors
// and the tangential button fields stay zero.
struct WintabCursorRecord {
  std::u16string name;
  uint32_t active = 1;
  uint32_t pktData = 0;
  uint8_t buttons = 0;
  uint8_t buttonBits = 0;
  std::vector<uint8_t> buttonNames;  // UTF-16LE bytes as answered
  std::array<uint8_t, 32> buttonMap{};
  std::array<uint8_t, 32> sysBtnMap{};
  uint8_t npButton = 0;
  std::array<uint32_t, 2> npBtnMarks{};
  uint8_t tpButton = 0;
  std::array<uint32_t, 2> tpBtnMarks{};
  uint32_t physId = 0;
  uint32_t mode = 0;
  uint32_t minPktData = 0;
  uint32_t minButtons = 0;
  uint32_t capabilities = 0;
  uint32_t type = 0;
};

// Each name with its NUL; `closingNul` adds the list's closing NUL.
std::vector<uint8_t> NameList(const std::vector<std::u16string>& names, bool closingNul) {
  // For "tip", "barrel" and "barrel2" with the closing NUL this gives 4 + 7 + 8 + 1 = 20
  // characters, or 40 bytes. "eraser" without it gives 7 characters, or 14 bytes.
  std::u16string all;
  for (const auto& n : names) {
    all += n;
    all.push_back(u'\0');
  }
  if (closingNul) all.push_back(u'\0');
  std::vector<uint8_t> bytes(all.size() * 2);
  std::memcpy(bytes.data(), all.data(), bytes.size());
  return bytes;
}

std::array<WintabCursorRecord, kCursorCount> BuildCursors() {
  std::array<WintabCursorRecord, kCursorCount> c;
  std::vector<std::u16string> puckButtons;
  for (int i = 1; i <= 16; ++i) puckButtons.push_back(foundation::Utf8ToWide("button " + std::to_string(i)));
  c[0].name = u"Puck";
  c[0].pktData = 0x13FF;
  c[0].buttons = 16;
  c[0].buttonBits = 5;
  c[0].buttonNames = NameList(puckButtons, true);
  // Only the first four buttons are mapped; the remaining entries of the 32 are zero.
  c[0].sysBtnMap = {2, 1, 4, 7};
  c[0].type = 0x4801;

  c[1].name = u"Pressure Stylus";
  c[1].pktData = kPktDataAll;
  c[1].buttons = 3;
  c[1].buttonBits = 4;
  c[1].buttonNames = NameList({u"tip", u"barrel", u"barrel2"}, true);
  c[1].sysBtnMap = {1, 4, 7};
  c[1].npBtnMarks = {0, 1};
  c[1].physId = 0x1B817615;
  c[1].capabilities = 1;
  c[1].type = 0x0822;

  // The eraser's list has no closing NUL: the answer keeps that size.
  c[2].name = u"Eraser";
  c[2].pktData = kPktDataAll;
  c[2].buttons = 1;
  c[2].buttonBits = 4;
  c[2].buttonNames = NameList({u"eraser"}, false);
  c[2].sysBtnMap = {1};
  c[2].npBtnMarks = {0, 1};
  c[2].physId = 0x1B817615;
  c[2].mode = 1;
  c[2].capabilities = 5;
  c[2].type = 0x082A;
  // Every physical button is reported as the logical button of the same number.
  for (auto& cursor : c) {
    for (uint8_t i = 0; i < 32; ++i) cursor.buttonMap[i] = i;
  }
  return c;
}

const std::array<WintabCursorRecord, kCursorCount>& Cursors() {
  // A local static is initialised once even if several threads arrive together, and the reference
  // stays valid until the program ends.
  static const std::array<WintabCursorRecord, kCursorCount> cursors = BuildCursors();
  return cursors;
}

uint32_t CopyBytes(uint8_t* buffer, const void* data, uint32_t size) {
  std::memcpy(buffer, data, size);
  return size;
}

uint32_t CopyU32(uint8_t* buffer, uint32_t v) { return CopyBytes(buffer, &v, 4); }

}  // namespace

// Builds the base that all default-context categories share. The input area is the tablet's
// extent. The output area is either 65536 by 65536 from origin 0, which the clearing left, or the
// virtual screen: with left -1920 and width 3840, lcOutOrgX is -1920 and lcOutExtX is 3840. The
// system area follows the screen in both cases.
void MakeDefaultContext(LOGCONTEXTW_wire& ctx, bool normalised, const VirtualScreen& screen) {
  std::memset(&ctx, 0, sizeof ctx);
  ctx.lcOptions = kDefaultCtxOptions;
  ctx.lcStatus = CXS_ONTOP;
  ctx.lcLocks = kAllLocks;
  ctx.lcMsgBase = kDefaultMsgBase;
  ctx.lcPktRate = kDefaultPktRate;
  ctx.lcPktData = kPktDataAll;
  ctx.lcMoveMask = kPktDataAll;
  ctx.lcBtnDnMask = 0xFFFFFFFF;
  ctx.lcBtnUpMask = 0xFFFFFFFF;
  ctx.lcInExtX = kDeviceExtX;
  ctx.lcInExtY = kDeviceExtY;
  if (normalised) {
    ctx.lcOutExtX = kNormalisedExt;
    ctx.lcOutExtY = kNormalisedExt;
  } else {
    ctx.lcOutOrgX = screen.left;
    ctx.lcOutOrgY = screen.top;
    ctx.lcOutExtX = screen.width;
    ctx.lcOutExtY = screen.height;
  }
  ctx.lcSensX = ctx.lcSensY = ctx.lcSensZ = kFix32One;
  ctx.lcSysOrgX = screen.left;
  ctx.lcSysOrgY = screen.top;
  ctx.lcSysExtX = screen.width;
  ctx.lcSysExtY = screen.height;
  ctx.lcSysSensX = ctx.lcSysSensY = kFix32One;
}

void InitWintabCursors() { (void)Cursors(); }

// Copies one item of a cursor and returns its size in bytes, or 0 for an unknown category or
// index, in which case the buffer is untouched.
uint32_t GetCursorInfoItem(uint32_t category, uint32_t index, uint8_t* buffer) {
  // Checked before the subtraction below, which keeps the table index within bounds.
  if (category < WTI_CURSORS || category >= WTI_CURSORS + kCursorCount) return 0;
  const WintabCursorRecord& c = Cursors()[category - WTI_CURSORS];
  switch (index) {
    case 1: {
      std::u16string name = c.name;
      // The terminator is part of the answer: "Puck" returns 10 bytes, not 8.
      name.push_back(u'\0');
      return CopyBytes(buffer, name.data(), static_cast<uint32_t>(name.size() * 2));
    }
    case 2: return CopyU32(buffer, c.active);
    case 3: return CopyU32(buffer, c.pktData);
    case 4: return CopyBytes(buffer, &c.buttons, 1);
    case 5: return CopyBytes(buffer, &c.buttonBits, 1);
    case 6: return CopyBytes(buffer, c.buttonNames.data(), static_cast<uint32_t>(c.buttonNames.size()));
    case 7: return CopyBytes(buffer, c.buttonMap.data(), 32);
    case 8: return CopyBytes(buffer, c.sysBtnMap.data(), 32);
    case 9: return CopyBytes(buffer, &c.npButton, 1);
    case 10: return CopyBytes(buffer, c.npBtnMarks.data(), 8);
    case 11:
    // Each of the two answers with a single zero byte, so the size is 1 and not the 0 of an
    // unknown index.
    case 14: buffer[0] = 0; return 1;  // CSR_NPRESPONSE, CSR_TPRESPONSE
    case 12: return CopyBytes(buffer, &c.tpButton, 1);
    case 13: return CopyBytes(buffer, c.tpBtnMarks.data(), 8);
    case 15: return CopyU32(buffer, c.physId);
    case 16: return CopyU32(buffer, c.mode);
    case 17: return CopyU32(buffer, c.minPktData);
    case 18: return CopyU32(buffer, c.minButtons);
    case 19: return CopyU32(buffer, c.capabilities);
    case 20: return CopyU32(buffer, c.type);
    default: return 0;
  }
}

bool IsNormalisedInfoCaller(std::string_view imagePath) {
  const std::string lower = foundation::ToLowerAscii(imagePath);
  // Both names are needed, since "sai.exe" does not occur in "sai2.exe". The match may lie
  // anywhere in the path.
  return lower.find("sai.exe") != std::string::npos || lower.find("sai2.exe") != std::string::npos;
}

void AnswerInfo(uint8_t* record, bool wide, bool normalised, const VirtualScreen& screen) {
  InfoRecord rec = LoadRecord<InfoRecord>(record);
  uint8_t* data = record + kInfoDataOffset;
  // Categories that no branch below handles keep this 0.
  rec.nDataSize = 0;
  const uint32_t cat = rec.wCategory;
  if (cat == 0) {
    // Category 0 asks only how large an answer can get; no data is written.
    rec.nDataSize = kLargestInfoAnswer;
  } else if (cat == WTI_INTERFACE) {
    FillInterface(data);
    rec.nDataSize = kInterfaceBlockSize;
  } else if (cat == WTI_STATUS) {
    uint32_t value = 0;
    // An index without a value leaves the size at 0 and bRespond as it came.
    if (StatusValue(rec.nIndex, value)) {
      PutU32(data, value);
      rec.nDataSize = 4;
      rec.bRespond = 1;
    }
  } else if (cat == WTI_DEFCONTEXT || cat == WTI_DEFSYSCTX || cat == WTI_DSCTXS || (cat == WTI_DDCTXS && wide)) {
    LOGCONTEXTW_wire ctx;
    MakeDefaultContext(ctx, normalised, screen);
    switch (cat) {
      // The options set in this switch replace the ones from MakeDefaultContext; the other fields
      // keep the shared values.
      case WTI_DEFCONTEXT: SetName(ctx, u"Norvi_DEFCONTEXT"); ctx.lcOptions = CXO_SYSTEM | CXO_PEN; break;
      case WTI_DEFSYSCTX: SetName(ctx, u"Norvi_DEFSYSCTX"); ctx.lcOptions = CXO_SYSTEM | CXO_PEN; break;
      // Reached by wide requests only; a narrow request for this category gets size 0.
      case WTI_DDCTXS: SetName(ctx, u"Norvi_DDCTXS"); ctx.lcOptions = CXO_MESSAGES | CXO_CSRMESSAGES; break;
      default: SetName(ctx, u"Norvi_DSCTXS"); ctx.lcOptions = CXO_PEN; break;
    }
    StoreRecord(data, ctx);
    rec.nDataSize = sizeof ctx;
  } else if (cat == WTI_DEVICES) {
    FillDevice(data);
    rec.nDataSize = kDeviceBlockSize;
  } else if (cat >= WTI_CURSORS && cat < WTI_CURSORS + kCursorCount) {
    rec.nDataSize = GetCursorInfoItem(cat, rec.nIndex, data);
    rec.bRespond = 1;
  }
  // The changes so far were made to a local copy, so the size and bRespond reach the caller only
  // through this store.
  StoreRecord(record, rec);
}

}  // namespace penhost::wintab
