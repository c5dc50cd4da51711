#pragma once
// The loopback HTTP server of Penfetch's tests (http_server.py beside this
// file) as a child process with a folder of its own: files to serve, the log
// of every request it received.

#include <json/value.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace penfetch_test {

class LoopbackServer {
 public:
  // `tls`: https only, with a self-signed certificate for 127.0.0.1 that no
  // client trusts (made with the openssl program).
  explicit LoopbackServer(bool tls = false);
  ~LoopbackServer();
  bool Started() const { return m_Port > 0; }
  int Port() const { return m_Port; }
  // "http(s)://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  // Serves `bytes` at /files/<name>.
  void AddFile(const std::string& name, const std::string& bytes);
  // Lets a held request (/hold404) answer.
  void Release();
  // Every request received so far, in order.
  std::vector<Json::Value> Requests() const;
  std::vector<Json::Value> RequestsTo(const std::string& pathPrefix) const;

 private:
  testing_support::TempDir m_Dir;
  std::unique_ptr<testing_support::ChildProcess> m_Child;
  int m_Port = 0;
  bool m_Tls = false;
};

}  // namespace penfetch_test
