#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>

#include "foundation/sys_helpers.h"
#include "platform/core/clock.h"
#include "platform/core/file_io.h"
#include "tests/support/temp_dir.h"

namespace foundation {
namespace {

TEST(TextConvert, Utf8AndUtf16RoundTripAndBadInputBecomesReplacement) {
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x96\x8A";  // a é 中 🖊
  std::u16string wide = Utf8ToWide(text);
  EXPECT_EQ(wide, u"a\u00E9\u4E2D\U0001F58A");
  EXPECT_EQ(WideToUtf8(wide), text);
  EXPECT_EQ(Utf16LeToWide(WideToUtf16Le(wide)), wide);
  EXPECT_EQ(WideToUtf16Le(u"A\u4E2D"), std::string("A\0\x2D\x4E", 4));
  EXPECT_EQ(Utf16LeToWide(std::string("A\0B", 3)), u"A");  // odd last byte dropped

  EXPECT_EQ(Utf8ToWide("x\xFFy"), u"x\uFFFDy");
  EXPECT_EQ(Utf8ToWide("\xC0\xAF"), u"\uFFFD\uFFFD");        // overlong
  EXPECT_EQ(Utf8ToWide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  EXPECT_EQ(Utf8ToWide("\xE4\xB8"), u"\uFFFD\uFFFD");        // cut short
  EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");

  EXPECT_EQ(Utf8ToAnsi(text), text);
  EXPECT_EQ(WideToAnsi(wide), text);
  EXPECT_EQ(AnsiToWide(text), wide);
  EXPECT_EQ(ToLowerAscii("C:\\Program Files\\ÄPP.EXE"), "c:\\program files\\Äpp.exe");
  EXPECT_TRUE(EqualsNoCaseAscii("/Opt/App", "/opt/APP"));
  EXPECT_FALSE(EqualsNoCaseAscii("/opt/app", "/opt/app2"));
}

TEST(TextConvert, TrimBlanksOnBothEnds) {
  EXPECT_EQ(TrimBlanks(" \t\r\n\v\fa b\f\v\n\r\t "), "a b");
  EXPECT_EQ(TrimBlanks("\xC2\xA0x"), "\xC2\xA0x");  // only ASCII blanks
  EXPECT_EQ(TrimBlanks(" \t "), "");
  EXPECT_EQ(TrimBlanks(""), "");
}

struct PathCase {
  const char* path;
  const char* name;
  const char* title;
  const char* ext;
  const char* parent;
};

TEST(PathHelpers, PartsOfPathsWithEitherSeparator) {
  const PathCase cases[] = {
      {"/opt/pen/penhost.bin", "penhost.bin", "penhost", "bin", "/opt/pen"},
      {"C:\\Pen\\Penhost.exe", "Penhost.exe", "Penhost", "exe", "C:\\Pen"},
      {"C:/Pen\\mixed/a.tar.gz", "a.tar.gz", "a.tar", "gz", "C:/Pen\\mixed"},
      {"/opt/v1.2/readme", "readme", "readme", "", "/opt/v1.2"},  // the only point is in a folder
      {"bare.txt", "", "", "txt", ""},                          // no separator: no name
      {"/dir/", "", "", "", "/dir"},
      {"/.hidden", ".hidden", "", "hidden", ""},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetFileNameOfPath(c.path), c.name);
    EXPECT_EQ(GetFileTitleOfPath(c.path), c.title);
    EXPECT_EQ(GetFileExtOfPath(c.path), c.ext);
    EXPECT_EQ(GetParentFolder(c.path), c.parent);
  }
}

TEST(PathHelpers, FoldersAndFiles) {
  testing_support::TempDir tmp;
  const std::string deep = (tmp.path() / "a" / "b" / "c").string();
  EXPECT_FALSE(ZPath::IsFolderExist(deep));
  EXPECT_FALSE(ZPath::IsFolderExist(""));
  EXPECT_TRUE(ZPath::CreateFolder(deep));
  EXPECT_TRUE(ZPath::IsFolderExist(deep));
  EXPECT_TRUE(ZPath::CreateFolder(deep + "/"));  // exists already

  const std::string file = (tmp.path() / "f.bin").string();
  ASSERT_TRUE(platform::ReplaceFileAtomically(file, "12345"));
  uint64_t size = 0;
  EXPECT_TRUE(ZPath::IsFileExistNoRedirect(file, &size));
  EXPECT_EQ(size, 5u);
  EXPECT_FALSE(ZPath::IsFileExistNoRedirect(deep));  // a folder is no file
  EXPECT_FALSE(ZPath::IsFileExistNoRedirect(file + ".missing"));
  EXPECT_FALSE(ZPath::IsFolderExist(file));
  EXPECT_FALSE(ZPath::CreateFolder(file + "/sub"));  // a file stands in the way
}

struct SplitCase {
  const char* text;
  const char* separator;
  std::vector<std::string> pieces;
};

TEST(SplitText, Pieces) {
  const SplitCase cases[] = {
      {"", ",", {}},
      {"abc", "", {"abc"}},
      {"abc", ",", {"abc"}},
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a", ""}},
      {",a", ",", {"", "a"}},
      {"a::b::", "::", {"a", "b", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitText(c.text, c.separator), c.pieces) << c.text << " / " << c.separator;
}

TEST(MaskToIndexSet, NumbersOfSetBitsAcrossBothHalves) {
  std::set<int> out = {99};
  MaskToIndexSet(0, 0, out);
  EXPECT_TRUE(out.empty());
  MaskToIndexSet(0x80000005u, 0x80000001u, out);
  EXPECT_EQ(out, (std::set<int>{1, 3, 32, 33, 64}));
  MaskToIndexSet(0xFFFFFFFFu, 0xFFFFFFFFu, out);
  EXPECT_EQ(out.size(), 64u);
}

TEST(VersionText, CommasBecomePointsAndSpacesZeros) {
  EXPECT_EQ(FormatVersionText("1, 2, 0, 5"), "1.02.00.05");
  EXPECT_EQ(FormatVersionText("1.0.3.7"), "1.0.3.7");
  EXPECT_EQ(FormatVersionText(""), "");
  // Our own executable lies in the program folder; a file elsewhere has no version.
  std::string own = GetFileVersionText(GetModulePath(), true);
  EXPECT_FALSE(own.empty());
  EXPECT_EQ(own.find_first_of(", "), std::string::npos);
  EXPECT_EQ(GetFileVersionText(GetModulePath(), false), own);
  testing_support::TempDir tmp;
  ASSERT_TRUE(platform::ReplaceFileAtomically(tmp.path() / "other", "x"));
  EXPECT_EQ(GetFileVersionText((tmp.path() / "other").string(), true), "");
  EXPECT_EQ(GetFileVersionText((tmp.path() / "missing").string(), true), "");
}

TEST(ParseJsonText, EncodingsAndByteOrderMark) {
  const std::string utf8 = "{\"name\":\"\xE4\xB8\xAD\"}";
  Json::Value v;
  for (int encoding : {kJsonTextAnsi, kJsonTextUtf8}) {
    v = Json::Value();
    ASSERT_TRUE(ParseJsonText(utf8, v, encoding));
    EXPECT_EQ(v["name"].asString(), "\xE4\xB8\xAD");
    v = Json::Value();
    ASSERT_TRUE(ParseJsonText("\xEF\xBB\xBF" + utf8, v, encoding));
    EXPECT_EQ(v["name"].asString(), "\xE4\xB8\xAD");
  }
  v = Json::Value();
  ASSERT_TRUE(ParseJsonText(WideToUtf16Le(Utf8ToWide(utf8)), v, kJsonTextWide));
  EXPECT_EQ(v["name"].asString(), "\xE4\xB8\xAD");
  // A BOM marks UTF-8 whatever the caller said.
  ASSERT_TRUE(ParseJsonText("\xEF\xBB\xBF" + utf8, v, kJsonTextWide));

  // Text ends at its first zero, as a zero-terminated text would.
  ASSERT_TRUE(ParseJsonText(std::string("[1]\0garbage", 11), v, kJsonTextUtf8));
  EXPECT_EQ(v.size(), 1u);

  Json::Value kept(7);
  EXPECT_FALSE(ParseJsonText("", kept, kJsonTextUtf8));
  EXPECT_FALSE(ParseJsonText("\xEF\xBB\xBF", kept, kJsonTextUtf8));
  EXPECT_FALSE(ParseJsonText("{\"a\":", kept, kJsonTextUtf8));
  EXPECT_EQ(kept.asInt(), 7);
}

TEST(ReadJsonFile, MissingEmptyBrokenAndGoodFiles) {
  testing_support::TempDir tmp;
  const auto file = [&](const char* n) { return (tmp.path() / n).string(); };
  ASSERT_TRUE(platform::ReplaceFileAtomically(file("empty"), ""));
  ASSERT_TRUE(platform::ReplaceFileAtomically(file("broken"), "{"));
  ASSERT_TRUE(platform::ReplaceFileAtomically(file("good"), "\xEF\xBB\xBF[\"x\"]"));
  Json::Value v;
  EXPECT_FALSE(ReadJsonFile(file("missing"), v, kJsonTextUtf8));
  EXPECT_FALSE(ReadJsonFile(file("empty"), v, kJsonTextUtf8));
  EXPECT_FALSE(ReadJsonFile(file("broken"), v, kJsonTextUtf8));
  ASSERT_TRUE(ReadJsonFile(file("good"), v, kJsonTextUtf8));
  EXPECT_EQ(v[0].asString(), "x");
}

TEST(GetTimeStamp, BothModesReadTheProcessClock) {
  auto clock = std::make_shared<platform::ManualClock>(
      std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000900)));
  platform::InstallClock(clock);
  EXPECT_EQ(GetTimeStamp(kTimeStampCRuntime), 1700000000);
  EXPECT_EQ(GetTimeStamp(kTimeStampSystemTime), 1700000000);
  clock->Advance(std::chrono::milliseconds(11000));
  EXPECT_EQ(GetTimeStamp(kTimeStampSystemTime), 1700000011);
  platform::InstallClock(std::make_shared<platform::SystemClock>());
}

TEST(GetSystemErrorText, TrimmedMessage) {
  EXPECT_EQ(GetSystemErrorText(ENOENT), "No such file or directory");
}

}  // namespace
}  // namespace foundation
