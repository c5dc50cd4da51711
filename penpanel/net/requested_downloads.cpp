/*
 * Free functions that pass the record of requested downloads on to the installed ZServerProxy,
 * which must therefore be installed before the first call.
 */
#include "penpanel/net/requested_downloads.h"

#include "penpanel/driverlink/driver_cmds.h"
#include "penpanel/net/server_proxy.h"

namespace penpanel {

void RecordRequestedDownload(const QString& url) { ZServerProxy::GetInstance()->RecordRequested(url); }

bool IsRequestedDownload(const QString& url) { return ZServerProxy::GetInstance()->IsRequested(url); }

bool TakeRequestedDownload(const QString& url) { return ZServerProxy::GetInstance()->TakeRequested(url); }

void ClearRequestedDownloads() { ZServerProxy::GetInstance()->ClearRequested(); }

void RequestUpdateDownload(const QString& url) {
  // Recorded before asking: a result that came back at once would otherwise not find its address.
  RecordRequestedDownload(url);
  RequestServerDownload(url);
}

}  // namespace penpanel
