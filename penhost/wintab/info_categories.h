#pragma once
// Answers to WTInfoA/WTInfoW: one fixed virtual device (50800 × 31750 units,
// 8192 pressure levels, tilt) with three cursors, whatever tablet is connected.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "protocol/wintab_wire.h"

namespace penhost::wintab {

// The server speaks the wire contract\'s names.
using namespace protocol::wintab;

// Categories.
inline constexpr uint32_t WTI_INTERFACE = 1;
inline constexpr uint32_t WTI_STATUS = 2;
inline constexpr uint32_t WTI_DEFCONTEXT = 3;
inline constexpr uint32_t WTI_DEFSYSCTX = 4;
inline constexpr uint32_t WTI_DEVICES = 100;
inline constexpr uint32_t WTI_CURSORS = 200;
inline constexpr uint32_t WTI_EXTENSIONS = 300;
inline constexpr uint32_t WTI_DDCTXS = 400;
inline constexpr uint32_t WTI_DSCTXS = 500;

inline constexpr uint32_t kLargestInfoAnswer = 2048;
inline constexpr uint32_t kInterfaceBlockSize = 432;
inline constexpr uint32_t kDeviceBlockSize = 1128;
inline constexpr uint32_t kCursorCount = 3;

// The virtual screen: the bounding rectangle of every monitor.
struct VirtualScreen {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The default context without a name and with lcOptions 12; a normalised one
// maps onto 0, 0, 65536, 65536.
void MakeDefaultContext(LOGCONTEXTW_wire& ctx, bool normalised, const VirtualScreen& screen);

// Fills the cursor records on the first call; later calls do nothing.
void InitWintabCursors();
// Copies item `index` of cursor (category - 200) into `buffer` (room for
// kInfoDataMax bytes); its size in bytes, 0 for no such item or cursor.
uint32_t GetCursorInfoItem(uint32_t category, uint32_t index, uint8_t* buffer);

// Whether the default contexts are normalised for a caller with this
// executable path.
bool IsNormalisedInfoCaller(const std::string_view imagePath);

// Answers the info record at the start of `record` (room for the whole reply
// section): bRespond where the answer gives one, nDataSize and vData.
void AnswerInfo(uint8_t* record, bool wide, bool normalised, const VirtualScreen& screen);

}  // namespace penhost::wintab
