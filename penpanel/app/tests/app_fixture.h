#pragma once
// The world of the shell's tests: one QApplication (offscreen), the built
// Res.rs and data.rs as the program's packs, a private user data folder, a
// private runtime folder, a device proxy (GetDriverLink()) per test and a
// recorder of the command bus.

#include "penpanel/base/tests/bus_recorder.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

#include "tests/support/temp_dir.h"

namespace penpanel::testing {


class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  testing_support::ScopedRuntimeDir m_Runtime;
  std::unique_ptr<BusRecorder> m_Bus;
};

}  // namespace penpanel::testing
