/*
 * Checks the text helpers through their round trips and edge cases: UTF-8 and GBK conversion,
 * number texts and splitting, JSON carried in a command-line argument, Base64, hex, full-width and
 * pinyin handling, byte substitution and MD5. Encoders are paired with their decoders where both
 * exist, and known outputs pin the exact format. The tests share no state, so they can run in any
 * order.
 */
#include "foundation/cmdline_json.h"
#include "foundation/json_helpers.h"
#include "penpanel/base/base64_hex.h"
#include "penpanel/base/gb2312.h"
#include "penpanel/base/json_cmd_arg.h"
#include "penpanel/base/md5.h"
#include "penpanel/base/string_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace penpanel {
namespace {

TEST(Strings, NulHandlingOfTheUtf8Conversions) {
  // A QString can hold U+0000. QStringToStd keeps it, giving 4 bytes, while StdToQString ends the
  // text at the first NUL, so "ab\0c" comes back as "ab".
  const QString withNul = QString("ab") + QChar(0) + QString("c");
  EXPECT_EQ(QStringToStd(withNul).size(), 4u);
  EXPECT_EQ(StdToQString(std::string("ab\0c", 4)), QString("ab"));
  // The literal is split in two because a hex escape takes every hex digit after it: "\xBFab"
  // would be read as one oversized escape.
  EXPECT_EQ(Utf8ToWideSkipBom("\xEF\xBB\xBF" "ab"), L"ab");
  EXPECT_EQ(Utf8ToWideSkipBom(nullptr), L"");
  EXPECT_EQ(WideToUtf8(L"\u4e2d"), "\xE4\xB8\xAD");
}

TEST(Strings, GbkRoundTripAndSubstitutes) {
  const std::string gbk = WideToGbk(L"\u4e2d\u6587");
  // GBK uses two bytes for each of these characters: D6 D0 for the first and CE C4 for the second.
  EXPECT_EQ(gbk, "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(GbkToWide(gbk), L"\u4e2d\u6587");
  EXPECT_FALSE(WideToGbk(L"a\U0001F600b").empty());  // outside GBK: still written
  EXPECT_TRUE(IsGb2312Hanzi(L'\u4e2d'));
  EXPECT_FALSE(IsGb2312Hanzi(L'a'));
}

TEST(Strings, NumberTextsAndSplitting) {
  // The second argument chooses the precision: 1 gives three decimals, 0 gives six.
  EXPECT_EQ(FloatToQString(1.5f, 1), "1.500");
  EXPECT_EQ(FloatToQString(1.5f, 0), "1.500000");
  EXPECT_EQ(FloatToQString(-2.0f, 1), "-2.000");
  // The value lies outside the 32-bit range, so a narrowing step on the way would change the
  // digits.
  EXPECT_EQ(Int64ToQString(-9000000000LL), "-9000000000");
  // Empty pieces are kept, also after a trailing separator. An empty text gives no piece at all,
  // and an empty separator gives the text back whole.
  EXPECT_EQ(SplitString("a;b;", ";"), (std::vector<QString>{"a", "b", ""}));
  EXPECT_EQ(SplitString("a,,b", ","), (std::vector<QString>{"a", "", "b"}));
  EXPECT_TRUE(SplitString("", ",").empty());
  EXPECT_EQ(SplitString("abc", ""), (std::vector<QString>{"abc"}));
  std::string s = "aXbX";
  // The replacement contains the search text, so the search must go on behind each inserted piece;
  // starting over from the same place would never end.
  ReplaceAllStd(s, "X", "XX");
  EXPECT_EQ(s, "aXXbXX");
  // The second argument is a set of characters, not a sequence: '-' and '_' are each replaced on
  // their own.
  EXPECT_EQ(ReplaceEachChar("a-b_c", "-_", "+"), "a+b+c");
}

TEST(JsonCmdArg, PlainObjectWritesQuotesAsBackslashAt) {
  const QString arg = MakeJsonCmdArg(R"({"a":"b"})");
  EXPECT_EQ(arg, R"(Json={\@a\@:\@b\@}JsonEnd)");
  Json::Value v;
  ASSERT_TRUE(ParseJsonCmdArgText(arg, v));
  EXPECT_EQ(v["a"].asString(), "b");
}

TEST(JsonCmdArg, ValuesWithBackslashAtAndJsonEndSurviveBothWriters) {
  Json::Value in(Json::objectValue);
  // The value itself contains a backslash followed by '@', the pair that stands for a quote in the
  // argument, so a reader that swaps pairs blindly would corrupt it.
  in["path"] = "C:\\dir\\@odd\\\\@";
  in["text"] = "before JsonEnd after \"q\"";
  // "JsonEnd" appears inside a value and as a key, so the reader must not stop at its first
  // occurrence.
  in["JsonEnd"] = 1;
  const std::string json = foundation::json::ToCompact(in);
  const QString fromPanel = MakeJsonCmdArg(QString::fromStdString(json));
  const QString fromSuite = QString::fromStdString(foundation::WrapCmdLineJson(json));
  for (const QString& arg : {fromPanel, fromSuite}) {
    Json::Value out;
    // Text before "Json=" is skipped, as on a command line with other arguments in front.
    ASSERT_TRUE(ParseJsonCmdArgText(QString("prefix ") + arg, out)) << arg.toStdString();
    EXPECT_EQ(out, in) << arg.toStdString();
  }
}

TEST(JsonCmdArg, MissingMarkersGiveFalse) {
  Json::Value v;
  EXPECT_FALSE(ParseJsonCmdArgText("Json={}", v));
  EXPECT_FALSE(ParseJsonCmdArgText("{}JsonEnd", v));
  // Both markers are present here, but the text between them decodes to an unterminated string, so
  // the JSON parse fails.
  EXPECT_FALSE(ParseJsonCmdArgText("Json=\\@aJsonEnd", v));
}

TEST(Base64, EncodeDecodeAndErrorCodes) {
  std::string out;
  const uint8_t bytes[] = {'f', 'o', 'o', 'b', 'a'};
  EXPECT_EQ(Base64Encode(bytes, 5, out), 0);
  // Five bytes are 40 bits, which take seven 6-bit characters and one '=' to fill the group of
  // four.
  EXPECT_EQ(out, "Zm9vYmE=");
  EXPECT_EQ(Base64Encode(nullptr, 3, out), -1);
  // Result 0 is success with a trailing line break ignored, -1 is empty text, and -2 is malformed
  // text: an incomplete group, three pad characters, or a character outside the alphabet.
  struct Row {
    std::string text;
    int result;
    std::string bytes;
  } rows[] = {{"Zm9vYmE=\r\n", 0, "fooba"}, {"Zm9v", 0, "foo"}, {"Zg==", 0, "f"},
              {"Zm", -2, ""},               {"", -1, ""},       {"Z===", -2, ""},
              {"Zm9*", -2, ""}};
  for (Row& r : rows) {
    std::vector<uint8_t> decoded;
    std::string text = r.text;
    EXPECT_EQ(Base64Decode(text, decoded), r.result) << r.text;
    if (r.result == 0) {
      EXPECT_EQ(std::string(decoded.begin(), decoded.end()), r.bytes) << r.text;
    }
  }
}

TEST(Hex, DumpAndParse) {
  const uint8_t bytes[] = {0x0A, 0xFF};
  // With both flags set, each byte gets "0x" and a following space, the last byte included.
  EXPECT_EQ(BytesToHexText(bytes, 2, true, true), "0x0a 0xff ");
  EXPECT_EQ(BytesToHexText(bytes, 2, false, false), "0aff");
  // The vector starts with one element to show that parsing appends to what is there instead of
  // replacing it.
  std::vector<uint8_t> out{1};
  EXPECT_TRUE(HexTextToBytes("0x0a 0xff", out));
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 0x0A, 0xFF}));
  // Three digits cannot form whole bytes.
  EXPECT_FALSE(HexTextToBytes("abc", out));
}

