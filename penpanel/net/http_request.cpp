/*
 * Runs one network reply to its end inside a local event loop and gathers its body. Arriving data
 * goes through Take, which checks the size limit before it appends; the deadline timer and the
 * size check both lead to Cut and from there to Abort. A finished or aborted reply passes through
 * HttpFinished, which empties an aborted body, quits the loop and emits RequestFinished.
 */
#include "penpanel/net/http_request.h"

#include <QNetworkReply>

namespace penpanel {

ZHttpRequest::ZHttpRequest(QNetworkReply* reply, qint64 maxBytes, int totalMs)
    : m_MaxBytes(maxBytes), m_Reply(reply) {
  // The transfer time-out only ends a silent reply; this ends a slow one.
  m_Deadline.setSingleShot(true);
  connect(&m_Deadline, &QTimer::timeout, this, [this] { Cut("time"); });
  m_Deadline.start(totalMs);
  connect(m_Reply, &QNetworkReply::finished, this, &ZHttpRequest::HttpFinished);
  connect(m_Reply, &QNetworkReply::readyRead, this, &ZHttpRequest::HttpReadyRead);
  connect(m_Reply, &QNetworkReply::downloadProgress, this, &ZHttpRequest::UpdateDataReadProgress);
}

ZHttpRequest::~ZHttpRequest() {
  if (!m_Reply) return;
  // Disconnected first, or the finished signal of abort() would call HttpFinished on an object
  // being destroyed.
  disconnect(m_Reply, nullptr, this, nullptr);
  m_Aborted = true;
  m_Reply->abort();
  m_Reply->deleteLater();
  m_Reply = nullptr;
}

void ZHttpRequest::Exec() {
  if (!m_Reply) return;
  // A reply can be finished before anyone waits for it.
  if (m_Reply->isFinished()) {
    HttpFinished();
    return;
  }
  m_Loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void ZHttpRequest::Abort() {
  if (!m_Reply) return;
  // Set before abort(), whose finished signal runs HttpFinished before the call returns: it must
  // find the flag to drop the body.
  m_Aborted = true;
  m_Reply->abort();
}

void ZHttpRequest::Take() {
  if (!m_Reply || !m_Reply->isOpen() || m_Aborted) return;
  const qint64 room = m_MaxBytes - m_Body.size();
  // With 1048576 bytes allowed and 1000000 held, 48576 more still fit; 48577 cut the reply.
  if (m_Reply->bytesAvailable() > room) {
    Cut("size");
    return;
  }
  m_Body.append(m_Reply->readAll());
}

void ZHttpRequest::Cut(const QString& why) {
  if (!m_Reply || m_Aborted) return;
  m_LimitReached = why;
  Abort();
}

void ZHttpRequest::HttpReadyRead() { Take(); }

void ZHttpRequest::UpdateDataReadProgress(qint64, qint64) {}

void ZHttpRequest::HttpFinished() {
  m_Deadline.stop();
  if (m_Reply) {
    Take();
    if (!m_Reply) return;  // cut: the abort finished the request
    disconnect(m_Reply, nullptr, this, nullptr);
    m_Reply->deleteLater();
    m_Reply = nullptr;
  }
  if (m_Aborted) m_Body.clear();
  m_Loop.quit();
  emit RequestFinished(this);
}

}  // namespace penpanel
