#include "penpanel/net/virtual_server.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace penpanel {

QString SslErrorText(const QList<QSslError>& errors) {
  QStringList texts;
  for (const QSslError& e : errors) texts << e.errorString();
  return QString::fromUtf8("SSL错误: %1").arg(texts.join(", "));
}

void ZVirtualServer::SlotAuthenticationRequired(QNetworkReply*, QAuthenticator*) {}

void ZVirtualServer::SslErrors(QNetworkReply*, const QList<QSslError>& errors) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox::warning(nullptr, QString::fromUtf8("下载"), SslErrorText(errors), QMessageBox::Abort);
}

}  // namespace penpanel
