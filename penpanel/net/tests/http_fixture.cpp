/*
 * Runs a Python HTTP server as a child process and reads back what it logged. The constructor
 * hands the server a root folder, a port file and a log, all inside one temporary folder, then
 * reads the port that Url puts into addresses. AddFile writes into the root folder, and Requests
 * parses the whole log anew on each call, which Count filters.
 */
#include "penpanel/net/tests/http_fixture.h"

#include <json/reader.h>

#include <QFile>

#include <fstream>
#include <sstream>

namespace penpanel_test {

HttpFixture::HttpFixture() : m_Root(m_Dir.path() / "root"), m_Log(m_Dir.path() / "requests.jsonl") {
  std::filesystem::create_directories(m_Root);
  const auto portFile = m_Dir.path() / "port";
  m_Server = std::make_unique<testing_support::ChildProcess>(
      "/usr/bin/python3",
      std::vector<std::string>{PENSUITE_NET_FIXTURE, m_Root.string(), portFile.string(), m_Log.string()},
      std::vector<std::string>{}, m_Dir.path() / "server.out");
  // The port file is the sign that the server is up. If it does not appear in time, the read below
  // fails and m_Port stays 0, so Started() is false.
  testing_support::WaitUntil([&] { return std::filesystem::exists(portFile); }, 20000);
  std::ifstream in(portFile);
  in >> m_Port;
}

HttpFixture::~HttpFixture() { m_Server.reset(); }

QString HttpFixture::Url(const QString& path) const {
  return QString("http://127.0.0.1:%1%2").arg(m_Port).arg(path);
}

void HttpFixture::AddFile(const QString& name, const QByteArray& bytes) const {
  QFile f(QString::fromStdString((m_Root / name.toStdString()).string()));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
}

std::vector<Json::Value> HttpFixture::Requests() const {
  std::vector<Json::Value> out;
  std::ifstream in(m_Log);
  std::string line;
  Json::CharReaderBuilder builder;
  while (std::getline(in, line)) {
    Json::Value v;
    std::istringstream s(line);
    // A line that does not parse, such as one still being written, is skipped.
    if (Json::parseFromStream(builder, s, &v, nullptr)) out.push_back(v);
  }
  return out;
}

int HttpFixture::Count(const std::string& method, const std::string& pathPrefix) const {
  int n = 0;
  for (const auto& r : Requests())
    if (r["method"].asString() == method && r["path"].asString().rfind(pathPrefix, 0) == 0) ++n;
  return n;
}

QByteArray PatternBytes(int size) {
  QByteArray bytes(size, '\0');
  // The i / 251 term breaks the 256-byte period of i * 7: offset 0 gives 0, but offset 256 gives
  // (1792 + 1) & 0xff = 1.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return bytes;
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace penpanel_test
