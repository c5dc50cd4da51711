#include "penpanel/net/update_package.h"

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/app_log.h"
#include "penpanel/base/path_util.h"
#include "penpanel/net/server_proxy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace penpanel {

namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

void LogRefusal(const QString& path, const QString& why) {
  TheLogFile().WriteLog(QString("Update package refused. Path=%1  %2").arg(path, why));
}

}  // namespace

QByteArray GetUpdatePublicKey() {
  const Json::Value& key = GetAppCfg()[kUpdatePublicKeyMember];
  return key.isString() ? QByteArray::fromStdString(key.asString()) : QByteArray();
}

bool VerifyDetachedSignature(const QByteArray& bytes, const QByteArray& signatureBase64,
                             const QByteArray& publicKeyPem) {
  // A key or signature that does not read leaves errors in the thread's queue: none are kept.
  struct ErrorsCleared {
    ~ErrorsCleared() { ERR_clear_error(); }
  } cleared;
  const QByteArray signature = QByteArray::fromBase64(signatureBase64.trimmed());
  if (signature.isEmpty() || publicKeyPem.isEmpty()) return false;
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(publicKeyPem.constData(), publicKeyPem.size()));
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, PkeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx) return false;
  const EVP_MD* md = EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
  if (EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, key.get()) != 1) return false;
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                          static_cast<size_t>(signature.size()),
                          reinterpret_cast<const unsigned char*>(bytes.constData()),
                          static_cast<size_t>(bytes.size())) == 1;
}

bool PrepareVerifiedPackage(const QString& packagePath, const QByteArray& signatureBase64,
                            const QByteArray& publicKeyPem, QString& startPath) {
  const QString path = NormalizePath(packagePath);
  QFile source(path);
  if (!QFileInfo(path).isFile() || !source.open(QIODevice::ReadOnly)) {
    LogRefusal(path, "unreadable");
    return false;
  }
  if (source.size() > kMaxPackageBytes) {
    LogRefusal(path, "too large");
    return false;
  }
  const QByteArray bytes = source.readAll();
  source.close();
  if (!VerifyDetachedSignature(bytes, signatureBase64, publicKeyPem)) {
    LogRefusal(path, publicKeyPem.isEmpty() ? "no public key configured" : "signature does not verify");
    return false;
  }
  QTemporaryDir folder(QDir::tempPath() + "/pensuite-update-XXXXXX");  // made 0700
  if (!folder.isValid()) return false;
  QFile copy(folder.filePath(QFileInfo(path).fileName()));
  if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) || copy.write(bytes) != bytes.size()) {
    LogRefusal(path, "private copy not written");
    return false;  // the folder goes with its copy
  }
  copy.close();
  folder.setAutoRemove(false);
  copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  startPath = copy.fileName();
  return true;
}

bool VerifyUpdatePackage(const QString& packagePath, const QString& url, QString& startPath) {
  const QByteArray signature = ZServerProxy::GetInstance()->HttpGet(url + kSignatureSuffix);
  return PrepareVerifiedPackage(packagePath, signature, GetUpdatePublicKey(), startPath);
}

}  // namespace penpanel
