#include "penpanel/base/debug_output.h"

#include "penpanel/base/app_log.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace penpanel {
namespace {

void ToLog(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (ZLogFile* log = FindLogFile()) log->WriteLog(text);
  if (type == QtFatalMsg) std::fprintf(stderr, "penpanel: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

void RouteQtMessagesToLog() { qInstallMessageHandler(&ToLog); }

}  // namespace penpanel
