/*
 * Drives the simulated seams through their public calls and then checks what they leave behind:
 * the JSON lines in the injected file, and the cursor, key and button state they report back. Each
 * test has its own temporary folder, and a test that needs a special desktop writes the config
 * file there before it makes the seams, because the config is read at that moment. ReadLines turns
 * the file back into JSON values and checks the time stamps on the way, so the tests compare the
 * remaining members only.
 */
#include "platform/inject/sim/sim_inject.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/file_io.h"
#include "platform/core/json_util.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// On Linux steady_clock reads CLOCK_MONOTONIC, the clock of "monoUs", so these values can bound
// the recorded times directly.
int64_t SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The lines without their time, which must lie within [fromUs, toUs] and
// never go back.
std::vector<Json::Value> ReadLines(const std::filesystem::path& file, int64_t fromUs, int64_t toUs) {
  std::vector<Json::Value> out;
  std::ifstream in(file);
  std::string line;
  // Starting from fromUs gives the first line its lower bound; after that each line is held
  // against the one before it.
  int64_t prev = fromUs;
  while (std::getline(in, line)) {
    Json::Value v;
    EXPECT_TRUE(json::Parse(line, v)) << line;
    EXPECT_TRUE(v.isMember("monoUs") && v["monoUs"].isInt64()) << line;
    // The default of -1 lies below prev, so a line without a usable time also fails the order
    // check.
    const int64_t t = json::GetInt64(v, "monoUs", -1);
    EXPECT_GE(t, prev) << line;
    EXPECT_LE(t, toUs) << line;
    prev = t;
    // The time differs from run to run and would spoil the exact text comparisons.
    v.removeMember("monoUs");
    out.push_back(v);
  }
  return out;
}

TEST(SimInject, EveryInjectedEventIsOneJsonLine) {
  testing_support::TempDir dir;
  const int64_t start = SteadyUs();
  InjectSeams seams = CreateSimInjectSeams(dir.path());
  const Input batch[] = {Input::Key(0x41, 0x1E, KEYEVENTF_EXTENDEDKEY, 7), Input::Mouse(-5, 6, 120, 0x801, 9)};
  EXPECT_EQ(seams.input->SendInput(batch), 2u);
  // A second call with a single input, so its line must carry batch 2 while both inputs above
  // share batch 1.
  EXPECT_EQ(seams.input->SendInput(std::span<const Input>(batch, 1)), 1u);
  EXPECT_TRUE(seams.input->SetCursorPos(-10, 20));
  ASSERT_TRUE(seams.digitizer->Open());
  VmReport r{};
  // Only the first and last bytes are set. At two hex digits a byte they land at characters 0 and
  // 128 of 130, which shows that the whole report is written.
  r[0] = 0x40;
  r[64] = 0xAB;
  EXPECT_EQ(seams.digitizer->Write(r, 1000), IVirtualDigitizer::WriteResult::Ok);
  ASSERT_TRUE(seams.pointer->Init());
  seams.pointer->Inject(PenPointerRecord{PT_PEN, 0x30006, 1, 2, 80000, 2, 0xD, 1024, -3, 4});

  const auto lines = ReadLines(dir.path() / kSimInjectedFile, start, SteadyUs());
  ASSERT_EQ(lines.size(), 6u);
  // JsonCpp keeps object members sorted by name, so the expected text is alphabetical whatever the
  // order in the file. Numbers come out in decimal: scan 0x1E is 30, and the mouse flags 0x801
  // below are 2049.
  EXPECT_EQ(json::ToCompact(lines[0]),
            R"({"batch":1,"ev":"key","extra":7,"flags":1,"scan":30,"vk":65})");
  EXPECT_EQ(json::ToCompact(lines[1]),
            R"({"batch":1,"data":120,"dx":-5,"dy":6,"ev":"mouse","extra":9,"flags":2049})");
  EXPECT_EQ(json::GetInt(lines[2], "batch"), 2);
  EXPECT_EQ(json::ToCompact(lines[3]), R"({"ev":"cursor","x":-10,"y":20})");
  const std::string hex = json::GetString(lines[4], "report");
  ASSERT_EQ(hex.size(), 130u);
  EXPECT_EQ(hex.substr(0, 4), "4000");
  EXPECT_EQ(hex.substr(128), "ab");
  EXPECT_EQ(json::ToCompact(lines[5]),
            R"({"ev":"pointer","flags":196614,"pc":80000,"penFlags":2,"penMask":13,"pressure":1024,)"
            R"("tiltX":-3,"tiltY":4,"x":1,"y":2})");
}

