#pragma once
// The check a downloaded setup package passes before it is started: a
// detached signature (base64 text published at the package address + ".sig")
// verified against the publisher's public key of the configuration. The
// verified bytes are written to a private copy, and that copy is what runs.

#include <QByteArray>
#include <QString>

namespace penpanel {

// Member of the application configuration holding the PEM public key.
inline constexpr const char* kUpdatePublicKeyMember = "UpdatePublicKey";
inline constexpr const char* kSignatureSuffix = ".sig";
inline constexpr qint64 kMaxPackageBytes = qint64(1) << 30;

QByteArray GetUpdatePublicKey();

// Ed25519 keys sign the bytes themselves; other keys (RSA, EC) a SHA-256 digest.
bool VerifyDetachedSignature(const QByteArray& bytes, const QByteArray& signatureBase64,
                             const QByteArray& publicKeyPem);

// Reads the package once, checks those bytes and writes them to a new file in
// a private folder; `startPath` names that copy. False (nothing written) when
// the package is unreadable, too large, or the signature does not verify.
bool PrepareVerifiedPackage(const QString& packagePath, const QByteArray& signatureBase64,
                            const QByteArray& publicKeyPem, QString& startPath);

// The same with the signature fetched from `url` + ".sig" and the configured key.
bool VerifyUpdatePackage(const QString& packagePath, const QString& url, QString& startPath);

}  // namespace penpanel
