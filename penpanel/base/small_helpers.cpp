#include "penpanel/base/small_helpers.h"

#include <QDateTime>
#include <QUuid>

#include <bit>

namespace penpanel {

namespace {

constexpr int64_t kKiB = 1024;
constexpr int64_t kMiB = 1048576;


}  // namespace

int64_t GetCurrentMSecs() { return QDateTime::currentMSecsSinceEpoch(); }

QString FormatDateTime(int64_t msecs, int mode) {
  const QDateTime t = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
  const QDate d = t.date();
  const QTime h = t.time();
  switch (mode) {
    case kDateTimeDate: return QString::asprintf("%4d-%02d-%02d", d.year(), d.month(), d.day());
    case kDateTimeTime: return QString::asprintf("%02d:%02d:%02d", h.hour(), h.minute(), h.second());
    case kDateTimeDateHour: return QString::asprintf("%4d-%02d-%02d %02d", d.year(), d.month(), d.day(), h.hour());
    case kDateTimeDateMinute:
      return QString::asprintf("%4d-%02d-%02d %02d:%02d", d.year(), d.month(), d.day(), h.hour(), h.minute());
    case kDateTimeMonthDay: return QString::asprintf("%02d-%02d", d.month(), d.day());
    default:
      return QString::asprintf("%4d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), h.hour(), h.minute(),
                               h.second());
  }
}

QString FormatDuration(int64_t seconds) {
  return QString("%1:%2:%3")
      .arg(seconds / 3600, 2)
      .arg((seconds % 3600) / 60, 2)
      .arg(seconds % 60, 2);
}

QString FormatFileSize(int64_t bytes) {
  if (bytes < kKiB) return QString::asprintf("%ldB", static_cast<long>(bytes));
  if (bytes < kMiB) return QString::asprintf("%0.2fK", static_cast<double>(bytes) / kKiB);
  return QString::asprintf("%0.2fM", static_cast<double>(bytes) / kMiB);
}

QString CreateUuidString() { return QUuid::createUuid().toString().toLower(); }

int CountSetBits(uint32_t value) { return std::popcount(value); }

void SetMaskBit(BitMask64& mask, int number, bool on) {
  if (number < 1 || number > kMaskBits) return;
  const int bit = number - 1;
  const uint32_t m = 1u << (bit % 32);
  uint32_t& word = mask.words[bit / 32];
  word = on ? (word | m) : (word & ~m);
}

bool TestMaskBit(const BitMask64& mask, int number) {
  if (number < 1 || number > kMaskBits) return false;
  const int bit = number - 1;
  return (mask.words[bit / 32] >> (bit % 32)) & 1u;
}

BitMask64 MaskFromSet(const std::set<int>& numbers) {
  BitMask64 mask;
  for (int n : numbers) SetMaskBit(mask, n, true);
  return mask;
}

void SetFromMask(const BitMask64& mask, std::set<int>& out) {
  out.clear();
  for (int n = 1; n <= kMaskBits; ++n)
    if (TestMaskBit(mask, n)) out.insert(n);
}

MapPoint MapPointBetweenRects(int x, int y, const MapRect& from, const MapRect& to) {
  const int64_t fw = static_cast<int64_t>(from.right) - from.left;
  const int64_t fh = static_cast<int64_t>(from.bottom) - from.top;
  MapPoint p{to.left, to.top};
  if (fw != 0) p.x = static_cast<int>(to.left + (static_cast<int64_t>(to.right) - to.left) * (x - from.left) / fw);
  if (fh != 0) p.y = static_cast<int>(to.top + (static_cast<int64_t>(to.bottom) - to.top) * (y - from.top) / fh);
  return p;
}

std::wstring TrimWString(const std::wstring& text, wchar_t ch) {
  const size_t begin = text.find_first_not_of(ch);
  if (begin == std::wstring::npos) return {};
  return text.substr(begin, text.find_last_not_of(ch) - begin + 1);
}

}  // namespace penpanel
