#pragma once
// The Wintab request protocol between Penhost and a drawing application's
// Wintab client: request records, the reply section, packets and notices.
// Both ends include this header; a client that follows it can talk to Penhost.
//
// Transport (on this desktop):
// - A request is one copied-data message (platform::SendCopyData, wParam
//   kWintabCopyDataParam, any dwData) to Penhost's main window, the window
//   whose property "PenhostAppWnd" holds foundation::kSuiteMarker. The record
//   is the copied data; the message result is the record's request code (0 for
//   ReleaseWT). The sender's process id is taken from the socket (peer
//   credentials); the record's PID field is overwritten with it.
// - Replies: Penhost owns the named section kReplySectionName of
//   kReplySectionSize bytes (platform/ipc/named_section.h: the file
//   <runtime>/sections/83kqpw2, alive while Penhost's owner lock on
//   83kqpw2.owner is held). It appears with the first served request other
//   than WTOpenW and ReleaseWT. After the message returns, the section holds the
//   record as sent, completed by Penhost. A client opens it with
//   foundation::ZShareMem::Open and maps the whole section. Clients of several
//   processes exclude one another by holding the section's slot lock
//   (ZShareMem::Lock) from sending a request until they have read its reply;
//   Penhost never takes that lock.
// - Notices: messages posted (WT_CTXCLOSE: sent) to the client's window. The
//   record's 32-bit hWnd is the low half of the client's window handle; the
//   high half is the sender's process id, so notices only ever reach windows of
//   the process that opened the context.
// All fields are little-endian; records are read and written with memcpy.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace protocol::wintab {

inline constexpr uint64_t kWintabCopyDataParam = 32;
inline constexpr const char* kReplySectionName = "83kqpw2";
inline constexpr uint32_t kReplySectionSize = 10240;

// Request codes.
inline constexpr uint32_t REQ_WTInfoA = 100;
inline constexpr uint32_t REQ_WTInfoW = 101;
inline constexpr uint32_t REQ_WTOpenA = 102;
inline constexpr uint32_t REQ_WTOpenW = 103;
inline constexpr uint32_t REQ_WTClose = 104;
inline constexpr uint32_t REQ_WTPacket = 105;
inline constexpr uint32_t REQ_WTPacketsGet = 106;
inline constexpr uint32_t REQ_WTEnable = 107;
inline constexpr uint32_t REQ_WTOverlap = 108;
inline constexpr uint32_t REQ_WTGetA = 109;
inline constexpr uint32_t REQ_WTGetW = 110;
inline constexpr uint32_t REQ_WTSetA = 111;
inline constexpr uint32_t REQ_WTSetW = 112;
inline constexpr uint32_t REQ_WTQueuePackets = 113;
inline constexpr uint32_t REQ_WTQueueSizeGet = 114;
inline constexpr uint32_t REQ_WTConfig = 115;
inline constexpr uint32_t REQ_WTQueueSizeSet = 116;
inline constexpr uint32_t REQ_WTPacketsPeek = 117;
inline constexpr uint32_t REQ_WTQueuePacketsEx = 118;
inline constexpr uint32_t REQ_WTDataGet = 119;
inline constexpr uint32_t REQ_WTDataPeek = 120;
inline constexpr uint32_t REQ_ReleaseWT = 999;

// Notices: message number = the context's lcMsgBase + offset.
inline constexpr uint32_t WT_PACKET = 0;      // posted; wParam serial, lParam hCtx
inline constexpr uint32_t WT_CTXOPEN = 1;     // posted; wParam hCtx, lParam kCtxOpenLParam
inline constexpr uint32_t WT_CTXCLOSE = 2;    // sent; wParam hCtx, lParam 0
inline constexpr uint32_t WT_CTXOVERLAP = 4;  // posted; wParam hCtx, lParam lcStatus (or 4 / 2)
inline constexpr uint32_t WT_PROXIMITY = 5;   // posted; wParam hCtx, lParam enter/leave
inline constexpr int64_t kCtxOpenLParam = 4;
inline constexpr int64_t kProximityEnter = 0x10001;
inline constexpr int64_t kProximityLeave = 0;
inline constexpr uint32_t kDefaultMsgBase = 0x7FF0;

