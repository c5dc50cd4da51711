#include "penpanel/base/refusal_log.h"

#include "penpanel/base/app_log.h"

namespace penpanel {

namespace {
const QString kOtherPeers = QStringLiteral("(other peers)");
}  // namespace

void RefusalLog::Forget(std::chrono::steady_clock::time_point now) {
  for (auto it = m_Peers.begin(); it != m_Peers.end();) {
    if (now - it->second.written >= m_Interval && it->second.left == 0)
      it = m_Peers.erase(it);
    else
      ++it;
  }
}

QString RefusalLog::Note(const QString& peer, const QString& line, std::chrono::steady_clock::time_point now) {
  std::lock_guard guard(m_Lock);
  QString key = peer;
  if (!m_Peers.count(key) && m_Peers.size() >= kRefusalLogPeers) {
    Forget(now);
    if (m_Peers.size() >= kRefusalLogPeers) key = kOtherPeers;
  }
  auto [it, added] = m_Peers.try_emplace(key);
  Peer& p = it->second;
  if (!added && now - p.written < m_Interval) {
    ++p.left;
    return {};
  }
  QString text = line;
  if (p.left) text += QStringLiteral(" (%1 more from %2 not logged)").arg(p.left).arg(key);
  p.written = now;
  p.left = 0;
  return text;
}

void RefusalLog::Write(ZLogFile& log, const QString& peer, const QString& line) {
  const QString text = Note(peer, line, std::chrono::steady_clock::now());
  if (!text.isEmpty()) log.WriteLog(text);
}

}  // namespace penpanel
