/*
 * Checks that SplitCommandLine breaks a text into arguments at blanks outside quotes, and that
 * JoinCommandLine builds a text which splits back into the same arguments. The first test is a
 * table of texts and expected arguments; the second sends one list through both functions.
 */
#include "platform/system/command_line.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct SplitCase {
  const char* text;
  std::vector<std::string> args;
};

TEST(CommandLine, SplitsLikeConventionalCommandLines) {
  const SplitCase cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  a   b  ", {"a", "b"}},
      {R"("a b" c)", {"a b", "c"}},
      {R"(a"b c"d)", {"ab cd"}},
      {R"("")", {""}},
      {R"(a "" b)", {"a", "", "b"}},
      {R"(\\server\share\x y)", {R"(\\server\share\x)", "y"}},  // backslashes without a quote stay
      {R"(a\"b)", {R"(a"b)"}},          // odd count: literal quote
      {R"(a\\"b c")", {R"(a\b c)"}},    // even count: halved, quote groups
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"("a""b")", {R"(a"b)"}},        // doubled quote inside a group
      {R"("unterminated group)", {"unterminated group"}},
      {R"(Json={\@a\@:\@b c\@}JsonEnd)", {R"(Json={\@a\@:\@b)", R"(c\@}JsonEnd)"}},
      {R"("Json={\@a\@:\@b c\@}JsonEnd")", {R"(Json={\@a\@:\@b c\@}JsonEnd)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.args) << "text: " << c.text;
}

TEST(CommandLine, JoinIsTheInverseOfSplit) {
  // These are the arguments a join can lose or alter: an empty one, blanks inside or at the end,
  // quotes, and backslashes before a quote or at the end.
  const std::vector<std::string> args = {
      "plain", "", "with space", "tab\there", R"(quote"inside)", R"(trailing\)", R"(trailing space\ )",
      R"(\\server\share)", R"(\"already\")", "new\nline", R"(Json={\@a\@:\@x\\\@}JsonEnd)", "中文 路径"};
  EXPECT_EQ(SplitCommandLine(JoinCommandLine(args)), args) << JoinCommandLine(args);
  // The round trip would also hold with every argument quoted; this pins that plain ones are
  // joined bare.
  EXPECT_EQ(JoinCommandLine({"/usr/bin/x", "-v"}), "/usr/bin/x -v");
}

}  // namespace
}  // namespace platform
