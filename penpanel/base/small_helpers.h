#pragma once
// Penpanel's small routines: time and size texts, identifiers, bit counts
// and 64-bit masks, mapping a point between rectangles and trimming wide
// text (the byte substitution pair is in gb2312.h). Stateless; any thread.

#include <QString>

#include "platform/core/rect.h"

#include <cstdint>
#include <set>
#include <string>

namespace penpanel {

int64_t GetCurrentMSecs();  // milliseconds since 1970-01-01 UTC

inline constexpr int kDateTimeDate = 1;
inline constexpr int kDateTimeTime = 2;
inline constexpr int kDateTimeDateHour = 4;
inline constexpr int kDateTimeDateMinute = 5;
inline constexpr int kDateTimeMonthDay = 6;
// In local time; any other mode gives date and time to the second.
QString FormatDateTime(int64_t msecs, int mode);
QString FormatDuration(int64_t seconds);
QString FormatFileSize(int64_t bytes);
QString CreateUuidString();  // "{...}", lower-case
int CountSetBits(uint32_t value);

// 64 bits as two words; bits numbered 1 (lowest of the first word) to 64.
struct BitMask64 {
  uint32_t words[2] = {0, 0};
  bool operator==(const BitMask64&) const = default;
};
inline constexpr int kMaskBits = 64;
void SetMaskBit(BitMask64& mask, int number, bool on);
bool TestMaskBit(const BitMask64& mask, int number);
BitMask64 MaskFromSet(const std::set<int>& numbers);
void SetFromMask(const BitMask64& mask, std::set<int>& out);

using MapRect = platform::Rect;
struct MapPoint {
  int x = 0, y = 0;
  bool operator==(const MapPoint&) const = default;
};
// Integer mapping with truncating division. A "from" rectangle without width
// (or height) maps onto the "to" rectangle's left (or top) edge.
MapPoint MapPointBetweenRects(int x, int y, const MapRect& from, const MapRect& to);

std::wstring TrimWString(const std::wstring& text, wchar_t ch);


}  // namespace penpanel
