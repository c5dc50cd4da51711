#include <json/value.h>

#include <cerrno>

#include "platform/core/json_util.h"
#include "platform/system/sim/sim_desktop.h"
#include "platform/system/sim/sim_files.h"

namespace platform {
namespace {

class SimServiceState final : public IServiceState {
 public:
  explicit SimServiceState(std::filesystem::path file) : m_File(std::move(file)) {}

  bool IsRunning(const std::string& name) override {
    const Result<Json::Value> doc = sim::ReadJsonFile(m_File);
    if (!doc) return false;
    const Json::Value& state = json::Member(*doc, name);
    return state.isBool() && state.asBool();
  }

  bool Exists(const std::string& name) override {
    const Result<Json::Value> doc = sim::ReadJsonFile(m_File);
    return doc && json::Member(*doc, name).isBool();
  }

  // The request is recorded; the test (or the demo) decides when the service runs.
  Result<void> Start(const std::string& name) override {
    if (!Exists(name)) return SysError{ENOENT, "start service " + name};
    Json::Value line;
    line["start"] = name;
    return sim::AppendJsonLine(m_File.parent_path() / kSimServiceStartsFile, line);
  }

 private:
  std::filesystem::path m_File;
};

}  // namespace

std::unique_ptr<IServiceState> CreateSimServiceState(const std::filesystem::path& simDir) {
  return std::make_unique<SimServiceState>(simDir / kSimServicesFile);
}

}  // namespace platform
