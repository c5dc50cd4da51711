/*
 * Gives a test its own copies of the programs and packs to run from, reads back the driver logs
 * written beside them, and writes the one-screen desktop description for simulated runs.
 */
#include "tests/e2e/program_folder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"

namespace e2e {
namespace fs = std::filesystem;

ProgramFolder::ProgramFolder(const std::vector<std::string>& programs, bool logging) {
  for (const std::string& name : programs) {
    // copy_file throws when the source is missing or a name is listed twice, so a bad setup stops
    // here.
    fs::copy_file(testing_support::BinPath(name), path() / name);
  }
  for (const char* pack : {"Res.rs", "data.rs"}) fs::copy_file(testing_support::BinPath(pack), path() / pack);
  if (logging) std::ofstream(path() / "LogConfig.txt") << "on\n";
}

std::string ProgramFolder::DriverLog() const {
  std::vector<fs::path> files;
  std::error_code ec;
  // No Log/Driver folder yet means empty text, not an exception. The iterator promises no order,
  // hence the sort.
  for (auto& e : fs::directory_iterator(path() / "Log" / "Driver", ec)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::string text;
  for (auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    text += ss.str();
  }
  return text;
}

void WriteSimDesktop(const fs::path& simDir) {
  fs::create_directories(simDir);
  std::ofstream(simDir / "displays.json") << R"({
  "displays": [{"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920, "height": 1080}],
  "monitors": [{"name": "DISPLAY1", "rect": {"left": 0, "top": 0, "right": 1920, "bottom": 1080},
                "primary": true}]})";
}

}  // namespace e2e
