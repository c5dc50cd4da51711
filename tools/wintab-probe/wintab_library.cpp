// The Wintab library applications load: our Wintab client as a shared
// library with a C interface, carrying its version text for the installer.

#include <memory>
#include <string>

#include "foundation/version.h"
#include "tools/wintab-probe/wintab_client.h"

#define WINTAB_EXPORT extern "C" __attribute__((visibility("default")))

// Read from the file by the installer's version check.
WINTAB_EXPORT __attribute__((used)) const char kWintabFileVersion[] = "PensuiteFileVersion:" PENSUITE_VERSION;

WINTAB_EXPORT const char* WTLibraryVersion() { return kWintabFileVersion + sizeof("PensuiteFileVersion:") - 1; }

// A connected client, or null when Penhost is not there.
WINTAB_EXPORT void* WTClientOpen() {
  auto client = std::make_unique<wintab_client::ZWintabClient>();
  std::string error;
  return client->Connect(error) ? client.release() : nullptr;
}

WINTAB_EXPORT void WTClientClose(void* client) { delete static_cast<wintab_client::ZWintabClient*>(client); }
