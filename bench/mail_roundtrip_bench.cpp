// A command and its reply between two real processes through local mail:
// this process sends a 1 KiB JSON command to mail_test_peer's mailbox and
// waits for the peer's reply in its own. Both readers are woken by the
// doorbell. Target: p99 under 2 ms.
#include <benchmark/benchmark.h>
#include <json/value.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

// Counts the replies for the benchmark thread. OnRecvMail raises the count under the lock and
// wakes the waiter; the mail's number and bytes are ignored, so any mail that reaches this mailbox
// counts as a reply.
class Replies : public foundation::ILocalMail {
 public:
  void OnRecvMail(int32_t, const foundation::ZBuffer&) override {
    std::lock_guard guard(m_Lock);
    ++m_Count;
    m_Changed.notify_all();
  }
  // The count is a running total since construction, not the replies since the call. A reply that
  // arrives before the wait starts is therefore not missed: the predicate is already true. Returns
  // false after 5 s without it.
  bool WaitFor(uint64_t count) {
    std::unique_lock guard(m_Lock);
    return m_Changed.wait_for(guard, std::chrono::seconds(5), [&] { return m_Count >= count; });
  }

 private:
  std::mutex m_Lock;
  std::condition_variable m_Changed;
  uint64_t m_Count = 0;
};

void BM_CommandAndReply(benchmark::State& state) {
  testing_support::ScopedRuntimeDir runtime;
  // Declared before mail, so it outlives the mailbox that is given its address.
  Replies replies;
  foundation::ZLocalMail mail(foundation::ZLocalMail::kDriverMailSize);
  if (mail.CreateMail("NORVI_CfgAppMail", &replies, foundation::ZLocalMail::kSendViewSize) !=
      foundation::kMailSuccess) {
    return state.SkipWithError("own mailbox not created");
  }
  mail.StartRecv();
  testing_support::ChildProcess peer(MAIL_TEST_PEER, {"mailbox", "NORVI_DriverMail", "10240"});
  // Process start stays out of the timing: the first command goes out only once the peer's mailbox
  // exists.
  if (!testing_support::WaitUntil([] { return foundation::ZLocalMail::IsMailExist("NORVI_DriverMail"); }, 20000)) {
    return state.SkipWithError("peer mailbox not there");
  }
  Json::Value request;
  request["cmd"] = 6;
  request["SenderMailName"] = "NORVI_CfgAppMail";
  request["param"]["pad"] = std::string(900, 'x');
  const std::string text = foundation::json::ToStyled(request);

  std::vector<double> us;
  uint64_t sent = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // sent grows only after a successful send, since || stops at the first failure. Round n waits
    // for a total of n replies, so one command is under way at a time.
    if (mail.SendMail("NORVI_DriverMail", text, 666) != foundation::kMailSuccess || !replies.WaitFor(++sent)) {
      state.SkipWithError("no reply");
      break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  // A failed round leaves the loop by break, so this goodbye is sent then too.
  Json::Value quit;
  quit["cmd"] = -1;
  (void)mail.SendMail("NORVI_DriverMail", foundation::json::ToStyled(quit), 666);
  peer.WaitExit(5000);
  mail.StopRecv();
  if (us.empty()) return;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  // With 2000 samples this is index 1980 and the median is index 1000. The index stays below
  // size() for any list that is not empty, hence the return above.
  state.counters["p99_us"] = us[us.size() * 99 / 100];
}

}  // namespace

BENCHMARK(BM_CommandAndReply)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK_MAIN();
