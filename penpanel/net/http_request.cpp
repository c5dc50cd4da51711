#include "penpanel/net/http_request.h"

#include <QNetworkReply>

namespace penpanel {

ZHttpRequest::ZHttpRequest(QNetworkReply* reply) : m_Reply(reply) {
  connect(m_Reply, &QNetworkReply::finished, this, &ZHttpRequest::HttpFinished);
  connect(m_Reply, &QNetworkReply::readyRead, this, &ZHttpRequest::HttpReadyRead);
  connect(m_Reply, &QNetworkReply::downloadProgress, this, &ZHttpRequest::UpdateDataReadProgress);
}

ZHttpRequest::~ZHttpRequest() {
  if (!m_Reply) return;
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
  m_Aborted = true;
  m_Reply->abort();
}

void ZHttpRequest::HttpReadyRead() {
  if (m_Reply && m_Reply->isOpen()) m_Body.append(m_Reply->readAll());
}

void ZHttpRequest::UpdateDataReadProgress(qint64, qint64) {}

void ZHttpRequest::HttpFinished() {
  if (m_Reply) {
    if (m_Reply->isOpen()) m_Body.append(m_Reply->readAll());
    disconnect(m_Reply, nullptr, this, nullptr);
    m_Reply->deleteLater();
    m_Reply = nullptr;
  }
  if (m_Aborted) m_Body.clear();
  m_Loop.quit();
  emit RequestFinished(this);
}

}  // namespace penpanel
