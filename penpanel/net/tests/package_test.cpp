// A downloaded setup package runs only after its detached signature checked
// out against the configured key, and what runs is the private copy of the
// checked bytes.

#include "penpanel/base/app_cfg_access.h"
#include "penpanel/base/sys_process.h"
#include "penpanel/net/net_access.h"
#include "penpanel/net/requested_downloads.h"
#include "penpanel/net/tests/http_fixture.h"
#include "penpanel/net/tests/net_test_env.h"
#include "penpanel/net/update_package.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace penpanel;
using namespace penpanel_test;

namespace {

using RequestedDownloads = NetTest;

// Owns the key handle it is given and frees it at the end. It plays the signing side of the tests:
// the public half goes into the configuration, the signatures onto the server.
struct Key {
  EVP_PKEY* pkey = nullptr;
  explicit Key(EVP_PKEY* k) : pkey(k) {}
  ~Key() { EVP_PKEY_free(pkey); }
  QByteArray PublicPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, pkey);
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // The bytes still belong to the BIO, so they are copied out before BIO_free releases them.
    QByteArray pem(data, static_cast<int>(n));
    BIO_free(bio);
    return pem;
  }
  QByteArray SignBase64(const QByteArray& bytes) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 does its own hashing and OpenSSL wants a null digest for it; the RSA key of the
    // tests signs a SHA-256 digest.
    const EVP_MD* md = EVP_PKEY_get_base_id(pkey) == EVP_PKEY_ED25519 ? nullptr : EVP_sha256();
    EVP_DigestSignInit(ctx, nullptr, md, nullptr, pkey);
    size_t len = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    // With no output buffer this call reports just the largest signature size. The second call
    // writes the signature and sets len to the real length, to which the result is cut.
    EVP_DigestSign(ctx, nullptr, &len, in, bytes.size());
    QByteArray sig(static_cast<int>(len), '\0');
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len, in, bytes.size());
    EVP_MD_CTX_free(ctx);
    return sig.left(static_cast<int>(len)).toBase64();
  }
};

// Configures the publisher's public key before each test, so a refusal comes from the package or
// its signature unless a test changes the configuration.
class Package : public NetTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Started());
    marker = QString::fromStdString((dir.path() / "ran").string());
    // The script's one effect is to create the marker file, so the marker's existence tells
    // whether a package ran.
    script = "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n";
    local = QString::fromStdString((dir.path() / "setup.sh").string());
    Json::Value cfg(Json::objectValue);
    cfg[kUpdatePublicKeyMember] = publisher.PublicPem().toStdString();
    LoadAppCfg(cfg);
  }
  void WriteLocal(const QByteArray& bytes) {
    QFile f(local);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
  }
  // What the main window does after the user said yes.
  bool Install(const QString& url) {
    QString startPath;
    // What gets started is the path handed back by the check, not the local file that was
    // downloaded.
    if (!VerifyUpdatePackage(local, url, startPath)) return false;
    return StartDetached(startPath, {});
  }

  HttpFixture server;
  testing_support::TempDir dir;
  Key publisher{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")};
  // A valid key that is not the configured one: its signatures are well formed but must still be
  // refused.
  Key stranger{EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")};
  QString marker;
  QByteArray script;
  QString local;
};

}  // namespace

