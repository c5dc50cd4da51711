#pragma once
// The RSA key pair of this user's installation, as PEM texts. The pair is
// made here on first use and kept in the data folder, readable by this user
// only: no key ships with the program, and no two installations share one.

#include <QString>

namespace penpanel {

inline constexpr const char* kRsaKeyFile = "RsaKey.pem";
inline constexpr int kRsaKeyBits = 2048;

// "-----BEGIN PUBLIC KEY-----" ...; empty when the pair cannot be had.
QString GetRsaPublicKey();
// "-----BEGIN PRIVATE KEY-----" ... (PKCS #8); empty when the pair cannot be
// had, or its file is open to other users (then it is left as it is).
QString GetRsaPrivateKey();

}  // namespace penpanel
