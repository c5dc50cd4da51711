#pragma once
// The downloads this Penpanel asked Penfetch for: a download result (mail
// 762002) is believed only for an address recorded here. Kept by the
// installed ZServerProxy.

#include <QString>

namespace penpanel {

void RecordRequestedDownload(const QString& url);
bool IsRequestedDownload(const QString& url);
// True, and the address forgotten, when it was recorded (exact match).
bool TakeRequestedDownload(const QString& url);
void ClearRequestedDownloads();

// Records the address, then asks Penfetch for it (mail 761321).
void RequestUpdateDownload(const QString& url);

}  // namespace penpanel
