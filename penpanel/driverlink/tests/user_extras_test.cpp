// The background worker's functions no page calls: the copied-data command to
// a window of another process, and the installation's RSA key pair.

#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "penpanel/base/app_dirs.h"
#include "penpanel/driverlink/rsa_key_pair.h"
#include "penpanel/driverlink/tests/link_fixture.h"
#include "penpanel/driverlink/user_worker.h"
#include "tests/support/child_process.h"
#include "tests/support/copy_data_window.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace penpanel {
namespace {

using testing::LinkTest;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class UserExtras : public LinkTest {};

TEST_F(UserExtras, CopyDataCommandReachesAWindowOfAnotherProcess) {
  testing_support::TempDir dir;
  testing_support::CopyDataWindow target("CfgWndStandIn");
  const std::filesystem::path out = dir.path() / "peer.out";
  testing_support::ChildProcess peer(PENSUITE_COPY_DATA_CMD_PEER, {std::to_string(target.Handle()), "278"}, {}, out);
  ASSERT_EQ(peer.WaitExit(10000), 0) << ReadText(out);
  const std::vector<testing_support::CopiedData> got = target.Received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].wParam, foundation::kSuiteMarker);
  EXPECT_EQ(got[0].dwData, foundation::kCopyKindToCfgWnd);
  EXPECT_EQ(got[0].bytes, got[0].text.size() + 1) << "the terminating zero is counted";
  Json::Value msg;
  ASSERT_TRUE(foundation::json::Parse(got[0].text, msg)) << got[0].text;
  EXPECT_EQ(msg["cmd"].asInt(), 278);
  EXPECT_EQ(msg["param"]["Text"].asString(), "按键");
  EXPECT_EQ("MsgWnd=" + std::to_string(msg["MsgWnd"].asUInt64()) + " answer=1\n", ReadText(out));
  EXPECT_NE(got[0].text.find('\n'), std::string::npos) << "styled, as the channel's other texts";

  // A window that is gone answers nothing; the sender is not held up.
  const uint64_t gone = target.Handle() + 1000;
  EXPECT_EQ(SendCopyDataCmd(gone, 0, Json::Value()), std::nullopt);
}

// The private key signs what the public key verifies.
bool PairMatches(const QString& publicPem, const QString& privatePem) {
  const QByteArray pub = publicPem.toLatin1(), priv = privatePem.toLatin1();
  BIO* pubBio = BIO_new_mem_buf(pub.constData(), pub.size());
  BIO* privBio = BIO_new_mem_buf(priv.constData(), priv.size());
  EVP_PKEY* verifyKey = PEM_read_bio_PUBKEY(pubBio, nullptr, nullptr, nullptr);
  EVP_PKEY* signKey = PEM_read_bio_PrivateKey(privBio, nullptr, nullptr, nullptr);
  bool ok = false;
  if (verifyKey && signKey) {
    const unsigned char data[] = "pen";
    unsigned char sig[512];
    size_t sigLen = sizeof sig;
    EVP_MD_CTX* sign = EVP_MD_CTX_new();
    EVP_MD_CTX* verify = EVP_MD_CTX_new();
    ok = EVP_DigestSignInit(sign, nullptr, EVP_sha256(), nullptr, signKey) == 1 &&
         EVP_DigestSign(sign, sig, &sigLen, data, sizeof data) == 1 &&
         EVP_DigestVerifyInit(verify, nullptr, EVP_sha256(), nullptr, verifyKey) == 1 &&
         EVP_DigestVerify(verify, sig, sigLen, data, sizeof data) == 1;
    EVP_MD_CTX_free(sign);
    EVP_MD_CTX_free(verify);
  }
  EVP_PKEY_free(verifyKey);
  EVP_PKEY_free(signKey);
  BIO_free(pubBio);
  BIO_free(privBio);
  return ok;
}

TEST_F(UserExtras, KeyPairIsMadeOnceKeptPrivateAndNotTakenFromAnOpenFile) {
  const std::filesystem::path file = testing::DataDirPath() / kRsaKeyFile;
  const QString pub = GetRsaPublicKey();
  const QString priv = GetRsaPrivateKey();
  ASSERT_TRUE(pub.startsWith("-----BEGIN PUBLIC KEY-----")) << pub.toStdString();
  ASSERT_TRUE(priv.startsWith("-----BEGIN PRIVATE KEY-----"));
  EXPECT_TRUE(PairMatches(pub, priv));
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(GetRsaPublicKey(), pub) << "kept, not made again";

  // Opened to the group, the file is neither used nor replaced.
  std::filesystem::permissions(file, std::filesystem::perms::group_read, std::filesystem::perm_options::add);
  EXPECT_TRUE(GetRsaPrivateKey().isEmpty());
  EXPECT_TRUE(GetRsaPublicKey().isEmpty());
  EXPECT_EQ(QString::fromStdString(ReadText(file)), priv);
  // Damaged: nothing, and nothing overwritten.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::ofstream(file, std::ios::trunc) << "not a key";
  EXPECT_TRUE(GetRsaPublicKey().isEmpty());
  EXPECT_EQ(ReadText(file), "not a key");
  // A link planted under the name is not followed.
  std::filesystem::remove(file);
  std::filesystem::create_symlink("/etc/hostname", file);
  EXPECT_TRUE(GetRsaPrivateKey().isEmpty());
  EXPECT_TRUE(std::filesystem::is_symlink(file));
}

}  // namespace
}  // namespace penpanel
