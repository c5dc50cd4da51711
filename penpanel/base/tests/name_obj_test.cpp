#include "penpanel/base/name_obj.h"

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

namespace penpanel {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(NameObj, EmptyOrUnusableNamesAreNeverClaimed) {
  testing_support::ScopedRuntimeDir runtime;
  ZNameObj obj;
  EXPECT_FALSE(obj.Claim(QString()));
  EXPECT_FALSE(obj.Claim(QStringLiteral("a/b")));
  EXPECT_FALSE(ZNameObj::IsNameUsed(QString()));
  EXPECT_FALSE(ZNameObj::IsNameUsed(QStringLiteral("never-claimed")));
  obj.Release();  // nothing held: nothing happens
}

TEST(NameObj, InUseWhileAnyHolderKeepsIt) {
  testing_support::ScopedRuntimeDir runtime;
  const QString name = QStringLiteral("NORVI_Probe");
  {
    ZNameObj a;
    ASSERT_TRUE(a.Claim(name));
    EXPECT_TRUE(ZNameObj::IsNameUsed(name));
    ZNameObj b;
    EXPECT_TRUE(b.Claim(name));  // joined, not refused
    a.Release();
    EXPECT_TRUE(ZNameObj::IsNameUsed(name)) << "b still holds it";
    // A new claim lets go of the old name.
    ASSERT_TRUE(b.Claim(QStringLiteral("NORVI_Other")));
    EXPECT_FALSE(ZNameObj::IsNameUsed(name));
    EXPECT_TRUE(ZNameObj::IsNameUsed(QStringLiteral("NORVI_Other")));
  }
  EXPECT_FALSE(ZNameObj::IsNameUsed(QStringLiteral("NORVI_Other"))) << "destroyed holders let go";
}

TEST(NameObj, ANameHeldByAnotherProcessIsSeenAndJoinedAndGoesWithIt) {
  testing_support::ScopedRuntimeDir runtime;
  testing_support::TempDir dir;
  const QString name = QStringLiteral("NORVI_PeerName");
  const std::filesystem::path out = dir.path() / "peer.txt";
  testing_support::ChildProcess peer(PENSUITE_NAME_OBJ_PEER, {name.toStdString()}, {}, out);
  ASSERT_TRUE(peer.Started());
  ASSERT_TRUE(testing_support::WaitUntil([&] { return ReadFile(out).find("claimed") != std::string::npos; }))
      << "peer ended with " << peer.WaitExit(0).value_or(-1);
  EXPECT_TRUE(ZNameObj::IsNameUsed(name));
  {
    ZNameObj joined;
    EXPECT_TRUE(joined.Claim(name));
    peer.Kill(SIGKILL);
    ASSERT_TRUE(peer.WaitExit(5000));
    EXPECT_TRUE(ZNameObj::IsNameUsed(name)) << "still held here";
  }
  // Killed without a word, the peer left nothing behind.
  EXPECT_FALSE(ZNameObj::IsNameUsed(name));
}

}  // namespace
}  // namespace penpanel
