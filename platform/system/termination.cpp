#include "platform/system/termination.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_Before[std::size(kSignals)];
std::atomic<int> g_Request{0};
static_assert(std::atomic<int>::is_always_lock_free, "noted from a signal handler");

void Note(int signal) { g_Request.store(signal); }

}  // namespace

TerminationDeferral::TerminationDeferral() {
  g_Request.store(0);
  struct sigaction noting {};
  noting.sa_handler = Note;
  sigemptyset(&noting.sa_mask);
  noting.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    // an ignored signal stays ignored
    if (sigaction(kSignals[i], nullptr, &g_Before[i]) == 0 && g_Before[i].sa_handler != SIG_IGN)
      sigaction(kSignals[i], &noting, nullptr);
  }
}

TerminationDeferral::~TerminationDeferral() {
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &g_Before[i], nullptr);
  // To the process, not this thread: a thread may block the signal.
  if (const int signal = g_Request.exchange(0); signal != 0) kill(getpid(), signal);
}

bool TerminationDeferral::Requested() const { return g_Request.load() != 0; }

}  // namespace platform
