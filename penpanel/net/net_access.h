#pragma once
// What every request of Penpanel's network code shares: one network access
// object per thread, the transfer time-out and the redirect rule.

#include "penpanel/base/installed_service.h"

#include <QByteArray>
#include <QUrl>

#include <atomic>

class QNetworkAccessManager;
class QNetworkRequest;

namespace penpanel {

inline constexpr int kNetTransferTimeoutMs = 30000;
inline constexpr int kMaxRedirects = 10;

// What the application's requests share: the transfer time-out, which tests
// shorten. The functions below work on the installed one.
class ZNetAccess {
 public:
  ZNetAccess() = default;
  ZNetAccess(const ZNetAccess&) = delete;
  ZNetAccess& operator=(const ZNetAccess&) = delete;

  std::atomic<int> transferTimeoutMs{kNetTransferTimeoutMs};
};

void InstallNetAccess(ZNetAccess* access);
ZNetAccess& TheNetAccess();
using InstalledNetAccess = ScopedService<ZNetAccess, &InstallNetAccess>;

// A request that receives nothing for this long is aborted; a value that is
// not positive gives the default back.
void SetNetTransferTimeout(int ms);
int GetNetTransferTimeout();

// The calling thread's network access object, made on first use and deleted
// when the thread ends.
QNetworkAccessManager& ThreadNetworkManager();

// Time-out set, redirects left to the caller, TLS with the library's defaults.
QNetworkRequest MakeNetRequest(const QUrl& url);

// The target of a "Location" value (cut at its first NUL) seen at `from`,
// resolved against it; an invalid URL when the target is no http(s) address
// or leaves https for http.
QUrl ResolveRedirect(const QUrl& from, QByteArray location);

}  // namespace penpanel
