/*
 * Checks the life of a named section through the files it leaves in the runtime folder. Create
 * makes the caller the owner, OpenExisting gives a peer, and both must call MapView before using
 * View. A section exists as long as its owner does, not as long as its file does; several tests
 * turn on that difference.
 */
#include "platform/ipc/named_section.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so each one starts with its own
// ScopedRuntimeDir and no sections folder.
class NamedSectionTest : public ::testing::Test {
 protected:
  testing_support::ScopedRuntimeDir m_Runtime;
  fs::path Sections() const { return m_Runtime.path() / "sections"; }
};

TEST_F(NamedSectionTest, ExistsExactlyWhileTheOwnerHoldsIt) {
  const std::string name = "Box";
  EXPECT_FALSE(SectionExists(name));
  int error = 0;
  bool existed = false;
  {
    auto owner = NamedSection::Create(name, 4096, error, existed);
    ASSERT_TRUE(owner) << error;
    EXPECT_TRUE(owner->IsOwner());
    EXPECT_TRUE(SectionExists(name));

    struct stat st {};
    ASSERT_EQ(stat((Sections() / name).c_str(), &st), 0);
    // The mask drops the file-type bits of st_mode and leaves the permissions: read and write for
    // the user, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 4096);

    // A live owner makes a second Create fail, and existed tells this apart from other failures.
    auto second = NamedSection::Create(name, 4096, error, existed);
    EXPECT_FALSE(second);
    EXPECT_TRUE(existed);
  }
  EXPECT_FALSE(SectionExists(name));
  EXPECT_FALSE(fs::exists(Sections() / name));
  auto again = NamedSection::Create(name, 128, error, existed);
  ASSERT_TRUE(again);
  // existed was still true from the refused attempt, so Create must write it on success too.
  EXPECT_FALSE(existed);
}

TEST_F(NamedSectionTest, ProbeAndOpenCreateNothing) {
  EXPECT_FALSE(SectionExists("Missing"));
  // Asked twice, because a first probe that left a file behind could change the second answer.
  EXPECT_FALSE(SectionExists("Missing"));
  int error = 0;
  EXPECT_FALSE(NamedSection::OpenExisting("Missing", error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(fs::exists(Sections()));
}

TEST_F(NamedSectionTest, ViewLargerThanTheSectionIsRefused) {
  int error = 0;
  bool existed = false;
  auto owner = NamedSection::Create("Small", 10240, error, existed);
  ASSERT_TRUE(owner);
  auto peer = NamedSection::OpenExisting("Small", error);
  ASSERT_TRUE(peer);
  EXPECT_FALSE(peer->IsOwner());
  // One byte more than the section has. Touching mapped pages beyond the end of a file raises
  // SIGBUS, so the size is refused at mapping time.
  EXPECT_FALSE(peer->MapView(10241));
  ASSERT_TRUE(peer->MapView(10240));
  ASSERT_TRUE(owner->MapView(10240));
  // The last byte of the section, written through one mapping and read through the other: both
  // views share the same memory.
  peer->View()[10239] = 0x5A;
  EXPECT_EQ(owner->View()[10239], 0x5A);
  // The peer's going changes nothing for the owner.
  peer.reset();
  EXPECT_TRUE(SectionExists("Small"));
}

TEST_F(NamedSectionTest, NamesThatAreNotOneFileNameAreRefused) {
  // 201 characters is one more than kMaxObjectNameBytes. The name with a NUL inside needs its
  // explicit length 3; without it the string would end at the NUL and be the valid name "a".
  for (std::string bad : {std::string(), std::string("a/b"), std::string(".."), std::string("."),
                          std::string(201, 'x'), std::string("a\0b", 3)}) {
    int error = 0;
    bool existed = false;
    EXPECT_FALSE(NamedSection::Create(bad, 64, error, existed)) << bad;
    EXPECT_EQ(error, EINVAL) << bad;
    EXPECT_FALSE(SectionExists(bad)) << bad;
  }
}

TEST_F(NamedSectionTest, AStaleSectionOfADeadOwnerIsReplacedWhole) {
  // What a crashed owner leaves behind: a section file and a free owner lock.
  fs::create_directories(Sections());
  { std::FILE* f = std::fopen((Sections() / "Stale").c_str(), "w"); std::fputs("old", f); std::fclose(f); }
  { std::FILE* f = std::fopen((Sections() / "Stale.owner").c_str(), "w"); std::fclose(f); }
  // The section file is there, but nobody holds the owner lock, so the name counts as free.
  EXPECT_FALSE(SectionExists("Stale"));
  int error = 0;
  bool existed = false;
  auto owner = NamedSection::Create("Stale", 512, error, existed);
  ASSERT_TRUE(owner) << error;
  ASSERT_TRUE(owner->MapView(512));
  // A reused file would still begin with the 'o' of "old"; a new section reads as zeros.
  EXPECT_EQ(owner->View()[0], 0);
  EXPECT_EQ(fs::file_size(Sections() / "Stale"), 512u);
}

}  // namespace
}  // namespace platform
