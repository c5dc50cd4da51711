// Packets: scaling, orientation, the queue rules of every retrieval request,
// and the proximity rules on a manual clock.
#include <gtest/gtest.h>

#include "penhost/wintab/tests/wintab_fixture.h"

namespace penhost::wintab::testing {
namespace {

TEST(PacketBuildTest, AxisScaling) {
  struct Row {
    int32_t in, inExt, outOrg, outExt, want;
  } rows[] = {
      {0, 65535, -1920, 3840, -1920}, {65535, 65535, -1920, 3840, 1920}, {0, 65535, -1920, -3840, 1920},
      {65535, -65535, 0, 3840, 0},    {100, 0, 17, 3840, 17},           {32767, 65535, 0, 65536, 32767},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ScaleAxis(r.in, r.inExt, r.outOrg, r.outExt), r.want) << r.in << " of " << r.inExt;
  }
}

TEST(PacketBuildTest, Orientation) {
  struct Row {
    int8_t tx, ty;
    int32_t azimuth, altitude;
  } rows[] = {{0, 0, 0, 900},     {30, 40, 368, 400}, {10, 0, 899, 800},  {-10, 0, 2700, 800},
              {0, -10, 1800, 800}, {0, 10, 0, 800},    {90, 90, 449, -372}};
  for (const Row& r : rows) {
    EXPECT_EQ(OrientationAzimuth(r.tx, r.ty), r.azimuth) << int(r.tx) << "," << int(r.ty);
    EXPECT_EQ(OrientationAltitude(r.tx, r.ty), r.altitude) << int(r.tx) << "," << int(r.ty);
  }
}

class PacketTest : public WintabFixture {
 protected:
  // Opens context 1 and delivers one sample with cursor 0, so no rule runs
  // for the later ones while they come without a pause.
  void OpenQuiet(uint32_t options = CXO_MESSAGES) {
    Open(1, true, kPid, options);
    m_Server.PushPacket(kPid, Sample(0, 0, 0));
    Drop(1);
  }
  void Drop(int32_t hCtx) {
    PacketsRecord rec{};
    rec.hdr = {REQ_WTPacketsGet, kPid};
    rec.hCtx = hCtx;
    rec.cMaxPkts = 1000;
    Send(rec);
    m_Peers.notices.clear();
  }
  void Push(int n) {
    for (int i = 0; i < n; ++i) {
      Advance(5);
      m_Server.PushPacket(kPid, Sample(i, 10, 0));
    }
  }
  DataRecord Data(uint32_t code, uint32_t begin, uint32_t end, uint32_t max) {
    Send(DataRecord{{code, kPid}, 1, begin, end, max, 0, 0, 0, 0});
    return Reply<DataRecord>();
  }
  std::vector<uint32_t> DataSerials(const DataRecord& r) {
    const auto s = Section();
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < r.cPkts; ++i) {
      out.push_back(LoadRecord<WintabPacket>(s.data() + kDataDataOffset + i * 72).pkSerialNumber);
    }
    return out;
  }
};

TEST_F(PacketTest, PacketFieldsAndNotice) {
  OpenQuiet();
  WintabSample s = Sample(65535, 4000, 0);
  s.tiltX = 30;
  s.tiltY = 40;
  s.time = 1234;
  Advance(5);
  m_Server.PushPacket(kPid, s);
  ASSERT_EQ(m_Peers.notices.size(), 1u);
  EXPECT_EQ(m_Peers.notices[0], (Notice{WndOf(kPid), kDefaultMsgBase + WT_PACKET, 1, 1, false}));

  Send(PacketRecord{{REQ_WTPacket, kPid}, 1, 1, 0, 0, 0, {}});
  const auto r = Reply<PacketRecord>();
  EXPECT_EQ(r.nDataSize, 72u);
  EXPECT_EQ(r.dwPktData, 0x15F7u);
  EXPECT_EQ(r.vData.pkContext, 1u);
  EXPECT_EQ(r.vData.pkTime, 1234u);
  EXPECT_EQ(r.vData.pkChanged, 0x15D4u);
  EXPECT_EQ(r.vData.pkSerialNumber, 1u);
  EXPECT_EQ(r.vData.pkButtons, 1u);
  EXPECT_EQ(r.vData.pkX, 1920);
  EXPECT_EQ(r.vData.pkNormalPressure, 4000u);
  EXPECT_EQ(r.vData.pkTangentPressure, 4000u);
  EXPECT_EQ(r.vData.orAzimuth, 368);
  EXPECT_EQ(r.vData.orAltitude, 400);

  m_Server.SetHeldMouseButtons(kHeldRight);
  Push(1);
  m_Server.SetHeldMouseButtons(kHeldRight | kHeldMiddle);
  Push(1);
  Send(PacketsRecord{{REQ_WTPacketsGet, kPid}, 1, 10, 0, 0, 0, 0});
  const auto s2 = Section();
  EXPECT_EQ(LoadRecord<WintabPacket>(s2.data() + kPacketsDataOffset).pkButtons, 2u);
  EXPECT_EQ(LoadRecord<WintabPacket>(s2.data() + kPacketsDataOffset + 72).pkButtons, 4u);
}

