#include "penpanel/driverlink/rsa_key_pair.h"

#include "penpanel/base/app_dirs.h"
#include "penpanel/base/app_log.h"
#include "platform/core/atomic_file.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mutex>

namespace penpanel {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

constexpr QFileDevice::Permissions kOthersAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;

QString BioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? QString::fromLatin1(data, static_cast<int>(size)) : QString();
}

QString PrivatePem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) return {};
  return BioText(bio.get());
}

QString PublicPem(EVP_PKEY* key) {
  Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_PUBKEY(bio.get(), key) != 1) return {};
  return BioText(bio.get());
}

Key ParsePrivate(const QByteArray& pem) {
  Bio bio(BIO_new_mem_buf(pem.constData(), pem.size()));
  if (!bio) return nullptr;
  Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return nullptr;
  return key;
}

QString KeyPath() { return GetDataDir() + QChar('/') + QLatin1String(kRsaKeyFile); }

// The kept pair, made and written first when there is none.
Key LoadOrMakeKey() {
  const QString path = KeyPath();
  const QFileInfo info(path);
  if (info.exists() || info.isSymLink()) {
    if (info.isSymLink() || !info.isFile() || (QFile::permissions(path) & kOthersAccess)) {
      TheLogFile().WriteLog(QStringLiteral("key file ") + path + QStringLiteral(" is not private to this user: not used"));
      return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    Key key = ParsePrivate(file.readAll());
    if (!key) TheLogFile().WriteLog(QStringLiteral("key file ") + path + QStringLiteral(" holds no RSA key"));
    return key;
  }
  Key key(EVP_RSA_gen(kRsaKeyBits));
  const QString pem = key ? PrivatePem(key.get()) : QString();
  if (pem.isEmpty() || !QDir().mkpath(GetDataDir())) return nullptr;
  auto out = platform::AtomicFile::Create(path.toStdString(), 0600);
  if (!out.ok() || !(*out)->Write(pem.toStdString()).ok() || !(*out)->Commit().ok()) {
    TheLogFile().WriteLog(QStringLiteral("key file ") + path + QStringLiteral(" could not be written"));
    return nullptr;
  }
  return key;
}

std::mutex g_KeyLock;  // one maker of the file at a time

}  // namespace

QString GetRsaPublicKey() {
  std::lock_guard lock(g_KeyLock);
  Key key = LoadOrMakeKey();
  return key ? PublicPem(key.get()) : QString();
}

QString GetRsaPrivateKey() {
  std::lock_guard lock(g_KeyLock);
  Key key = LoadOrMakeKey();
  return key ? PrivatePem(key.get()) : QString();
}

}  // namespace penpanel
