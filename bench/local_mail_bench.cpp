// One local mail sent and received through a real section: probe, open, slot
// lock, write, and the owner's locked read and clear. No poll wait is
// included. Target: under 20 µs median for a 1 KiB JSON mail.
#include <benchmark/benchmark.h>
#include <json/value.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "foundation/json_helpers.h"
#include "foundation/local_mail.h"

namespace {

// A private runtime folder for the run, in memory when the system has one.
class BenchRuntime {
 public:
  BenchRuntime() {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string tmpl = base + "/pensuite-bench-XXXXXX";
    if (mkdtemp(tmpl.data())) m_Dir = tmpl;
    setenv("PENSUITE_RUNTIME_DIR", m_Dir.c_str(), 1);
  }
  ~BenchRuntime() {
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
  }

 private:
  std::filesystem::path m_Dir;
};

std::string KiloJsonMail() {
  Json::Value mail;
  mail["cmd"] = 6;
  mail["SenderMailName"] = "NORVI_CfgAppMail";
  mail["param"]["UUID"] = "/dev/hidraw3_DEV02";
  std::string text = foundation::json::ToStyled(mail);
  mail["param"]["pad"] = std::string(1024 - text.size() - 16, 'x');
  return foundation::json::ToStyled(mail);
}

// range(0): the owner's mailbox size, which is also the sender's view.
void BM_SendAndReceive(benchmark::State& state) {
  BenchRuntime runtime;
  const auto size = static_cast<uint32_t>(state.range(0));
  foundation::ZLocalMail owner, sender(size);
  if (owner.CreateMail("BenchBox", nullptr, size) != foundation::kMailSuccess) {
    state.SkipWithError("mailbox not created");
    return;
  }
  const std::string mail = KiloJsonMail();
  int32_t value = 0;
  foundation::ZBuffer bytes;
  for (auto _ : state) {
    if (sender.SendMail("BenchBox", mail, 666) != foundation::kMailSuccess ||
        owner.RecvMail(value, bytes) != foundation::kMailSuccess) {
      state.SkipWithError("mail lost");
      break;
    }
    benchmark::DoNotOptimize(bytes.Data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(mail.size()));
  state.counters["mail_bytes"] = static_cast<double>(mail.size());
}
BENCHMARK(BM_SendAndReceive)
    ->Arg(foundation::ZLocalMail::kDriverMailSize)
    ->Arg(foundation::ZLocalMail::kSendViewSize)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
