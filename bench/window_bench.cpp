// The message system's hot paths: a posted message through the queue, and
// copied data handed to a window of another thread (as a Wintab request is).
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/window/endpoint.h"
#include "platform/window/message_loop.h"
#include "platform/window/window.h"

namespace {

// Answers copied data with its byte count and never reads the bytes, so the benchmarks time the
// delivery and not a handler's work.
int64_t CountBytes(platform::WindowHandle hwnd, uint32_t msg, uint64_t wParam, int64_t lParam) {
  if (msg == platform::WM_COPYDATA) return reinterpret_cast<const platform::CopyData*>(lParam)->cbData;
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

void BM_PostAndGetMessage(benchmark::State& state) {
  const platform::WindowHandle hwnd = platform::CreateWindow("", "", &CountBytes, nullptr);
  platform::Msg msg;
  for (auto _ : state) {
    // Posting and getting happen on one thread, so the message is already queued when GetMessage
    // looks for it.
    platform::PostMessage(hwnd, platform::WM_USER, 1, 2);
    platform::GetMessage(msg);
    platform::DispatchMessage(msg);
  }
  platform::DestroyWindow(hwnd);
}
BENCHMARK(BM_PostAndGetMessage);

void BM_CopyDataToAnotherThread(benchmark::State& state) {
  std::atomic<platform::WindowHandle> hwnd{0};
  std::atomic<platform::WindowHandle> control{0};
  std::thread owner([&] {
    // Both windows are created on the owner thread, whose loop serves them. hwnd is stored last,
    // so once the wait below sees it set, control is set too.
    control = platform::CreateWindow("", "", &CountBytes, nullptr);
    hwnd = platform::CreateWindow("", "", &CountBytes, nullptr);
    platform::Msg msg;
    while (platform::GetMessage(msg)) platform::DispatchMessage(msg);
  });
  while (hwnd == 0) std::this_thread::yield();
  const std::vector<uint8_t> request(static_cast<size_t>(state.range(0)), 0x11);
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::SendCopyData(hwnd, 32, 0, request, 5000));
  }
  // The quit message ends the owner's loop. Without it join would wait forever, and the thread
  // uses this function's locals by reference.
  platform::PostMessage(control, platform::WM_QUIT, 0, 0);
  owner.join();
}
BENCHMARK(BM_CopyDataToAnotherThread)->Arg(64)->Arg(4096);

}  // namespace

BENCHMARK_MAIN();
