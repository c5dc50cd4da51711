#include "tools/tablet-sim/report_script.h"

#include <gtest/gtest.h>

namespace {

using namespace tabletsim;

TEST(ReportScript, LinesMakeTheReportsOfTheFormat) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript("# a comment\n"
                          "pen x=0x123456 y=0x010203 p=0x1ff tx=-5 ty=7 button=2 penid=3\n"
                          "pen x=1 y=2\n"
                          "leave\n"
                          "keys 0x80000001\n"
                          "ring 9\n"
                          "dial 2 1\n"
                          "wait 40\n"
                          "report 08 e1 01\n",
                          steps, error))
      << error;
  ASSERT_EQ(steps.size(), 8u);
  const std::vector<uint8_t> pen = {0x08, 0x85, 0x56, 0x34, 0x03, 0x02, 0xFF, 0x01, 0x12, 0x01, 0xFB, 0x07, 3, 0};
  EXPECT_EQ(steps[0].report, pen);
  EXPECT_EQ(steps[1].report[1], 0x80) << "no pressure: hover kind";
  EXPECT_EQ(steps[2].report, std::vector<uint8_t>({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(steps[3].report[1], 0xE0);
  EXPECT_EQ(std::vector<uint8_t>(steps[3].report.begin() + 4, steps[3].report.begin() + 8),
            std::vector<uint8_t>({0x01, 0, 0, 0x80}));
  EXPECT_EQ(steps[4].report[5], 9);
  EXPECT_EQ(steps[5].report[3], 2);
  EXPECT_EQ(steps[5].report[5], 1);
  EXPECT_TRUE(steps[6].report.empty());
  EXPECT_EQ(steps[6].waitMs, 40u);
  EXPECT_EQ(steps[7].report, std::vector<uint8_t>({0x08, 0xE1, 0x01}));
}

TEST(ReportScript, StrokeIsHoverContactLiftLeave) {
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScriptLine("stroke 100 200 1100 200 n=11 p=1000", steps, error)) << error;
  ASSERT_EQ(steps.size(), static_cast<size_t>(kStrokeHoverReports * 2 + 11 + 1));
  for (int i = 0; i < kStrokeHoverReports; ++i) EXPECT_EQ(steps[i].report[1], 0x80);
  for (int i = 0; i < 11; ++i) {
    const auto& r = steps[kStrokeHoverReports + i].report;
    EXPECT_EQ(r[1], 0x81) << i;
    EXPECT_EQ(r[2] | (r[3] << 8), 100 + 100 * i) << i;
    EXPECT_GT(r[6] | (r[7] << 8), 0) << i;
  }
  EXPECT_EQ(steps.back().report[1], 0x00);
}

TEST(ReportScript, BadLinesNameTheirFault) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pen x=abc", "not a number"},      {"pen x=0x1000000", "x out of range"},
      {"pen tx=200", "tx out of range"},  {"pen button=4", "button out of range"},
      {"report", "without bytes"},        {"report 08 zz", "not a hex byte"},
      {"report 100", "not a hex byte"},   {"keys", "bad line"},
      {"dial 1", "bad line"},             {"stroke 1 2 3", "bad line"},
      {"stroke 1 2 3 4 n=0", "n out of range"}, {"wait -1", "wait out of range"},
      {"jump 3", "bad line"},
  };
  for (const auto& [line, why] : cases) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScriptLine(line, steps, error)) << line;
    EXPECT_NE(error.find(why), std::string::npos) << line << " gave " << error;
    EXPECT_TRUE(steps.empty()) << line;
  }
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_FALSE(ParseScript("leave\n\npen x=-1\n", steps, error));
  EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
}

}  // namespace
