#pragma once
// Refusals of what peers send, written to the log once per peer and interval:
// a peer that repeats itself costs one line per interval, and the next line
// written for it counts the ones left out. Thread-safe.

#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

namespace penpanel {

class ZLogFile;

inline constexpr std::chrono::milliseconds kRefusalLogInterval{10000};
// Peers remembered at once; beyond this the ones quiet for an interval are
// forgotten, and the rest share one entry.
inline constexpr size_t kRefusalLogPeers = 64;

class RefusalLog {
 public:
  explicit RefusalLog(std::chrono::milliseconds interval = kRefusalLogInterval) : m_Interval(interval) {}

  // The line to write for `peer`'s refusal at `now`: `line`, with the count of
  // refusals left out since the last one written; empty while this peer's
  // last line is younger than the interval.
  QString Note(const QString& peer, const QString& line, std::chrono::steady_clock::time_point now);
  // Note() at the present moment, written to `log` when not empty.
  void Write(ZLogFile& log, const QString& peer, const QString& line);

 private:
  struct Peer {
    std::chrono::steady_clock::time_point written;
    uint64_t left = 0;  // refusals not written since
  };
  void Forget(std::chrono::steady_clock::time_point now);

  const std::chrono::milliseconds m_Interval;
  std::mutex m_Lock;  // guards m_Peers
  std::map<QString, Peer> m_Peers;
};

}  // namespace penpanel
