// tablet-sim: serves simulated tablets in $PENSUITE_SIM_DIR (or --sim-dir)
// for processes whose device backend is the simulation. See commander.h for
// the commands and report_script.h for scripts; README.md for examples.
//
//   tablet-sim [--sim-dir DIR] [--data data.rs|TabletCfg.dt] [--do "<command>"]... [--stay]
//
// --do commands run first, then stdin is read line by line; at the end of
// stdin the tool unplugs everything and exits, unless --stay keeps it serving.

#include <json/value.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/program_args.h"
#include "foundation/tablet_desc_file.h"
#include "platform/core/environment.h"
#include "platform/core/file_io.h"
#include "tools/tablet-sim/commander.h"

namespace {

constexpr uint64_t kMaxModelFileSize = 16ull << 20;

Json::Value LoadModels(const std::filesystem::path& file) {
  std::string text;
  if (file.extension() == ".rs") {
    text = foundation::ZTabletDescFile::ReadPackEntry(file, foundation::kTabletCfgEntry);
  } else if (auto whole = platform::ReadWholeFile(file, kMaxModelFileSize)) {
    text = *whole;
  }
  foundation::ZTabletDescFile tables;
  tables.LoadCfgText(text);
  return tables.Cfg();
}

int Usage() {
  std::fprintf(stderr, "usage: tablet-sim [--sim-dir DIR] [--data FILE] [--do COMMAND]... [--stay]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = foundation::AnswerVersionOrHelp(
          argc, argv,
          {"tablet-sim", "[--sim-dir DIR] [--data FILE] [--do COMMAND]... [--stay]",
           "Simulated tablets for the simulated device backend; commands on standard input."}))
    return *answered;
  const platform::Environment env = platform::FromEnvironment();
  std::filesystem::path simDir = env.simDir.value_or(std::filesystem::path());
  std::filesystem::path data = platform::ExecutableDir() / "data.rs";
  std::vector<std::string> commands;
  bool stay = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--stay") {
      stay = true;
    } else if (i + 1 < argc && arg == "--sim-dir") {
      simDir = argv[++i];
    } else if (i + 1 < argc && arg == "--data") {
      data = argv[++i];
    } else if (i + 1 < argc && arg == "--do") {
      commands.push_back(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (simDir.empty()) {
    std::fprintf(stderr, "tablet-sim: no simulation folder (PENSUITE_SIM_DIR or --sim-dir)\n");
    return Usage();
  }

  std::mutex outLock;
  auto events = [&outLock](const std::string& json) {
    std::lock_guard<std::mutex> guard(outLock);
    std::cout << json << std::endl;
  };
  bool running = true;
  {
    tabletsim::Commander commander(simDir, LoadModels(data), events);
    for (const std::string& c : commands)
      if (running) running = commander.Run(c);
    std::string line;
    while (running && std::getline(std::cin, line)) running = commander.Run(line);
    while (running && stay) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  events(R"({"event":"exit"})");
  return 0;
}
