#pragma once
// ZVirtualServer: two network slots, no credentials for authentication
// requests and a warning about TLS errors (which are never ignored).

#include <QList>
#include <QObject>
#include <QSslError>

class QAuthenticator;
class QNetworkReply;

namespace penpanel {

class ZVirtualServer : public QObject {
  Q_OBJECT
 public slots:
  void SlotAuthenticationRequired(QNetworkReply* reply, QAuthenticator* auth);
  void SslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
};

// "SSL错误: " and the errors joined by ", ".
QString SslErrorText(const QList<QSslError>& errors);

}  // namespace penpanel
