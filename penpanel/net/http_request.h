#pragma once
// ZHttpRequest lets a thread wait for one network reply in a local event loop
// of its own, collecting the body.

#include <QByteArray>
#include <QEventLoop>
#include <QObject>

class QNetworkReply;

namespace penpanel {

class ZHttpRequest : public QObject {
  Q_OBJECT
 public:
  explicit ZHttpRequest(QNetworkReply* reply);
  ~ZHttpRequest() override;

  void Exec();  // returns when the reply has finished
  void Abort();
  const QByteArray& Body() const { return m_Body; }

 signals:
  void RequestFinished(ZHttpRequest* request);

 public slots:
  void HttpFinished();
  void HttpReadyRead();
  void UpdateDataReadProgress(qint64 received, qint64 total);

 private:
  QByteArray m_Body;
  QNetworkReply* m_Reply = nullptr;
  bool m_Aborted = false;
  QEventLoop m_Loop;
};

}  // namespace penpanel