TEST_F(Package, OnlyAPackageSignedByThePublisherRuns) {
  // Same length but other bytes, while the served good.sh.sig was made for the unchanged script.
  QByteArray tampered = script;
  tampered.replace("ran", "RAN");
  server.AddFile("good.sh", script);
  server.AddFile("good.sh.sig", publisher.SignBase64(script));
  server.AddFile("stranger.sh", script);
  server.AddFile("stranger.sh.sig", stranger.SignBase64(script));
  server.AddFile("garbage.sh.sig", "not base64 at all ***");
  // onDisk is what lies in the local file, url is where the package claims to come from and so
  // decides which signature is found. No signature is served for unsigned.sh.
  struct Case {
    const char* name;
    QByteArray onDisk;
    const char* url;
  } cases[] = {
      {"unsigned", script, "/files/unsigned.sh"},
      {"tampered", tampered, "/files/good.sh"},
      {"other key", script, "/files/stranger.sh"},
      {"garbage signature", script, "/files/garbage.sh"},
      {"signature server hangs", script, "/hang?p="},
  };
  // Kept short so that the hanging signature server ends in a refusal soon.
  SetNetTransferTimeout(1000);
  for (const Case& c : cases) {
    WriteLocal(c.onDisk);
    // A preset value shows that a refused check leaves the output path alone.
    QString startPath = "untouched";
    EXPECT_FALSE(VerifyUpdatePackage(local, server.Url(c.url), startPath)) << c.name;
    EXPECT_EQ(startPath, "untouched") << c.name;
    EXPECT_FALSE(Install(server.Url(c.url))) << c.name;
  }
  // The hanging case asks twice: once from the direct check and once from Install.
  EXPECT_EQ(server.Count("GET", "/hang"), 2);
  // Without a configured key nothing runs, not even a good package.
  WriteLocal(script);
  // An empty configuration takes the key away. The same bytes and address succeed below once the
  // key is back, so the missing key alone explains this refusal.
  LoadAppCfg(Json::Value(Json::objectValue));
  EXPECT_FALSE(Install(server.Url("/files/good.sh")));
  QThread::msleep(200);  // a refused package gives no sign: give a wrong start the time to show
  EXPECT_FALSE(QFile::exists(marker));

  Json::Value cfg(Json::objectValue);
  cfg[kUpdatePublicKeyMember] = publisher.PublicPem().toStdString();
  LoadAppCfg(cfg);
  EXPECT_TRUE(Install(server.Url("/files/good.sh")));
  // The script runs detached, so its marker can appear after Install has returned.
  EXPECT_TRUE(testing_support::WaitUntil([&] { return QFile::exists(marker); }, 20000));
}

TEST_F(Package, TheCheckedBytesAreTheBytesThatRun) {
  WriteLocal(script);
  QString startPath;
  // The signature is passed in directly here, so no server takes part in this check.
  ASSERT_TRUE(PrepareVerifiedPackage(local, publisher.SignBase64(script), publisher.PublicPem(), startPath));
  EXPECT_NE(startPath, local);
  WriteLocal("#!/bin/sh\necho swapped\n");  // the user-writable original changes afterwards
  EXPECT_EQ(ReadAll(startPath), script);
  struct stat fileStat {}, dirStat {};
  ASSERT_EQ(stat(startPath.toUtf8().constData(), &fileStat), 0);
  ASSERT_EQ(stat(QFileInfo(startPath).path().toUtf8().constData(), &dirStat), 0);
  // The mask keeps the permission bits; 0700 gives the owner full access and everyone else none.
  // The folder needs the same, since write access to it would allow the file to be replaced.
  EXPECT_EQ(fileStat.st_mode & 0777, 0700u);
  EXPECT_EQ(dirStat.st_mode & 0777, 0700u);
  EXPECT_EQ(fileStat.st_uid, getuid());
  // The file goes first, because rmdir refuses a folder that is not empty.
  QFile::remove(startPath);
  QDir().rmdir(QFileInfo(startPath).path());

  // RSA keys sign a SHA-256 digest.
  Key rsa{EVP_RSA_gen(2048)};
  EXPECT_TRUE(VerifyDetachedSignature(script, rsa.SignBase64(script), rsa.PublicPem()));
  EXPECT_FALSE(VerifyDetachedSignature(script + "x", rsa.SignBase64(script), rsa.PublicPem()));
  // A key that cannot be parsed gives a plain false, like a wrong signature.
  EXPECT_FALSE(VerifyDetachedSignature(script, rsa.SignBase64(script), "not a key"));
  EXPECT_FALSE(PrepareVerifiedPackage(local + ".missing", "", publisher.PublicPem(), startPath));
}

TEST_F(RequestedDownloads, OnlyARecordedAddressIsBelievedOnce) {
  ZServerProxy proxy;
  proxy.RecordRequested("http://h/setup.sh");
  proxy.RecordRequested("");
  EXPECT_FALSE(proxy.IsRequested(""));
  EXPECT_FALSE(proxy.TakeRequested("http://h/other.sh"));
  EXPECT_FALSE(proxy.TakeRequested("HTTP://h/setup.sh"));
  EXPECT_TRUE(proxy.IsRequested("http://h/setup.sh"));
  EXPECT_TRUE(proxy.TakeRequested("http://h/setup.sh"));
  EXPECT_FALSE(proxy.TakeRequested("http://h/setup.sh"));
  // the installed proxy's record is another one
  RecordRequestedDownload("http://h/setup.sh");
  EXPECT_FALSE(proxy.IsRequested("http://h/setup.sh"));
  EXPECT_TRUE(TakeRequestedDownload("http://h/setup.sh"));
}

// Registered during static initialisation, ahead of the tests. GoogleTest takes ownership of the
// environment and deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