TEST_F(PacketTest, WithoutMessagesOptionNoPacketNotice) {
  OpenQuiet(0);
  Push(3);
  EXPECT_TRUE(m_Peers.notices.empty());
  EXPECT_EQ(QueuedSerials(1).size(), 3u);
}

TEST_F(PacketTest, FullQueueDropsItsOldest) {
  OpenQuiet();  // serial 0 was taken
  Push(101);
  const auto serials = QueuedSerials(1);
  ASSERT_EQ(serials.size(), 100u);
  EXPECT_EQ(serials.front(), 2u);
  EXPECT_EQ(serials.back(), 101u);
}

TEST_F(PacketTest, QueueSizeLimits) {
  OpenQuiet();
  const std::pair<uint32_t, uint32_t> sizes[] = {{0, 0}, {5, 1}, {kMaxQueueCapacity + 1, 0}, {0xFFFFFFFF, 0}};
  for (auto [size, ok] : sizes) {
    Send(QueueSizeSetRecord{{REQ_WTQueueSizeSet, kPid}, 1, size, 9});
    EXPECT_EQ(Reply<QueueSizeSetRecord>().bRet, ok) << size;
  }
  Send(QueueSizeGetRecord{{REQ_WTQueueSizeGet, kPid}, 1, 0});
  EXPECT_EQ(Reply<QueueSizeGetRecord>().dwRet, 5u);
  Push(8);
  EXPECT_EQ(QueuedSerials(1), (std::vector<uint32_t>{4, 5, 6, 7, 8}));
  Send(QueueSizeGetRecord{{REQ_WTQueueSizeGet, kPid}, 2, 9});
  EXPECT_EQ(Reply<QueueSizeGetRecord>().dwRet, 0u);
}

