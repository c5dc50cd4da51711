#include "penfetch/tests/loopback_server.h"

#include <fstream>
#include <sstream>

#include "foundation/json_util.h"

namespace penfetch_test {

namespace fs = std::filesystem;

LoopbackServer::LoopbackServer() {
  fs::create_directories(m_Dir.path() / "files");
  m_Child = std::make_unique<testing_support::ChildProcess>(
      "/usr/bin/python3",
      std::vector<std::string>{testing_support::SourcePath("penfetch/tests/http_server.py").string(),
                               m_Dir.path().string()},
      std::vector<std::string>{}, m_Dir.path() / "server.log");
  testing_support::WaitUntil([&] { return fs::exists(m_Dir.path() / "port"); }, 20000);
  std::ifstream in(m_Dir.path() / "port");
  in >> m_Port;
}

LoopbackServer::~LoopbackServer() { Release(); }

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

void LoopbackServer::AddFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(m_Dir.path() / "files" / name, std::ios::binary);
  out << bytes;
}

void LoopbackServer::Release() { std::ofstream(m_Dir.path() / "release") << "1"; }

std::vector<Json::Value> LoopbackServer::Requests() const {
  std::vector<Json::Value> out;
  std::ifstream in(m_Dir.path() / "requests.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    Json::Value v;
    if (foundation::json::Parse(line, v)) out.push_back(v);
  }
  return out;
}

std::vector<Json::Value> LoopbackServer::RequestsTo(const std::string& pathPrefix) const {
  std::vector<Json::Value> out;
  for (const Json::Value& r : Requests()) {
    if (foundation::json::GetString(r, "path").rfind(pathPrefix, 0) == 0) out.push_back(r);
  }
  return out;
}

}  // namespace penfetch_test
