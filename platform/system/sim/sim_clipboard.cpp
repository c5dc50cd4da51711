#include <json/value.h>

#include <mutex>

#include "platform/system/sim/sim_desktop.h"
#include "platform/system/sim/sim_files.h"

namespace platform {
namespace {

class SimClipboard final : public IClipboard {
 public:
  explicit SimClipboard(std::filesystem::path file) : m_File(std::move(file)) {}

  Result<void> SetText(const std::string& utf8) override {
    Json::Value line(Json::objectValue);
    line["text"] = utf8;
    std::lock_guard<std::mutex> guard(m_Lock);
    return sim::AppendJsonLine(m_File, line);
  }

 private:
  std::mutex m_Lock;  // keeps this process's lines whole and in call order
  std::filesystem::path m_File;
};

}  // namespace

std::unique_ptr<IClipboard> CreateSimClipboard(const std::filesystem::path& simDir) {
  return std::make_unique<SimClipboard>(simDir / kSimClipboardFile);
}

}  // namespace platform
