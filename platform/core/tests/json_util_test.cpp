/*
 * Checks the typed getters, the parser and the writers on small documents held in the source, from
 * wrong types and broken text to a round trip.
 */
#include "platform/core/json_util.h"

#include <gtest/gtest.h>

namespace platform::json {
namespace {

TEST(JsonUtil, WrongTypesGiveTheDefaultInsteadOfThrowing) {
  Json::Value doc;
  ASSERT_TRUE(Parse(R"({"i":7,"r":2.0,"f":2.5,"s":"x","b":true,"a":[1],"o":{"k":1},"big":1e300})", doc));
  EXPECT_EQ(GetInt(doc, "i"), 7);
  EXPECT_EQ(GetInt(doc, "r"), 2);
  EXPECT_EQ(GetInt(doc, "s", -3), -3);
  EXPECT_EQ(GetInt(doc, "a", -3), -3);
  EXPECT_EQ(GetInt(doc, "o", -3), -3);
  EXPECT_EQ(GetInt(doc, "missing", 9), 9);
  // 1e300 is a number but fits no int64_t, so the default comes back, not a truncated value.
  EXPECT_EQ(GetInt(doc, "big", 4), 4);
  EXPECT_EQ(GetString(doc, "i", "d"), "d");
  EXPECT_EQ(GetString(doc, "s"), "x");
  EXPECT_TRUE(GetBool(doc, "b"));
  EXPECT_TRUE(GetBool(doc, "i"));
  EXPECT_DOUBLE_EQ(GetDouble(doc, "f"), 2.5);
  EXPECT_TRUE(IsIntegral(Member(doc, "r")));
  EXPECT_FALSE(IsIntegral(Member(doc, "f")));
  // Member access on non-objects and element access out of range are null.
  EXPECT_TRUE(Member(Member(doc, "a"), "k").isNull());
  EXPECT_TRUE(Element(Member(doc, "a"), 5).isNull());
  // Index 0 of an object is null too: Element accepts arrays only.
  EXPECT_TRUE(Element(Member(doc, "o"), 0).isNull());
}

TEST(JsonUtil, ParseRefusesEmptyAndBrokenTextAndKeepsOutput) {
  // A value to recognise: both failed parses must leave it in place.
  Json::Value out = 5;
  EXPECT_FALSE(Parse("", out));
  EXPECT_FALSE(Parse("{\"a\":", out));
  EXPECT_EQ(out, Json::Value(5));
  ASSERT_TRUE(Parse("  [1,2]  ", out));
  EXPECT_EQ(out.size(), 2u);
}

TEST(JsonUtil, WritersRoundTripUtf8) {
  Json::Value v;
  v["name"] = "数位板";
  v["n"] = 3;
  Json::Value back;
  ASSERT_TRUE(Parse(ToStyled(v), back));
  EXPECT_EQ(back, v);
  // jsoncpp keeps members sorted by key, so n comes before name although it was added later.
  EXPECT_EQ(ToCompact(v), "{\"n\":3,\"name\":\"数位板\"}");
}

}  // namespace
}  // namespace platform::json
