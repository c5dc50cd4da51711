#include "foundation/zip_entry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/app_cfg.h"
#include "foundation/buffer.h"
#include "foundation/identity.h"
#include "foundation/json_helpers.h"
#include "foundation/tests/logcfg_zip_writer.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {
namespace fs = std::filesystem;
using logcfg_test::PatchFirstEntry;
using logcfg_test::ReadFileBytes;
using logcfg_test::WriteFileBytes;
using logcfg_test::WriteZip;
using logcfg_test::ZipField;

std::string Binary() {
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7) % 256));
  return bytes;
}

class ZipEntryTest : public ::testing::Test {
 protected:
  fs::path Archive() const { return m_Dir.path() / "pack.rs"; }
  testing_support::TempDir m_Dir;
};

TEST_F(ZipEntryTest, ReadsStoredAndDeflatedEntriesExactly) {
  ASSERT_TRUE(WriteZip(Archive(), {{"cfg/AppCfg.json", "{\"a\":1}", true},
                                   {"bin/stored.dat", Binary(), false},
                                   {"bin/deflated.dat", Binary(), true}}));
  ZBuffer buffer;
  ASSERT_TRUE(ReadZipEntry(Archive(), "cfg/AppCfg.json", buffer));
  EXPECT_STREQ(buffer.CStr(), "{\"a\":1}");  // zero-terminated behind the contents
  for (const char* name : {"bin/stored.dat", "bin/deflated.dat"}) {
    ASSERT_TRUE(ReadZipEntry(Archive(), name, buffer)) << name;
    EXPECT_EQ(buffer.View(), Binary()) << name;
  }
}

TEST_F(ZipEntryTest, MissingThingsGiveFalseAndAnEmptyBuffer) {
  ASSERT_TRUE(WriteZip(Archive(), {{"cfg/AppCfg.json", "{}"}, {"empty.txt", ""}}));
  struct Case {
    const char* what;
    fs::path archive;
    const char* entry;
  } cases[] = {
      {"no archive", m_Dir.path() / "absent.rs", "cfg/AppCfg.json"},
      {"no entry", Archive(), "cfg/Other.json"},
      {"other case", Archive(), "CFG/appcfg.json"},
      {"size 0", Archive(), "empty.txt"},
      {"not a zip", m_Dir.path(), "cfg/AppCfg.json"},
  };
  for (const Case& c : cases) {
    ZBuffer buffer(" stale", 6);
    EXPECT_FALSE(ReadZipEntry(c.archive, c.entry, buffer)) << c.what;
    EXPECT_TRUE(buffer.Empty()) << c.what;
  }
}

// Header fields that disagree with the data: nothing is accepted, and a huge
// declared size is refused before anything is allocated for it.
TEST_F(ZipEntryTest, RefusesDamagedHeaders) {
  struct Case {
    const char* what;
    bool deflate;
    ZipField field;
    uint32_t value;
  } cases[] = {
      {"4 GiB declared, stored", false, ZipField::kUncompressedSize, 0xFFFFFF00u},
      {"4 GiB declared, deflated", true, ZipField::kUncompressedSize, 0xFFFFFF00u},
      {"declared one byte short", true, ZipField::kUncompressedSize, 4999},
      {"declared one byte long", true, ZipField::kUncompressedSize, 5001},
      {"stored, one byte long", false, ZipField::kUncompressedSize, 5001},
      {"wrong CRC", true, ZipField::kCrc, 0x12345678},
      {"compressed size beyond the file", true, ZipField::kCompressedSize, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteZip(Archive(), {{"data.bin", Binary(), c.deflate}, {"b", "x"}}));
    ASSERT_TRUE(PatchFirstEntry(Archive(), c.field, c.value)) << c.what;
    ZBuffer buffer;
    EXPECT_FALSE(ReadZipEntry(Archive(), "data.bin", buffer)) << c.what;
    EXPECT_TRUE(buffer.Empty()) << c.what;
  }
}

