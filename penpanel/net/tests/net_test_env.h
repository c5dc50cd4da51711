#pragma once
// What every network test program sets up: the offscreen application, the
// command bus, a private runtime folder, and a collector of bus messages.

#include "penpanel/base/cmd_msg_handler.h"
#include "penpanel/base/cmd_sender.h"
#include "penpanel/base/tests/qt_app_env.h"
#include "tests/support/temp_dir.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace penpanel_test {

class NetEnvironment : public QtAppEnvironment {
 public:
  void SetUp() override {
    m_Runtime = std::make_unique<testing_support::ScopedRuntimeDir>();
    QtAppEnvironment::SetUp();
    penpanel::ZCmdSender::Instance();
  }
  void TearDown() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QtAppEnvironment::TearDown();
  }

 private:
  std::unique_ptr<testing_support::ScopedRuntimeDir> m_Runtime;
};

// Records the bus messages whose names it was given.
class BusRecorder : public penpanel::ICmdMsgHandler {
 public:
  explicit BusRecorder(std::vector<QString> names) : m_Names(std::move(names)) {}
  void OnCmdMsg(QString name, const penpanel::CmdMsgParam& param) override {
    for (const QString& n : m_Names)
      if (n == name) messages.emplace_back(name, param);
  }
  int Count(const QString& name) const {
    int n = 0;
    for (const auto& m : messages) n += m.first == name;
    return n;
  }
  const penpanel::CmdMsgParam* Last(const QString& name) const {
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
      if (it->first == name) return &it->second;
    return nullptr;
  }
  std::vector<std::pair<QString, penpanel::CmdMsgParam>> messages;

 private:
  std::vector<QString> m_Names;
};

}  // namespace penpanel_test