TEST(Gb2312, WidthsPinyinAndSubstitution) {
  // A full-width letter is A3 followed by the ASCII code plus 0x80, so 'A' (41) becomes A3 C1; the
  // space has its own code, A1 A1.
  EXPECT_EQ(HalfWidthToFullWidth("A "), "\xA3\xC1\xA1\xA1");
  EXPECT_EQ(FullWidthToHalfWidth("\xA3\xC1\xA1\xA1"), "A ");
  char initials[8];
  GetPinyinInitials(WideToGbk(L"\u4e2d\u6587a").c_str(), initials);  // zhong wen
  // The Latin letter at the end adds nothing to the initials.
  EXPECT_STREQ(initials, "ZW");
  std::string all;
  // Byte values 1 to 255 are covered here; zero is tested below through the functions that take a
  // length.
  for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
  EXPECT_EQ(SubstDecode(SubstEncode(all)), all);
  unsigned char buf[] = {0, 1, 2, 255};
  SubstituteBytes(buf, 4);
  ReverseSubstituteBytes(buf, 4);
  EXPECT_EQ(buf[3], 255);
  EXPECT_EQ(buf[0], 0);
}

TEST(Md5, Rfc1321VectorsAndPaddingLengths) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"}};
  for (const auto& [text, digest] : vectors) EXPECT_EQ(GetStdStringMd5(text), digest) << text;
  // 55, 56, 63 and 64 bytes: one or two final blocks; streamed in two pieces.
  const std::pair<int, std::string> padded[] = {{55, "04364420e25c512fd958a70738aa8f72"},
                                                {56, "668a72d5ba17f08e62dabcafad6db14b"},
                                                {63, "7dc2ca208106a2f703567bdff99d8981"},
                                                {64, "c1bb4f81d892b2d57947682aeb252456"}};
  // Padding adds one byte and an 8-byte length: 55 + 9 = 64 fills one block exactly, while 56
  // bytes already need a second.
  for (const auto& [len, digest] : padded) {
    const std::string text(len, 'x');
    EXPECT_EQ(GetStdStringMd5(text), digest) << len;
    Md5Context ctx;
    Md5Init(ctx);
    // Ten bytes leave a partly filled block in the context, which the second call must continue.
    Md5Update(ctx, reinterpret_cast<const uint8_t*>(text.data()), 10);
    Md5Update(ctx, reinterpret_cast<const uint8_t*>(text.data()) + 10, len - 10);
    uint8_t d[16];
    Md5Final(ctx, d);
    EXPECT_EQ(d[0], std::stoi(digest.substr(0, 2), nullptr, 16)) << len;
  }
  // GetStringMd5 hashes the UTF-16LE bytes of the text, GetStdStringMd5 the bytes as they are; for
  // an empty text both inputs are empty and the digests agree.
  EXPECT_EQ(GetStringMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
  // UTF-16LE of "a" is 61 00.
  EXPECT_EQ(GetStringMd5("a").toStdString(), Md5HexDigest("a\0", 2));
}

}  // namespace
}  // namespace penpanel
