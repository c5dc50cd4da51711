// What the real penpanel writes where: its debug lines (the device list's
// cell for a connected tablet among them) go to its log, none to the terminal.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/penpanel_world.h"

namespace e2e {
namespace {

class PenpanelOutputTest : public PenpanelWorld {};

TEST_F(PenpanelOutputTest, DebugLinesGoToTheLogNotTheTerminal) {
  MarkNotFirstStart();
  auto panel = StartPenpanel();
  ASSERT_TRUE(WaitPanelLog("tray icon offline.ico")) << PanelLog();
  ASSERT_TRUE(m_Sim->Command(std::string("plug t1 ") + kPanelModel));
  for (const std::string& line : {std::string("ZDevListPage::BuildCell_Dev   \"") + kPanelModel, std::string("PenImg:")})
    EXPECT_TRUE(WaitPanelLog(line)) << line << "\n" << PanelLog() << "\nterminal:\n" << Output();
  EXPECT_EQ(Output(), "") << "Qt's messages go to the log too";
}

}  // namespace
}  // namespace e2e
