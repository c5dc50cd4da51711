/*
 * Runs a Python HTTP server as a child process and talks to it only through files in a temporary
 * folder. The constructor makes a certificate if TLS is wanted, starts the child and waits for its
 * port file. After that, tests drop files to serve into the folder, create the release file to
 * free a held request, and read the request log back.
 */
#include "penfetch/tests/loopback_server.h"

#include <fstream>
#include <cstdio>
#include <optional>
#include <sstream>

#include "foundation/json_helpers.h"

namespace penfetch_test {

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

LoopbackServer::LoopbackServer(bool tls) : m_Tls(tls) {
  fs::create_directories(m_Dir.path() / "files");
  std::vector<std::string> args{testing_support::SourcePath("penfetch/tests/http_server.py").string(),
                                m_Dir.path().string()};
  if (tls) {
    const std::string cert = (m_Dir.path() / "cert.pem").string();
    const std::string key = (m_Dir.path() / "key.pem").string();
    testing_support::ChildProcess openssl(
        "/usr/bin/openssl",
        {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
         "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert},
        {}, m_Dir.path() / "openssl.log");
    const std::optional<int> made = openssl.WaitExit(30000);
    // An empty optional also compares unequal to 0, so a missing exit code is handled like a
    // failed run and printed as -1. Returning here leaves m_Port at 0, which makes Started()
    // false.
    if (made != 0) {
      std::fprintf(stderr, "openssl ended with %d:\n%s\n", made.value_or(-1),
                   ReadAll(m_Dir.path() / "openssl.log").c_str());
      return;
    }
    args.push_back(cert);
    args.push_back(key);
  }
  m_Child = std::make_unique<testing_support::ChildProcess>("/usr/bin/python3", args, std::vector<std::string>{},
                                                            m_Dir.path() / "server.log");
  // The result of the wait is not needed: without a readable port file m_Port stays 0, and the
  // server's log is printed below.
  testing_support::WaitUntil([&] { return fs::exists(m_Dir.path() / "port"); }, 20000);
  std::ifstream in(m_Dir.path() / "port");
  in >> m_Port;
  if (m_Port <= 0) std::fprintf(stderr, "the loopback server did not start:\n%s\n", ReadAll(m_Dir.path() / "server.log").c_str());
}

// Frees a held request before the members go. They are destroyed in reverse order, so the child
// goes before the folder it works in.
LoopbackServer::~LoopbackServer() { Release(); }

std::string LoopbackServer::Url(const std::string& path) const {
  return (m_Tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_Port) + path;
}

void LoopbackServer::AddFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(m_Dir.path() / "files" / name, std::ios::binary);
  out << bytes;
}

// The temporary stream closes at the end of the statement, so the file is complete on return. It
// is not removed again, so a release lasts for the object's lifetime.
void LoopbackServer::Release() { std::ofstream(m_Dir.path() / "release") << "1"; }

std::vector<Json::Value> LoopbackServer::Requests() const {
  std::vector<Json::Value> out;
  std::ifstream in(m_Dir.path() / "requests.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    Json::Value v;
    // The server may still be writing its last line. A line that does not parse is skipped, and
    // the next call reads the log from the start again.
    if (foundation::json::Parse(line, v)) out.push_back(v);
  }
  return out;
}

std::vector<Json::Value> LoopbackServer::RequestsTo(const std::string& pathPrefix) const {
  std::vector<Json::Value> out;
  for (const Json::Value& r : Requests()) {
    // Matches only at the start of the path, so "/steady/" finds "/steady/f0.bin", and a path
    // given without its query finds requests with one.
    if (foundation::json::GetString(r, "path").rfind(pathPrefix, 0) == 0) out.push_back(r);
  }
  return out;
}

}  // namespace penfetch_test
