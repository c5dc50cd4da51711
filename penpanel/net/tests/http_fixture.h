#pragma once
// The loopback HTTP server of the network tests (http_fixture.py), started
// per test with its own folder of files and its own request log.

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <json/value.h>

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

namespace penpanel_test {

class HttpFixture {
 public:
  HttpFixture();
  ~HttpFixture();
  bool Started() const { return m_Port > 0; }
  QString Url(const QString& path) const;  // path begins with "/"
  const std::filesystem::path& Root() const { return m_Root; }
  void AddFile(const QString& name, const QByteArray& bytes) const;
  // Requests received so far, oldest first.
  std::vector<Json::Value> Requests() const;
  int Count(const std::string& method, const std::string& pathPrefix) const;

 private:
  testing_support::TempDir m_Dir;
  std::filesystem::path m_Root;
  std::filesystem::path m_Log;
  std::unique_ptr<testing_support::ChildProcess> m_Server;
  int m_Port = 0;
};

// Bytes of a test file: `size` bytes of a pattern that differs per offset.
QByteArray PatternBytes(int size);
QByteArray ReadAll(const QString& path);

}  // namespace penpanel_test
