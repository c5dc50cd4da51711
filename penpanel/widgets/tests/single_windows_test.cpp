#include "penpanel/widgets/single_windows.h"

#include "penpanel/widgets/tests/widget_test_util.h"

#include <gtest/gtest.h>

#include <map>

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);

// How often each window of the test was made and deleted, by name.
struct Counts {
  std::map<QString, int> made, deleted;
};

class CountedWindow : public QWidget {
 public:
  CountedWindow(Counts& counts, const QString& name, QWidget* parent = nullptr)
      : QWidget(parent), m_Counts(counts), m_Name(name) {
    ++m_Counts.made[m_Name];
  }
  ~CountedWindow() override { ++m_Counts.deleted[m_Name]; }

 private:
  Counts& m_Counts;
  QString m_Name;
};

class PenWindow : public CountedWindow {
  using CountedWindow::CountedWindow;
};
class ToolWindow : public CountedWindow {
  using CountedWindow::CountedWindow;
};

TEST(SingleWindows, OneWindowPerTypeAndKeyMadeOnFirstUse) {
  Counts counts;
  InstalledSingleWindows installed;
  SingleWindows& windows = TheSingleWindows();
  EXPECT_EQ(windows.Find<PenWindow>(), nullptr);

  auto pen = [&] { return new PenWindow(counts, "pen"); };
  PenWindow* first = windows.Get<PenWindow>(pen);
  EXPECT_EQ(windows.Get<PenWindow>(pen), first);
  EXPECT_EQ(windows.Find<PenWindow>(), first);
  EXPECT_EQ(counts.made["pen"], 1);

  // Another type, and the same type under keys, are windows of their own.
  ToolWindow* tool = windows.Get<ToolWindow>([&] { return new ToolWindow(counts, "tool"); });
  PenWindow* a = windows.Get<PenWindow>([&] { return new PenWindow(counts, "a"); }, "a");
  PenWindow* b = windows.Get<PenWindow>([&] { return new PenWindow(counts, "b"); }, "b");
  EXPECT_NE(static_cast<QWidget*>(tool), static_cast<QWidget*>(first));
  EXPECT_NE(a, first);
  EXPECT_NE(a, b);
  EXPECT_EQ(windows.Find<PenWindow>("a"), a);
  EXPECT_EQ(windows.Find<ToolWindow>("a"), nullptr);
  EXPECT_EQ(windows.All<PenWindow>(), (std::vector<PenWindow*>{first, a, b}));
  EXPECT_EQ(windows.All<ToolWindow>(), std::vector<ToolWindow*>{tool});
}

TEST(SingleWindows, AWindowDeletedByAnyoneIsForgottenAndMadeAgain) {
  Counts counts;
  InstalledSingleWindows installed;
  SingleWindows& windows = TheSingleWindows();
  auto make = [&] { return new PenWindow(counts, "pen"); };

  // By its parent (a page that holds it), by a plain delete, by Delete.
  auto page = std::make_unique<QWidget>();
  windows.Get<PenWindow>(make)->setParent(page.get());
  page.reset();
  EXPECT_EQ(windows.Find<PenWindow>(), nullptr);

  delete windows.Get<PenWindow>(make);
  EXPECT_EQ(windows.Find<PenWindow>(), nullptr);
  EXPECT_TRUE(windows.All<PenWindow>().empty());

  windows.Get<PenWindow>(make);
  windows.Delete<PenWindow>();
  windows.Delete<PenWindow>();  // none left: nothing happens
  EXPECT_EQ(windows.Find<PenWindow>(), nullptr);

  EXPECT_NE(windows.Get<PenWindow>(make), nullptr);
  EXPECT_EQ(counts.made["pen"], 4);
  EXPECT_EQ(counts.deleted["pen"], 3);
}

TEST(SingleWindows, TheExitEndsEveryWindowNoParentHoldsOnce) {
  Counts counts;
  auto mainWindow = std::make_unique<QWidget>();
  {
    InstalledSingleWindows installed;
    SingleWindows& windows = TheSingleWindows();
    // Parentless; kept as a child of the main window; a kept window holding
    // another kept one; one deleted before the exit.
    windows.Get<PenWindow>([&] { return new PenWindow(counts, "alone"); });
    windows.Get<ToolWindow>([&] { return new ToolWindow(counts, "child"); });
    windows.Find<ToolWindow>()->setParent(mainWindow.get());
    PenWindow* holder = windows.Get<PenWindow>([&] { return new PenWindow(counts, "holder"); }, "holder");
    windows.Get<PenWindow>([&] { return new PenWindow(counts, "held", holder); }, "held");
    delete windows.Get<PenWindow>([&] { return new PenWindow(counts, "gone"); }, "gone");

    windows.DeleteAll();
    EXPECT_EQ(counts.deleted, (std::map<QString, int>{{"alone", 1}, {"holder", 1}, {"held", 1}, {"gone", 1}}));
    // The main window's child is still there, and still found.
    EXPECT_EQ(windows.Find<ToolWindow>()->parent(), mainWindow.get());

    // A window made after is ended with the set.
    windows.Get<PenWindow>([&] { return new PenWindow(counts, "late"); });
  }
  EXPECT_EQ(counts.deleted["late"], 1);
  EXPECT_EQ(counts.deleted["alone"], 1);
  EXPECT_EQ(counts.deleted.count("child"), 0u);
  mainWindow.reset();
  EXPECT_EQ(counts.deleted["child"], 1);
}

}  // namespace
}  // namespace penpanel
