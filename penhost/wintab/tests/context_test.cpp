// The request transport and contexts: refusals, pids from the transport,
// open/overlap/enable/close with their notices in order.
#include <gtest/gtest.h>

#include "penhost/wintab/tests/wintab_fixture.h"

namespace penhost::wintab::testing {
namespace {

// Drives the server with request records and checks three things: the reply left in the section,
// the state of the contexts, and the ordered notices collected by the fixture's peers. The helpers
// send one record and read the reply of the same type straight away, because the next request
// reuses the section. Enable, Overlap and Close preset their last field to 9, a value no test
// expects back.
class ContextTest : public WintabFixture {
 protected:
  uint32_t Enable(int32_t hCtx, uint32_t on, uint32_t pid = kPid) {
    Send(EnableRecord{{REQ_WTEnable, pid}, hCtx, on, 9}, pid);
    return Reply<EnableRecord>().bRet;
  }
  uint32_t Overlap(int32_t hCtx, uint32_t top) {
    Send(OverlapRecord{{REQ_WTOverlap, kPid}, hCtx, top, 9});
    return Reply<OverlapRecord>().bRet;
  }
  uint32_t Close(int32_t hCtx, uint32_t pid = kPid) {
    Send(CloseRecord{{REQ_WTClose, pid}, hCtx, 9}, pid);
    return Reply<CloseRecord>().bRet;
  }
  GetSetRecord Get(int32_t hCtx) {
    GetSetRecord rec{};
    rec.hdr = {REQ_WTGetW, kPid};
    rec.hCtx = hCtx;
    Send(rec);
    return Reply<GetSetRecord>();
  }
  Notice N(uint32_t offset, uint64_t w, int64_t l, bool sent = false, uint32_t base = kDefaultMsgBase) {
    return Notice{WndOf(kPid), base + offset, w, l, sent};
  }
};

TEST_F(ContextTest, UnservedAndMalformedRecordsLeaveTheSectionAlone) {
  // A served request first fills the section, so an unwanted write by a refused one shows up
  // against real content.
  Send(InfoRecord{{REQ_WTInfoW, kPid}, 2, 3, 0, 0});
  const auto before = Section();
  std::vector<uint8_t> shortInfo = Bytes(InfoRecord{{REQ_WTInfoW, kPid}, 1, 1, 0, 0});
  // Still long enough to name its request type, which is returned, but too short to be answered.
  shortInfo.resize(12);
  struct Row {
    std::vector<uint8_t> bytes;
    int64_t result;
  } rows[] = {
      {Bytes(ReqHeader{REQ_WTOpenA, kPid}), REQ_WTOpenA},
      {Bytes(ReqHeader{REQ_WTConfig, kPid}), REQ_WTConfig},
      {Bytes(ReqHeader{12345, kPid}), 12345},
      {shortInfo, REQ_WTInfoW},
      {Bytes(ReqHeader{REQ_WTClose, kPid}), REQ_WTClose},
      {Bytes(ReqHeader{REQ_WTOpenW, kPid}), REQ_WTOpenW},
      {std::vector<uint8_t>(kReplySectionSize + 1, 0), 0},
      {{1, 2}, 0},
  };
  // Byte 0 holds the request type, so this record names a served request and is refused only for
  // being one byte larger than the section. The two-byte row after it cannot hold a type and
  // yields 0.
  rows[6].bytes[0] = REQ_WTInfoW;
  rows[6].result = REQ_WTInfoW;
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(Send(rows[i].bytes), rows[i].result) << "row " << i;
    EXPECT_EQ(Section(), before) << "row " << i;
  }
  EXPECT_TRUE(m_Peers.notices.empty());
}

TEST_F(ContextTest, TheSenderIsWhoTheTransportSays) {
  Open(5);
  // Another process claiming to be kPid reaches nothing of kPid's.
  const uint32_t liar = kPid + 9;
  EXPECT_EQ(Close(5, liar), 0u);
  EXPECT_EQ(Reply<CloseRecord>().hdr.PID, liar);
  // The header names kPid but the transport names the liar, so context 5 must survive, as the next
  // check shows.
  EXPECT_EQ(Send(ReqHeader{REQ_ReleaseWT, kPid}, liar), 0);
  EXPECT_EQ(Get(5).bRet, 1u);
  LOGCONTEXTW_wire ctx;
  int cls = -1;
  EXPECT_TRUE(m_Server.GetTopContext(kPid, ctx, cls));
  // Notices go to the opener's own window, whatever the record's pid said.
  EXPECT_EQ(m_Peers.notices.front().hwnd, WndOf(kPid));
}

TEST_F(ContextTest, OpenOverlapEnableCloseInOrder) {
  Open(1);
  Open(2);
  Open(2);  // already open: nothing happens
  LOGCONTEXTW_wire ctx;
  int cls = -1;
  ASSERT_TRUE(m_Server.GetTopContext(kPid, ctx, cls));
  EXPECT_EQ(ctx.lcStatus & CXS_ONTOP, CXS_ONTOP);
  EXPECT_EQ(Get(1).LogCtx.lcStatus & CXS_ONTOP, CXS_ONTOP);  // the first keeps ONTOP, unannounced
  EXPECT_EQ(Get(2).nDataSize, 212u);

  EXPECT_EQ(Overlap(2, 0), 1u);
  // Lowering the top context promotes no other, so the process has no top context and the packet
  // pushed next reaches no queue.
  EXPECT_FALSE(m_Server.GetTopContext(kPid, ctx, cls));
  m_Server.PushPacket(kPid, Sample(10));
  EXPECT_TRUE(QueuedSerials(2).empty());
  EXPECT_EQ(Overlap(1, 1), 1u);
  EXPECT_EQ(Overlap(3, 1), 0u);

  EXPECT_EQ(Enable(1, 0), 1u);
  EXPECT_EQ(Get(1).LogCtx.lcStatus & CXS_DISABLED, CXS_DISABLED);
  EXPECT_EQ(Enable(1, 1), 1u);
  EXPECT_EQ(Enable(9, 1), 0u);

  EXPECT_EQ(Close(1), 1u);
  EXPECT_EQ(Close(1), 0u);
  // Context 2 is still open but does not move up; the top stays vacant until the next open takes
  // it.
  EXPECT_FALSE(m_Server.GetTopContext(kPid, ctx, cls));  // the top handle names nothing now
  Open(3);
  EXPECT_TRUE(m_Server.GetTopContext(kPid, ctx, cls));

  const uint32_t obscured = CXS_OBSCURED, onTop = CXS_ONTOP;
  // The repeated open, the overlap of unknown handle 3, both enable changes and the second close
  // add no entry. The close notice is the only one marked as sent; the others are posted.
  const std::vector<Notice> want = {
      N(WT_CTXOPEN, 1, 4),          N(WT_CTXOPEN, 2, 4), N(WT_CTXOVERLAP, 2, obscured),
      N(WT_CTXOVERLAP, 1, onTop),   N(WT_CTXCLOSE, 1, 0, true), N(WT_CTXOPEN, 3, 4),
  };
  EXPECT_EQ(m_Peers.notices, want);
}

TEST_F(ContextTest, DisabledOpenAndNewMessageBase) {
  Open(4, false);
  EXPECT_EQ(Get(4).LogCtx.lcStatus & CXS_DISABLED, CXS_DISABLED);
  // Context 4 is the only one open, so being disabled is what keeps this packet out of its queue.
  m_Server.PushPacket(kPid, Sample(1));
  EXPECT_TRUE(QueuedSerials(4).empty());
  EXPECT_EQ(Enable(4, 1), 1u);
  EXPECT_EQ(Get(4).LogCtx.lcStatus & CXS_DISABLED, 0u);

  // The Get reply doubles as the Set request, so only the message base differs from the stored
  // context.
  GetSetRecord set = Get(4);
  set.hdr.ReqType = REQ_WTSetW;
  set.LogCtx.lcMsgBase = 0x6000;
  Send(set);
  EXPECT_EQ(Reply<GetSetRecord>().bRet, 1u);
  m_Peers.notices.clear();
  Send(CloseRecord{{REQ_WTClose, kPid}, 4, 0});
  ASSERT_EQ(m_Peers.notices.size(), 1u);
  // The close notice must use the new base, 0x6000 plus the offset, not the default one.
  EXPECT_EQ(m_Peers.notices[0], N(WT_CTXCLOSE, 4, 0, true, 0x6000));
}

TEST_F(ContextTest, ReleaseAndDeadClientsDropEverything) {
  Open(1);
  EXPECT_EQ(Send(ReqHeader{REQ_ReleaseWT, kPid}), 0);
  EXPECT_EQ(m_Server.FindContext(kPid, 1), nullptr);
  EXPECT_EQ(Send(ReqHeader{REQ_ReleaseWT, kPid + 1}, kPid + 1), 0);  // never opened: nothing

  m_Server.InitWintabServer("/nonexistent/WintabMapMode.ini");
  Open(1);
  Open(1, true, kPid + 1);
  m_Peers.dead.insert(kPid);
  // Time moves one millisecond past the watch period, and the message pump then delivers what has
  // fallen due. Only the dead process loses its context; its neighbour with the same handle number
  // keeps it.
  Advance(kProcessWatchMs + 1);
  platform::Msg msg;
  while (platform::PeekMessage(msg, true)) platform::DispatchMessage(msg);
  EXPECT_EQ(m_Server.FindContext(kPid, 1), nullptr);
  EXPECT_NE(m_Server.FindContext(kPid + 1, 1), nullptr);
}

TEST_F(ContextTest, ServicesForThePipeline) {
  m_Peers.paths[kPid] = "/opt/x/paint.exe";
  Open(1);
  std::string path;
  EXPECT_TRUE(m_Server.GetProcessPath(kPid, path));
  EXPECT_EQ(path, "/opt/x/paint.exe");
  EXPECT_FALSE(m_Server.GetProcessPath(kPid + 1, path));
  m_Peers.notices.clear();
  EXPECT_TRUE(m_Server.PostCtxOverlap(kPid, false));
  EXPECT_FALSE(m_Server.PostCtxOverlap(kPid + 1, true));
  // Only the first call leaves a notice, with status 2 (obscured); the process without a context
  // gets false and no notice.
  EXPECT_EQ(m_Peers.notices, std::vector<Notice>{N(WT_CTXOVERLAP, 1, 2)});
  m_Peers.screen = {0, 0, 2560, 1440};
  m_Server.ResetSysExtents();
  // Context 1 was opened before the screen changed, so the reset has to reach contexts that are
  // already open.
  EXPECT_EQ(Get(1).LogCtx.lcSysExtX, 2560);
}

}  // namespace
}  // namespace penhost::wintab::testing