// lcStatus bits.
inline constexpr uint32_t CXS_DISABLED = 0x1;
inline constexpr uint32_t CXS_OBSCURED = 0x2;
inline constexpr uint32_t CXS_ONTOP = 0x4;
// lcOptions bits.
inline constexpr uint32_t CXO_SYSTEM = 0x1;
inline constexpr uint32_t CXO_PEN = 0x2;
inline constexpr uint32_t CXO_MESSAGES = 0x4;
inline constexpr uint32_t CXO_CSRMESSAGES = 0x8;

// The 212-byte wide-character context record of the Wintab 1.x standard.
struct LOGCONTEXTW_wire {
  char16_t lcName[40];
  uint32_t lcOptions;
  uint32_t lcStatus;
  uint32_t lcLocks;
  uint32_t lcMsgBase;
  uint32_t lcDevice;
  uint32_t lcPktRate;
  uint32_t lcPktData;
  uint32_t lcPktMode;
  uint32_t lcMoveMask;
  uint32_t lcBtnDnMask;
  uint32_t lcBtnUpMask;
  int32_t lcInOrgX, lcInOrgY, lcInOrgZ;
  int32_t lcInExtX, lcInExtY, lcInExtZ;
  int32_t lcOutOrgX, lcOutOrgY, lcOutOrgZ;
  int32_t lcOutExtX, lcOutExtY, lcOutExtZ;
  uint32_t lcSensX, lcSensY, lcSensZ;  // FIX32
  int32_t lcSysMode;
  int32_t lcSysOrgX, lcSysOrgY;
  int32_t lcSysExtX, lcSysExtY;
  uint32_t lcSysSensX, lcSysSensY;  // FIX32
};
static_assert(sizeof(LOGCONTEXTW_wire) == 212);
static_assert(offsetof(LOGCONTEXTW_wire, lcOptions) == 80);
static_assert(offsetof(LOGCONTEXTW_wire, lcInOrgX) == 124);
static_assert(offsetof(LOGCONTEXTW_wire, lcOutExtX) == 160);
static_assert(offsetof(LOGCONTEXTW_wire, lcSysSensY) == 208);

// One packet with every field present.
struct WintabPacket {
  uint32_t pkContext;
  uint32_t pkStatus;
  uint32_t pkTime;
  uint32_t pkChanged;
  uint32_t pkSerialNumber;
  uint32_t pkCursor;
  uint32_t pkButtons;
  int32_t pkX;
  int32_t pkY;
  int32_t pkZ;
  uint32_t pkNormalPressure;
  uint32_t pkTangentPressure;
  int32_t orAzimuth;
  int32_t orAltitude;
  int32_t orTwist;
  int32_t roPitch;
  int32_t roRoll;
  int32_t roYaw;
};
static_assert(sizeof(WintabPacket) == 72);

// Records. "out" fields are written by Penhost into the reply section.
struct ReqHeader {
  uint32_t ReqType;
  uint32_t PID;
};

struct InfoRecord {  // 100, 101; vData (out) follows
  ReqHeader hdr;
  uint32_t wCategory;
  uint32_t nIndex;
  uint32_t bRespond;   // out
  uint32_t nDataSize;  // out
};
inline constexpr size_t kInfoDataOffset = 24;
inline constexpr uint32_t kInfoDataMax = 1128;

struct OpenRecord {  // 103
  ReqHeader hdr;
  uint32_t hWnd;
  LOGCONTEXTW_wire LogCtx;
  uint32_t bEnable;
  uint32_t unused;
  int32_t hCtx;
};

struct CloseRecord {  // 104
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t bRet;  // out
};

struct PacketRecord {  // 105
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t wSerial;
  uint32_t dwPktData;  // out
  uint32_t dwPktMode;  // out
  uint32_t nDataSize;  // out: 72 or 0
  WintabPacket vData;  // out
};
inline constexpr size_t kPacketDataOffset = 28;

