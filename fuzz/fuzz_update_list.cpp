// What a web server sends Penpanel: the update list read into its record and
// compared, an update package's signature checked against a key, a download
// record carried on the bus, a redirect's "Location".

#include <json/value.h>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "penpanel/base/json_file.h"
#include "penpanel/net/down_info.h"
#include "penpanel/net/net_access.h"
#include "penpanel/net/update_info.h"
#include "penpanel/net/update_package.h"

namespace {

// The public half of a key whose private half nobody kept.
constexpr char kPublicKey[] =
    "-----BEGIN PUBLIC KEY-----\n"
    "MCowBQYDK2VwAyEA5WAS098/cta6ANQmoJfjRGDRCGENWPowBGig+FLdzGw=\n"
    "-----END PUBLIC KEY-----\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
  penpanel::sUpdateInfo info;
  if (penpanel::ParseUpdateInfo(bytes, info)) {
    penpanel::CompareVersions(info, "1.2.3.4");
    penpanel::CompareVersions(info, info.strLowestVersion);
  }
  Json::Value json;
  if (penpanel::ParseJsonText(bytes, json, penpanel::kJsonUtf8)) {
    penpanel::sDownInfo record;
    if (record.FromJson(json)) record.ToJson();
  }
  // A served signature never verifies against a key its server does not hold.
  static const QByteArray publicKey(kPublicKey);
  const int half = bytes.size() / 2;
  if (penpanel::VerifyDetachedSignature(bytes.left(half), bytes.mid(half), publicKey)) std::abort();
  penpanel::VerifyDetachedSignature(bytes, bytes, bytes);
  penpanel::ResolveRedirect(QUrl("https://example.invalid/a/b"), bytes);
  penpanel::ParseVersion(QString::fromUtf8(bytes));
  return 0;
}
