// Refusals logged once per peer and interval, with the count left out.

#include "penpanel/base/refusal_log.h"

#include <gtest/gtest.h>

namespace penpanel {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

TEST(RefusalLog, OncePerPeerAndIntervalWithTheCountLeftOut) {
  RefusalLog log(milliseconds(1000));
  const Clock::time_point t0 = Clock::now();
  struct Step {
    int atMs;
    const char* peer;
    const char* want;  // "" when nothing is written
  } steps[] = {
      {0, "p1", "refused"},
      {10, "p1", ""},
      {20, "p2", "refused"},  // another peer has its own interval
      {999, "p1", ""},
      {1000, "p1", "refused (2 more from p1 not logged)"},
      {1500, "p2", "refused"},
      {1600, "p2", ""},
      {5000, "p1", "refused"},
      {5000, "p2", "refused (1 more from p2 not logged)"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(log.Note(s.peer, "refused", t0 + milliseconds(s.atMs)), QString::fromUtf8(s.want))
        << s.peer << " at " << s.atMs << " ms";
  }
}

// Many peers at once share one entry beyond the limit, so the memory stays
// bounded and they still cost one line per interval together.
TEST(RefusalLog, PeersBeyondTheLimitShareOneEntry) {
  RefusalLog log(milliseconds(1000));
  const Clock::time_point t0 = Clock::now();
  int written = 0;
  for (size_t i = 0; i < kRefusalLogPeers + 500; ++i)
    written += !log.Note(QString::number(i), "refused", t0).isEmpty();
  EXPECT_EQ(written, static_cast<int>(kRefusalLogPeers) + 1);
  // Quiet for an interval: the remembered peers make room again.
  EXPECT_FALSE(log.Note("new", "refused", t0 + milliseconds(2000)).isEmpty());
}

}  // namespace
}  // namespace penpanel