TEST_F(PacketTest, TakeBySerialAndDataRanges) {
  OpenQuiet();  // serial 0 gone; queue 1..7 next
  Push(7);
  Send(PacketRecord{{REQ_WTPacket, kPid}, 1, 5, 0, 0, 0, {}});
  EXPECT_EQ(Reply<PacketRecord>().vData.pkSerialNumber, 5u);
  EXPECT_EQ(QueuedSerials(1), (std::vector<uint32_t>{1, 2, 3, 4, 6, 7}));
  Send(PacketRecord{{REQ_WTPacket, kPid}, 1, 5, 0, 0, 0, {}});
  EXPECT_EQ(Reply<PacketRecord>().nDataSize, 0u);

  EXPECT_EQ(DataSerials(Data(REQ_WTDataPeek, 2, 6, 10)), (std::vector<uint32_t>{2, 3, 4, 6}));
  EXPECT_EQ(DataSerials(Data(REQ_WTDataGet, 2, 6, 2)), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(Data(REQ_WTDataGet, 2, 6, 0).cPkts, 0u);
  EXPECT_EQ(Data(REQ_WTDataGet, 2, 6, 0xFFFFFFFF).cPkts, 0u);  // negative as a signed count
  EXPECT_EQ(QueuedSerials(1), (std::vector<uint32_t>{1, 4, 6, 7}));

  Send(QueuePacketsExRecord{{REQ_WTQueuePacketsEx, kPid}, 1, 0, 0, 0});
  auto ex = Reply<QueuePacketsExRecord>();
  EXPECT_EQ(ex.nOldNumber, 1u);
  EXPECT_EQ(ex.nNewNumber, 7u);
  Drop(1);
  Send(QueuePacketsExRecord{{REQ_WTQueuePacketsEx, kPid}, 1, 0, 0, 0});
  ex = Reply<QueuePacketsExRecord>();
  EXPECT_EQ(ex.nOldNumber, 8u);
  EXPECT_EQ(ex.nNewNumber, 8u);
  EXPECT_EQ(ex.bRet, 1u);
}

TEST_F(PacketTest, OneReplyCarriesAtMost141Packets) {
  OpenQuiet();
  Send(QueueSizeSetRecord{{REQ_WTQueueSizeSet, kPid}, 1, 200, 0});
  Push(150);
  Send(PacketsRecord{{REQ_WTPacketsGet, kPid}, 1, 1000, 0, 0, 0, 0});
  auto r = Reply<PacketsRecord>();
  EXPECT_EQ(r.cPkts, 141u);
  EXPECT_EQ(r.nDataSize, 141u * 72);
  EXPECT_EQ(QueuedSerials(1).size(), 9u);
  EXPECT_EQ(Data(REQ_WTDataPeek, 0, 0xFFFFFFFF, 1000).cPkts, 9u);
}

TEST_F(PacketTest, DisabledContextAnswersEmpty) {
  OpenQuiet();
  Push(3);
  GetSetRecord set{};
  set.hdr = {REQ_WTGetW, kPid};
  set.hCtx = 1;
  Send(set);
  set = Reply<GetSetRecord>();
  set.hdr.ReqType = REQ_WTSetW;
  set.LogCtx.lcStatus |= CXS_DISABLED;  // WTSetW sets the mark alone: packets still queue
  Send(set);
  Send(PacketsRecord{{REQ_WTPacketsGet, kPid}, 1, 10, 0, 0, 0, 0});
  EXPECT_EQ(Reply<PacketsRecord>().cPkts, 0u);
  Send(PacketRecord{{REQ_WTPacket, kPid}, 1, 2, 0, 0, 0, {}});
  EXPECT_EQ(Reply<PacketRecord>().nDataSize, 0u);
  EXPECT_EQ(QueuedSerials(1).size(), 3u);  // peek ignores the mark
}

TEST_F(PacketTest, FirstSampleAndTheTwoSecondRule) {
  m_Peers.paths[kPid] = "/opt/krita/bin/krita";
  Open(1);
  m_Peers.notices.clear();
  Advance(10000);
  m_Server.PushPacket(kPid, Sample(100, 50, 1));  // cursor 1 after the all-zero last sample
  const auto prox = [&](int64_t l) { return Notice{WndOf(kPid), kDefaultMsgBase + WT_PROXIMITY, 1, l, false}; };
  const auto pkt = [&](uint64_t serial) { return Notice{WndOf(kPid), kDefaultMsgBase + WT_PACKET, serial, 1, false}; };
  // The lift packet (serial 0) is emptied again by the 2-second rule.
  EXPECT_EQ(m_Peers.notices, (std::vector<Notice>{pkt(0), prox(kProximityEnter), pkt(1)}));
  EXPECT_EQ(QueuedSerials(1), std::vector<uint32_t>{1});

  // The timer posts the leave notice once more than 2 s passed.
  m_Peers.notices.clear();
  platform::Msg msg;
  for (int i = 0; i < 3; ++i) {
    Advance(1000);
    while (platform::PeekMessage(msg, true)) platform::DispatchMessage(msg);
  }
  EXPECT_EQ(m_Peers.notices, std::vector<Notice>{prox(kProximityLeave)});
  EXPECT_TRUE(QueuedSerials(1).empty());
}

TEST_F(PacketTest, SaiLiftsThePenAfterAPause) {
  m_Peers.paths[kPid] = "/home/u/Easy Paint Tool SAI/sai.exe";
  Open(1);
  m_Server.PushPacket(kPid, Sample(0, 10, 1));  // the cursor change brings the pen in
  Advance(10);
  m_Server.PushPacket(kPid, Sample(1, 10, 1));
  Drop(1);
  Advance(150);
  m_Server.PushPacket(kPid, Sample(2, 10, 1));
  const auto prox = [&](int64_t l) { return Notice{WndOf(kPid), kDefaultMsgBase + WT_PROXIMITY, 1, l, false}; };
  ASSERT_EQ(m_Peers.notices.size(), 6u);
  EXPECT_EQ(m_Peers.notices[0], prox(kProximityLeave));
  EXPECT_EQ(m_Peers.notices[4], prox(kProximityEnter));
  Send(PacketsRecord{{REQ_WTPacketsGet, kPid}, 1, 10, 0, 0, 0, 0});
  const auto s = Section();
  ASSERT_EQ(LoadRecord<PacketsRecord>(s.data()).cPkts, 4u);
  for (int i = 0; i < 3; ++i) {
    const auto p = LoadRecord<WintabPacket>(s.data() + kPacketsDataOffset + i * 72);
    EXPECT_EQ(p.pkNormalPressure, 0u) << i;
    EXPECT_EQ(p.pkX, ScaleAxis(1, 65535, -1920, 3840)) << i;  // at the previous position
  }
  EXPECT_EQ(LoadRecord<WintabPacket>(s.data() + kPacketsDataOffset + 3 * 72).pkNormalPressure, 10u);
}

TEST_F(PacketTest, ButtonsSuppressedPerApplication) {
  Json::Value doc;
  doc["Disable_pkButtons"].append("  PaintNoBtn ");
  m_Server.Rules().LoadFromJson(doc);
  m_Peers.paths[kPid] = "/opt/paintnobtn2/PaintNoBtn2.exe";
  m_Peers.paths[kPid + 1] = "/opt/other/other.exe";
  Open(1);
  Open(1, true, kPid + 1);
  m_Server.PushPacket(kPid, Sample(5, 300, 1));
  m_Server.PushPacket(kPid + 1, Sample(5, 300, 1));
  Send(PacketsRecord{{REQ_WTPacketsGet, kPid}, 1, 10, 0, 0, 0, 0});
  EXPECT_EQ(LoadRecord<WintabPacket>(Section().data() + kPacketsDataOffset).pkButtons, 0u);
  Send(PacketsRecord{{REQ_WTPacketsGet, kPid + 1}, 1, 10, 0, 0, 0, 0}, kPid + 1);
  auto s = Section();
  const auto n = LoadRecord<PacketsRecord>(s.data()).cPkts;
  ASSERT_GE(n, 1u);
  EXPECT_EQ(LoadRecord<WintabPacket>(s.data() + kPacketsDataOffset + (n - 1) * 72).pkButtons, 1u);
}

}  // namespace
}  // namespace penhost::wintab::testing
