#pragma once
// The world of the shell's tests: one QApplication (offscreen), the built
// Res.rs and data.rs as the program's packs, a private user data folder, a
// private runtime folder per test and a recorder of the command bus.

#include "penpanel/base/cmd_msg_handler.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

#include "tests/support/temp_dir.h"

namespace penpanel::testing {

struct BusRecord {
  QString name;
  Json::Value param;
};

class BusRecorder : public ICmdMsgHandler {
 public:
  BusRecorder();
  ~BusRecorder() override;
  void OnCmdMsg(QString name, const CmdMsgParam& param) override;
  // Delivers what is pending first.
  int Count(const QString& name);
  std::vector<BusRecord> Of(const QString& name);
  std::vector<BusRecord> records;
};

// Lets Qt deliver what was posted (bus messages, queued calls).
void PumpEvents(int ms = 0);

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  testing_support::ScopedRuntimeDir m_Runtime;
  std::unique_ptr<BusRecorder> m_Bus;
};

}  // namespace penpanel::testing