TEST_F(ZipEntryTest, RefusesAnEntryAboveTheSizeLimit) {
  std::string zeros(kMaxZipEntrySize + 1, '\0');
  ASSERT_TRUE(WriteZip(Archive(), {{"big.bin", zeros}, {"small.bin", "ok"}}));
  ZBuffer buffer;
  EXPECT_FALSE(ReadZipEntry(Archive(), "big.bin", buffer));
  EXPECT_TRUE(ReadZipEntry(Archive(), "small.bin", buffer));
}

TEST_F(ZipEntryTest, RefusesTruncatedAndCorruptedArchives) {
  ASSERT_TRUE(WriteZip(Archive(), {{"data.bin", Binary(), true}, {"tail.txt", "tail"}}));
  const std::string whole = ReadFileBytes(Archive());
  ZBuffer buffer;

  // Cut in the headers, the data, and just before the end record.
  for (size_t keep : {size_t{0}, size_t{30}, whole.size() / 2, whole.size() - 22}) {
    WriteFileBytes(Archive(), whole.substr(0, keep));
    EXPECT_FALSE(ReadZipEntry(Archive(), "data.bin", buffer)) << "kept " << keep;
  }

  // Flip bytes inside the compressed data; the headers stay intact.
  std::string corrupt = whole;
  for (size_t i = 100; i < 140; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
  WriteFileBytes(Archive(), corrupt);
  EXPECT_FALSE(ReadZipEntry(Archive(), "data.bin", buffer));
  EXPECT_TRUE(ReadZipEntry(Archive(), "tail.txt", buffer));
}

// The packs the build ships beside the programs.
class ShippedPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("PENSUITE_BIN_DIR");
    const char* src = std::getenv("PENSUITE_SOURCE_DIR");
    if (!bin || !src) GTEST_SKIP() << "run through ctest";
    m_BinDir = bin;
    m_SourceDir = src;
  }
  fs::path m_BinDir;
  fs::path m_SourceDir;
};

TEST_F(ShippedPackTest, EveryResourceFileIsPackedUnderItsRelativePath) {
  for (const char* pack : {"Res", "data"}) {
    fs::path root = m_SourceDir / "resources" / pack;
    fs::path archive = m_BinDir / (std::string(pack) + ".rs");
    ASSERT_TRUE(fs::is_regular_file(archive)) << archive;
    int count = 0;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      if (!item.is_regular_file() || fs::file_size(item.path()) == 0) continue;
      std::string entry = fs::relative(item.path(), root).generic_string();
      ZBuffer buffer;
      ASSERT_TRUE(ReadZipEntry(archive, entry, buffer)) << archive << " " << entry;
      EXPECT_EQ(buffer.View(), ReadFileBytes(item.path())) << entry;
      ++count;
    }
    EXPECT_GT(count, 0) << pack;
  }
}

TEST_F(ShippedPackTest, AppCfgNamesTheDefaultMailboxes) {
  ZBuffer buffer;
  ASSERT_TRUE(ReadZipEntry(m_BinDir / kResPackName, kAppCfgEntry, buffer));
  Json::Value cfg;
  ASSERT_TRUE(json::Parse(buffer.View(), cfg));
  ASSERT_TRUE(cfg.isObject());
  EXPECT_EQ(json::GetString(cfg, "Mail_CfgApp"), kDefaultCfgAppMail);
  EXPECT_EQ(json::GetString(cfg, "Mail_Driver"), kDefaultDriverMail);
  EXPECT_EQ(json::GetString(cfg, "Mail_Server"), kDefaultServerMail);
  EXPECT_TRUE(json::Member(cfg, "EnableInject").isBool());

  ZAppCfg appCfg;
  appCfg.Load(m_BinDir);
  EXPECT_EQ(appCfg.GetDriverMailName(), kDefaultDriverMail);
  EXPECT_EQ(appCfg.GetBrandName(), kBuiltInBrandName);
  EXPECT_FALSE(appCfg.IsInjectEnabled());
}

}  // namespace
}  // namespace foundation
