// Dispatch of a parsed settings command on the mailbox reader worker: from the
// parsed request to the handler, with the log closed and no monitor window.

#include <benchmark/benchmark.h>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"
#include "penhost/main_frame.h"
#include "penhost/tests/quiet_driver_seams.h"

namespace {

class CountingSeams : public penhost_test::QuietDriverSeams {
 public:
  bool RunDriverCmd(int cmd, const Json::Value&) override {
    benchmark::DoNotOptimize(++m_Runs);
    return true;
  }

 private:
  int m_Runs = 0;
};

void Dispatch(benchmark::State& state, const char* text) {
  foundation::ZLocalMail mail;
  CountingSeams seams;
  penhost::ZMainFrame frame(mail, seams);
  Json::Value request;
  foundation::json::Parse(text, request);
  for (auto _ : state) frame.DispatchDriverCmd(request);
}

void BM_DispatchKeepAlive(benchmark::State& state) {
  Dispatch(state, R"({"cmd":2,"param":{"Brand":"NORVI"},"SenderMailName":"NORVI_CfgAppMail"})");
}
void BM_DispatchTabletInfo(benchmark::State& state) {
  Dispatch(state, R"({"cmd":3,"param":{"UUID":"/dev/x_DEV02"},"SenderMailName":"NORVI_CfgAppMail"})");
}

}  // namespace

BENCHMARK(BM_DispatchKeepAlive);
BENCHMARK(BM_DispatchTabletInfo);
BENCHMARK_MAIN();
