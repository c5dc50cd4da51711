#include "foundation/buffer.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace foundation {
namespace {

TEST(ZBuffer, HoldsTwoZeroBytesBehindTheContents) {
  ZBuffer b("abc", 3);
  ASSERT_EQ(b.Size(), 3u);
  EXPECT_EQ(b.Data()[3], 0);
  EXPECT_EQ(b.Data()[4], 0);
  EXPECT_STREQ(b.CStr(), "abc");
  ZBuffer copy = b;
  b.Clear();
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(copy.View(), "abc");
}

TEST(ZBuffer, FilesRoundTripIncludingEmptyOnes) {
  testing_support::TempDir tmp;
  ZBuffer b("hello", 5);
  ASSERT_TRUE(b.SaveToFile(tmp.path() / "f"));
  ZBuffer back;
  ASSERT_TRUE(back.LoadFromFile(tmp.path() / "f"));
  EXPECT_EQ(back.View(), "hello");

  ASSERT_TRUE(ZBuffer().SaveToFile(tmp.path() / "empty"));
  ASSERT_TRUE(back.LoadFromFile(tmp.path() / "empty"));
  EXPECT_TRUE(back.Empty());

  EXPECT_FALSE(back.LoadFromFile(tmp.path() / "missing"));
  EXPECT_TRUE(back.Empty());
}

}  // namespace
}  // namespace foundation
