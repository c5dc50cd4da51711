// Information categories: byte-exact answers, through the reply section.
#include <gtest/gtest.h>

#include "penhost/wintab/info_categories.h"
#include "penhost/wintab/tests/wintab_fixture.h"

namespace penhost::wintab::testing {
namespace {

// Asks for one category and index at a time and compares the raw reply section with expected
// bytes. Info returns a copy of the whole section, so offsets in the tests count from
// kInfoDataOffset, where the answer's data begins. The 7 preset in bRespond tells an answer that
// sets the flag from one that leaves it alone.
class InfoTest : public WintabFixture {
 protected:
  // Sends WTInfo and returns the section after it.
  std::vector<uint8_t> Info(uint32_t cat, uint32_t idx, bool wide = true, uint32_t pid = kPid) {
    InfoRecord rec{};
    rec.hdr = {wide ? REQ_WTInfoW : REQ_WTInfoA, pid};
    rec.wCategory = cat;
    rec.nIndex = idx;
    rec.bRespond = 7;  // left alone unless the answer gives one
    EXPECT_EQ(Send(rec, pid), rec.hdr.ReqType);
    return Section();
  }
  static uint32_t U32(const std::vector<uint8_t>& s, size_t off) { return LoadRecord<uint32_t>(s.data() + off); }
  static std::u16string Wide(const std::vector<uint8_t>& s, size_t off) {
    std::u16string out;
    // Reads little-endian byte pairs up to a pair of zeros, so the text must be terminated within
    // the section.
    for (size_t i = off; s[i] || s[i + 1]; i += 2) out.push_back(static_cast<char16_t>(s[i] | s[i + 1] << 8));
    return out;
  }
};

TEST_F(InfoTest, SizesAndRespondFlagsPerCategory) {
  struct Row {
    uint32_t cat, idx;
    bool wide;
    uint32_t size, respond;
  } rows[] = {
      {0, 0, true, 2048, 7},   {1, 4, true, 432, 7},   {2, 3, true, 4, 1},     {2, 5, true, 0, 7},
      {3, 0, true, 212, 7},    {4, 9, true, 212, 7},   {400, 0, false, 0, 7},  {400, 0, true, 212, 7},
      {500, 0, true, 212, 7},  {100, 3, true, 1128, 7}, {101, 0, true, 0, 7},  {200, 1, true, 10, 1},
      {201, 1, true, 32, 1},   {202, 1, true, 14, 1},   {200, 6, true, 304, 1}, {201, 6, true, 40, 1},
      {202, 6, true, 14, 1},   {200, 21, true, 0, 1},   {201, 10, true, 8, 1},  {201, 11, true, 1, 1},
      {203, 1, true, 0, 7},    {300, 1, true, 0, 7},    {77, 1, true, 0, 7},
  };
  // A size of 0 has two forms: cursor 200 has no data for item 21 yet still sets the flag to 1,
  // while category 203, past the third cursor, leaves it at 7. Categories 1 and 100 return their
  // whole block even for a nonzero index.
  for (const Row& r : rows) {
    const auto s = Info(r.cat, r.idx, r.wide);
    const auto rec = LoadRecord<InfoRecord>(s.data());
    EXPECT_EQ(rec.nDataSize, r.size) << "category " << r.cat << " index " << r.idx << " wide " << r.wide;
    EXPECT_EQ(rec.bRespond, r.respond) << "category " << r.cat << " index " << r.idx;
  }
}

TEST_F(InfoTest, InterfaceStatusAndDeviceBlocks) {
  auto s = Info(1, 4);
  const size_t d = kInfoDataOffset;
  EXPECT_EQ(Wide(s, d), u"Wintab Digitizer Services");
  EXPECT_EQ(LoadRecord<uint16_t>(s.data() + d + 400), 0x0200);
  EXPECT_EQ(U32(s, d + 404), 1u);
  EXPECT_EQ(U32(s, d + 408), 3u);
  EXPECT_EQ(U32(s, d + 416), 4u);
  EXPECT_EQ(U32(s, d + 420), 212u);

  const std::pair<uint32_t, uint32_t> status[] = {{3, 266}, {4, 1472}, {6, 1}, {7, 0xFFFFFFFF}, {8, 2}};
  for (auto [idx, value] : status) EXPECT_EQ(U32(Info(2, idx), d), value) << "status index " << idx;

  s = Info(100, 0);
  EXPECT_EQ(Wide(s, d), u"Tablet");
  EXPECT_EQ(U32(s, d + 400), 4u);
  EXPECT_EQ(U32(s, d + 416), 0x15F7u);
  // Each axis takes 16 bytes: minimum, maximum, units, resolution. X starts at 440, which puts its
  // maximum at 444 and its resolution at 452; Y follows at 456. Resolutions are 16.16 fixed point,
  // so 2000 is stored as 2000 shifted left by 16.
  EXPECT_EQ(U32(s, d + 444), 50800u);                // DVC_X axMax
  EXPECT_EQ(U32(s, d + 452), 2000u << 16);           // DVC_X resolution
  EXPECT_EQ(U32(s, d + 460), 31750u);                // DVC_Y axMax
  EXPECT_EQ(U32(s, d + 492), 8191u);                 // DVC_NPRESSURE axMax
  EXPECT_EQ(U32(s, d + 516), 2u);                    // DVC_TPRESSURE raw resolution
  // U32 reads unsigned, so without the cast -900 would appear as 4294966396.
  EXPECT_EQ(static_cast<int32_t>(U32(s, d + 536)), -900);  // altitude axMin
  EXPECT_EQ(U32(s, d + 524), 3600u);
  // The three orientation axes end at 520 + 48 = 568; the rest of the block up to 1128 must be
  // zero.
  for (size_t i = 568; i < 1128; i += 4) ASSERT_EQ(U32(s, d + i), 0u) << "offset " << i;
}

TEST_F(InfoTest, CursorItems) {
  auto s = Info(201, 6);
  // The length is given because the text contains zeros: 4 + 7 + 8 units for the three names and
  // one closing zero make 20 units, or 40 bytes.
  const std::u16string tip(u"tip\0barrel\0barrel2\0\0", 20);
  EXPECT_EQ(std::memcmp(s.data() + kInfoDataOffset, tip.data(), 40), 0);
  s = Info(202, 6);
  // Six letters and the terminating zero, two bytes each, make 14.
  EXPECT_EQ(std::memcmp(s.data() + kInfoDataOffset, u"eraser", 14), 0);
  struct Row {
    uint32_t cat, idx, value;
  } rows[] = {{200, 3, 0x13FF}, {201, 3, 0x15F7}, {201, 15, 0x1B817615}, {202, 16, 1},
              {202, 19, 5},     {200, 20, 0x4801}, {201, 20, 0x0822},     {202, 20, 0x082A}};
  for (const Row& r : rows) EXPECT_EQ(U32(Info(r.cat, r.idx), kInfoDataOffset), r.value) << r.cat << "/" << r.idx;
  s = Info(200, 8);
  const uint8_t sysmap[] = {2, 1, 4, 7, 0};
  EXPECT_EQ(std::memcmp(s.data() + kInfoDataOffset, sysmap, 5), 0);
}

TEST_F(InfoTest, DefaultContextsFollowTheScreenAndTheCaller) {
  // The caller's executable path alone decides which default context it gets: the first process
  // receives screen coordinates, the second the normalised 65536 range.
  m_Peers.paths[kPid] = "/opt/paint/mypaint";
  m_Peers.paths[kPid + 1] = "/home/u/Programs/SAI2.exe";
  auto s = Info(3, 0);
  auto ctx = LoadRecord<LOGCONTEXTW_wire>(s.data() + kInfoDataOffset);
  EXPECT_EQ(std::u16string(ctx.lcName), u"Norvi_DEFCONTEXT");
  EXPECT_EQ(ctx.lcOptions, 3u);
  EXPECT_EQ(ctx.lcStatus, 4u);
  EXPECT_EQ(ctx.lcLocks, 31u);
  EXPECT_EQ(ctx.lcMsgBase, 0x7FF0u);
  EXPECT_EQ(ctx.lcPktData, 0x15F7u);
  EXPECT_EQ(ctx.lcInExtX, 50800);
  // The fixture's virtual screen starts left of the origin, so a negative origin has to pass
  // through unchanged.
  EXPECT_EQ(ctx.lcOutOrgX, -1920);
  EXPECT_EQ(ctx.lcOutExtX, 3840);
  EXPECT_EQ(ctx.lcOutExtY, 1080);
  EXPECT_EQ(ctx.lcSysOrgX, -1920);
  EXPECT_EQ(ctx.lcSensX, 0x10000u);

  s = Info(3, 0, true, kPid + 1);
  ctx = LoadRecord<LOGCONTEXTW_wire>(s.data() + kInfoDataOffset);
  EXPECT_EQ(ctx.lcOutOrgX, 0);
  EXPECT_EQ(ctx.lcOutOrgY, 0);
  EXPECT_EQ(ctx.lcOutExtX, 65536);
  EXPECT_EQ(ctx.lcOutExtY, 65536);
  EXPECT_EQ(ctx.lcSysExtX, 3840);  // the system extents stay the screen's

  const std::pair<uint32_t, std::u16string> names[] = {
      {4, u"Norvi_DEFSYSCTX"}, {400, u"Norvi_DDCTXS"}, {500, u"Norvi_DSCTXS"}};
  // MakeDefaultContext leaves lcOptions at 12, which only category 400 keeps; 4 and 500 must end
  // up with 3 and 2.
  const uint32_t options[] = {3, 12, 2};
  for (int i = 0; i < 3; ++i) {
    // The section is a temporary here; the record is loaded before it is destroyed at the end of
    // the statement.
    ctx = LoadRecord<LOGCONTEXTW_wire>(Info(names[i].first, 0).data() + kInfoDataOffset);
    EXPECT_EQ(std::u16string(ctx.lcName), names[i].second);
    EXPECT_EQ(ctx.lcOptions, options[i]);
  }
}

TEST_F(InfoTest, AnsiAndWideAgreeExceptCategory400) {
  // Category 400 is left out because its ANSI form returns no data. For the rest, even names come
  // back as the same UTF-16 bytes in both forms.
  const std::pair<uint32_t, uint32_t> asks[] = {{1, 1}, {2, 4}, {3, 0}, {100, 0}, {201, 1}, {202, 6}};
  for (auto [cat, idx] : asks) {
    auto a = Info(cat, idx, false);
    auto w = Info(cat, idx, true);
    a[0] = w[0] = 0;  // the request codes differ
    EXPECT_EQ(a, w) << "category " << cat;
  }
}

}  // namespace
}  // namespace penhost::wintab::testing