struct PacketsRecord {  // 106, 117; vData (out) follows
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t cMaxPkts;
  uint32_t dwPktData;  // out
  uint32_t dwPktMode;  // out
  uint32_t cPkts;      // out
  uint32_t nDataSize;  // out
};
inline constexpr size_t kPacketsDataOffset = 32;

struct EnableRecord {  // 107
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t bEnable;
  uint32_t bRet;  // out
};

struct OverlapRecord {  // 108
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t bToTop;
  uint32_t bRet;  // out
};

struct GetSetRecord {  // 110 (LogCtx out), 112 (LogCtx in)
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t bRet;       // out
  uint32_t nDataSize;  // out for 110
  LOGCONTEXTW_wire LogCtx;
};
inline constexpr size_t kGetSetCtxOffset = 20;

struct QueueSizeGetRecord {  // 114
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t dwRet;  // out
};

struct QueueSizeSetRecord {  // 116
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t nSize;
  uint32_t bRet;  // out
};

struct QueuePacketsExRecord {  // 118
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t nOldNumber;  // out
  uint32_t nNewNumber;  // out
  uint32_t bRet;        // out
};

struct DataRecord {  // 119, 120; vData (out) follows
  ReqHeader hdr;
  int32_t hCtx;
  uint32_t wBegin;
  uint32_t wEnd;
  uint32_t cMaxPkts;
  uint32_t dwPktData;  // out
  uint32_t dwPktMode;  // out
  uint32_t cPkts;      // out
  uint32_t nDataSize;  // out
};
inline constexpr size_t kDataDataOffset = 40;

static_assert(sizeof(OpenRecord) == 236 && offsetof(OpenRecord, bEnable) == 224);
static_assert(sizeof(PacketRecord) == 100 && offsetof(PacketRecord, vData) == kPacketDataOffset);
static_assert(sizeof(PacketsRecord) == kPacketsDataOffset);
static_assert(sizeof(GetSetRecord) == 232 && offsetof(GetSetRecord, LogCtx) == kGetSetCtxOffset);
static_assert(sizeof(QueuePacketsExRecord) == 24);
static_assert(sizeof(DataRecord) == kDataDataOffset);

// Packets one reply can carry behind vData.
inline constexpr uint32_t kMaxReplyPackets = 141;
static_assert((kReplySectionSize - kDataDataOffset) / sizeof(WintabPacket) == kMaxReplyPackets);
static_assert((kReplySectionSize - kPacketsDataOffset) / sizeof(WintabPacket) == kMaxReplyPackets);

// The shortest record Penhost serves for `code` (its fields up to the reply
// data); 0 for a code it does not serve.
constexpr size_t MinRecordSize(uint32_t code) {
  switch (code) {
    case REQ_WTInfoA:
    case REQ_WTInfoW: return sizeof(InfoRecord);
    case REQ_WTOpenW: return sizeof(OpenRecord);
    case REQ_WTClose: return sizeof(CloseRecord);
    case REQ_WTPacket: return kPacketDataOffset;
    case REQ_WTPacketsGet:
    case REQ_WTPacketsPeek: return sizeof(PacketsRecord);
    case REQ_WTEnable: return sizeof(EnableRecord);
    case REQ_WTOverlap: return sizeof(OverlapRecord);
    case REQ_WTGetW: return kGetSetCtxOffset;
    case REQ_WTSetW: return sizeof(GetSetRecord);
    case REQ_WTQueueSizeGet: return sizeof(QueueSizeGetRecord);
    case REQ_WTQueueSizeSet: return sizeof(QueueSizeSetRecord);
    case REQ_WTQueuePacketsEx: return sizeof(QueuePacketsExRecord);
    case REQ_WTDataGet:
    case REQ_WTDataPeek: return sizeof(DataRecord);
    case REQ_ReleaseWT: return sizeof(ReqHeader);
    default: return 0;
  }
}

// Unaligned, type-safe reads and writes of records in byte buffers.
template <typename T>
T LoadRecord(const uint8_t* bytes) {
  static_assert(std::is_trivially_copyable_v<T>);
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}
template <typename T>
void StoreRecord(uint8_t* bytes, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(bytes, &value, sizeof(T));
}

}  // namespace protocol::wintab
