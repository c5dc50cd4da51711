#include "foundation/cmdline_json.h"

#include <gtest/gtest.h>

#include "foundation/json_helpers.h"
#include "platform/system/command_line.h"

namespace foundation {
namespace {

// What a reader that knows only the plain rule does.
std::string PlainUnwrap(std::string block) {
  std::string text = block.substr(5, block.find("JsonEnd", 5) - 5);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\@") == 0) {
      out += '"';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TEST(CmdLineJson, OneMemberObjectIsThePlainBlock) {
  std::string block = WrapCmdLineJson(R"({"a":"b"})");
  EXPECT_EQ(block, R"(Json={\@a\@:\@b\@}JsonEnd)");
  Json::Value v;
  ASSERT_TRUE(ReadCmdLineJson(block, v));
  EXPECT_EQ(json::GetString(v, "a"), "b");
}

TEST(CmdLineJson, ValuesThatBreakThePlainSchemeRoundTrip) {
  const std::string values[] = {
      R"(back\@slash)", R"(\@)", R"(\\@@\)", "JsonEnd", "xJsonEndJsonEnd", "Json=", R"(q"u"o"t"e)",
      R"(\")", "trailing\\", "@", "\xE4\xB8\xAD\xE6\x96\x87 with spaces", "Json\\u0045nd", ""};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    Json::Value doc(Json::objectValue);
    doc["v"] = value;
    doc[value] = 1;  // in a member name too
    doc["list"].append(value);
    std::string block = WrapCmdLineJson(json::ToCompact(doc));
    EXPECT_EQ(block.rfind("Json=", 0), 0u);
    EXPECT_EQ(block.find("JsonEnd"), block.size() - 7);  // the only end marker is the frame's
    EXPECT_EQ(block.find('"'), std::string::npos);

    Json::Value back;
    ASSERT_TRUE(ReadCmdLineJson(block, back));
    EXPECT_EQ(back, doc);
    // A reader with only the plain rule gets the same values.
    Json::Value plain;
    ASSERT_TRUE(json::Parse(PlainUnwrap(block), plain));
    EXPECT_EQ(plain, doc);
    // And the block survives a command line that quotes it.
    ASSERT_TRUE(ReadCmdLineJson("prog --x " + platform::JoinCommandLine({block}), back));
    EXPECT_EQ(back, doc);
  }
}

TEST(CmdLineJson, ReaderFindsTheBlockInACommandLine) {
  std::string text;
  ASSERT_TRUE(UnwrapCmdLineJson(R"(/opt/un/uninstall Json={\@bSilent\@:true}JsonEnd tail)", text));
  EXPECT_EQ(text, R"({"bSilent":true})");
  Json::Value v(5);
  EXPECT_FALSE(ReadCmdLineJson("/opt/un/uninstall", v));
  EXPECT_FALSE(ReadCmdLineJson("Json={}", v));
  EXPECT_FALSE(ReadCmdLineJson("JsonEnd Json={}", v));  // the end marker must follow
  EXPECT_FALSE(ReadCmdLineJson("Json=JsonEnd", v));     // empty text is no JSON
  EXPECT_FALSE(ReadCmdLineJson(R"(Json={\@a\@:JsonEnd)", v));
  EXPECT_EQ(v.asInt(), 5);
  ASSERT_TRUE(ReadCmdLineJson("JsonEnd Json=[1]JsonEnd", v));
  EXPECT_EQ(v.size(), 1u);
}

}  // namespace
}  // namespace foundation
