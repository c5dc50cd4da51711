#pragma once
// The two questions every program and tool of the suite answers before it
// looks at its own arguments: "--version" (the build's version) and "--help"
// (what it is and how it is called). Nothing else is done for them: no log, no
// window, no named object.

#include <optional>
#include <string>

namespace foundation {

struct ProgramHelp {
  const char* name;     // "penhost"
  const char* usage;    // what follows the name on a command line; "" for nothing
  const char* summary;  // what the program does, a line or two
};

// The version of this build (the shipped configuration's "RegDisplayVersion").
std::string SuiteVersion();

// When the first argument is "--version" or "--help", writes the answer to
// standard output and gives the exit code; nullopt for any other command line.
std::optional<int> AnswerVersionOrHelp(int argc, char** argv, const ProgramHelp& help);

}  // namespace foundation
