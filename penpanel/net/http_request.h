#pragma once
// ZHttpRequest lets a thread wait for one network reply in a local event loop
// of its own, collecting the body. A reply longer than its size limit, or one
// that runs past the time limit, is aborted: its body is then empty.

#include <QByteArray>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

class QNetworkReply;

namespace penpanel {

// Limits of one request: the update list and its signature are small texts.
inline constexpr qint64 kMaxHttpReplyBytes = 1 << 20;
inline constexpr int kHttpRequestTotalMs = 20000;

class ZHttpRequest : public QObject {
  Q_OBJECT
 public:
  explicit ZHttpRequest(QNetworkReply* reply, qint64 maxBytes = kMaxHttpReplyBytes,
                        int totalMs = kHttpRequestTotalMs);
  ~ZHttpRequest() override;

  void Exec();  // returns when the reply has finished
  void Abort();
  const QByteArray& Body() const { return m_Body; }
  // Why the reply was cut ("size" or "time"); empty when it was not.
  const QString& LimitReached() const { return m_LimitReached; }

 signals:
  void RequestFinished(ZHttpRequest* request);

 public slots:
  void HttpFinished();
  void HttpReadyRead();
  void UpdateDataReadProgress(qint64 received, qint64 total);

 private:
  void Take();
  void Cut(const QString& why);

  QByteArray m_Body;
  qint64 m_MaxBytes;
  QString m_LimitReached;
  QTimer m_Deadline;
  QNetworkReply* m_Reply = nullptr;
  bool m_Aborted = false;
  QEventLoop m_Loop;
};

}  // namespace penpanel