TEST(SimInject, CursorAndKeysFollowTheInjectedInput) {
  testing_support::TempDir dir;
  ASSERT_TRUE(ReplaceFileAtomically(dir.path() / kSimInjectConfigFile,
                                    R"({"swapButtons": true, "cursor": [5, 6], "desktop": [-1000, 0, 1000, 500]})"));
  InjectSeams seams = CreateSimInjectSeams(dir.path());
  int32_t x = 0, y = 0;
  ASSERT_TRUE(seams.input->GetCursorPos(x, y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_TRUE(seams.input->ButtonsSwapped());
  // The desktop is 2000 by 500 pixels with its left edge at -1000. Absolute 32768 is half of
  // 65536, so x lands at -1000 + 1000 = 0, and 65535 gives y = 499, the last row. The relative
  // move then adds -7 and 3.
  const Input moves[] = {Input::Mouse(32768, 65535, 0, 0xC001, 0), Input::Mouse(-7, 3, 0, 0x4001, 0),
                         Input::Mouse(9999, 9999, 0, 0xC002, 0)};  // a button alone does not move
  seams.input->SendInput(moves);
  ASSERT_TRUE(seams.input->GetCursorPos(x, y));
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, 499 + 3);
  const Input down[] = {Input::Key(VK_SHIFT, 0x2A, 0, 0)};
  seams.input->SendInput(down);
  EXPECT_TRUE(seams.input->IsKeyDown(VK_SHIFT));
  const Input up[] = {Input::Key(VK_SHIFT, 0x2A, KEYEVENTF_KEYUP, 0)};
  seams.input->SendInput(up);
  EXPECT_FALSE(seams.input->IsKeyDown(VK_SHIFT));
}

TEST(SimInject, AbsentDevicesRefuse) {
  testing_support::TempDir dir;
  ASSERT_TRUE(ReplaceFileAtomically(dir.path() / kSimInjectConfigFile, R"({"digitizer": false, "pointer": false})"));
  InjectSeams seams = CreateSimInjectSeams(dir.path());
  EXPECT_FALSE(seams.digitizer->Open());
  // Writing after a refused Open must report failure too, not pretend that the report was taken.
  EXPECT_EQ(seams.digitizer->Write(VmReport{}, 1000), IVirtualDigitizer::WriteResult::Failed);
  EXPECT_FALSE(seams.pointer->Init());
}

// Two writers (two processes in real use) past the limit: the file rolls over
// to one previous file, both stay near the limit, and together they end with
// every latest line of both writers, in order.
TEST(SimInject, InjectedFileRollsOverToOnePreviousFile) {
  testing_support::TempDir dir;
  // Must equal the "injectedLimit" in the config text below, as the size checks use it.
  constexpr uint64_t kLimit = 4000;
  ASSERT_TRUE(ReplaceFileAtomically(dir.path() / kSimInjectConfigFile, R"({"injectedLimit": 4000})"));
  InjectSeams a = CreateSimInjectSeams(dir.path());
  InjectSeams b = CreateSimInjectSeams(dir.path());
  constexpr int kLines = 400;
  for (int i = 0; i < kLines; ++i) {
    // The extra value serves as a sequence number. Even numbers go through a and odd ones through
    // b, so a line lost by either writer leaves a gap.
    const Input key = Input::Key(0x41, 0, 0, static_cast<uint64_t>(i));
    (i % 2 ? b : a).input->SendInput(std::span<const Input>(&key, 1));
  }
  const std::filesystem::path current = dir.path() / kSimInjectedFile;
  const std::filesystem::path previous = dir.path() / (std::string(kSimInjectedFile) + ".1");
  ASSERT_TRUE(std::filesystem::exists(previous));
  // An upper bound for one line here: a file may pass the limit by less than the line that crosses
  // it.
  constexpr uint64_t kLine = 120;
  EXPECT_LT(std::filesystem::file_size(current), kLimit + kLine);
  EXPECT_LT(std::filesystem::file_size(previous), kLimit + kLine);
  // The previous file holds the older lines, so it has to come first for the sequence to run on.
  std::vector<Json::Value> lines = ReadLines(previous, 0, SteadyUs());
  for (Json::Value& v : ReadLines(current, 0, SteadyUs())) lines.push_back(std::move(v));
  ASSERT_GT(lines.size(), 40u);
  // The last line must be number 399 and the others count back from it without a gap. With 50
  // lines kept, k = 0 expects 400 - 50 = 350 and k = 49 expects 399.
  for (size_t k = 0; k < lines.size(); ++k)
    EXPECT_EQ(json::GetInt(lines[k], "extra", -1), kLines - static_cast<int>(lines.size() - k)) << k;
}

}  // namespace
}  // namespace platform
