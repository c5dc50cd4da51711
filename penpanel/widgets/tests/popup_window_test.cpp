/*
 * Checks that SetUpPopup leaves each kind of window with exact flags and attributes. Each table
 * row names a base widget to build, the kind to apply and the result to expect; the loop builds a
 * fresh widget per row, applies the kind and compares. The result depends on both base and kind,
 * which is why kFrameless appears in several rows with different flags.
 */
#include "penpanel/widgets/popup_window.h"

#include "penpanel/widgets/control_ui.h"
#include "penpanel/widgets/tests/widget_test_util.h"
#include "penpanel/widgets/tests/window_flags.h"

#include <QDialog>

#include <memory>

namespace penpanel {
namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new penpanel_test::WidgetEnvironment);
using PopupWindow = penpanel_test::WidgetTest;

constexpr Qt::WindowFlags kDialogOwn = penpanel_test::kDialogOwnFlags;
constexpr Qt::WindowFlags kWindowOwn = penpanel_test::kWindowOwnFlags;
constexpr Qt::WindowFlags kAbove = penpanel_test::kAboveFlags;

// The child variants are built with a parent and the others without one, because Qt derives a
// widget's initial window type from its class and its parent.
enum class Base { kDialog, kChildDialog, kWidget, kControl, kChildControl };

// The caller owns the result even when it has a parent. The parent argument is used only by the
// two child bases.
std::unique_ptr<QWidget> Make(Base base, QWidget* parent) {
  switch (base) {
    case Base::kDialog: return std::make_unique<QDialog>(nullptr);
    case Base::kChildDialog: return std::make_unique<QDialog>(parent);
    case Base::kWidget: return std::make_unique<QWidget>(nullptr);
    case Base::kControl: return std::make_unique<ZControlUI>(nullptr);
    case Base::kChildControl: return std::make_unique<ZControlUI>(parent);
  }
  // Reached only for a value outside the enumerators; without it the function could run off its
  // end.
  return nullptr;
}

// The flags and attributes each window had when it set itself up line by line.
TEST_F(PopupWindow, EachKindEndsWithTheWindowsFlagsAndAttributes) {
  // One bit per attribute lets a row state all three in a single number. A bit left out is checked
  // too: 0 demands that all three are off, and T | S demands that mouse transparency is off.
  enum Attr { T = 1, S = 2, M = 4 };  // translucent, shown without activating, transparent for the mouse
  const struct {
    const char* window;
    Base base;
    PopupKind kind;
    Qt::WindowFlags flags;
    int attributes;
  } rows[] = {
      {"main window", Base::kDialog, PopupKind::kMainWindow, Qt::Window | Qt::FramelessWindowHint, T},
      {"tip dialog", Base::kDialog, PopupKind::kTipDialog, Qt::Window | Qt::FramelessWindowHint, 0},
      {"key editor", Base::kControl, PopupKind::kFrameless, Qt::Window | Qt::FramelessWindowHint, T},
      {"app list in a page", Base::kChildControl, PopupKind::kFrameless, Qt::FramelessWindowHint, T},
      {"guide", Base::kWidget, PopupKind::kFrameless, kWindowOwn | Qt::FramelessWindowHint, T},
      {"message dialog", Base::kChildDialog, PopupKind::kFrameless, kDialogOwn | Qt::FramelessWindowHint, T},
      {"settings pop-up", Base::kControl, PopupKind::kPopup, Qt::Popup | Qt::FramelessWindowHint, T},
      {"key value overlay", Base::kChildDialog, PopupKind::kToolWindow, kDialogOwn | kAbove, 0},
      {"calibration", Base::kDialog, PopupKind::kTopDialog,
       Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, 0},
      {"key view", Base::kWidget, PopupKind::kOverlay, kAbove | Qt::WindowDoesNotAcceptFocus, T | S},
      {"keyboard window", Base::kWidget, PopupKind::kFloatingWindow,
       kWindowOwn | kAbove | Qt::WindowDoesNotAcceptFocus, T | S},
      {"precise mode", Base::kWidget, PopupKind::kClickThroughOverlay,
       kWindowOwn | kAbove | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput, T | S | M},
      {"settings page", Base::kChildControl, PopupKind::kTranslucentPage, Qt::FramelessWindowHint, T},
  };
  // Declared outside the loop so that it outlives the children. Each child is deleted at the end
  // of its own pass and detaches itself, so the parent never deletes it a second time.
  QWidget parent;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.window);
    std::unique_ptr<QWidget> w = Make(row.base, &parent);
    SetUpPopup(w.get(), row.kind);
    // Compares the whole flag set, so an extra hint fails as surely as a missing one. The casts to
    // unsigned let std::hex print both sides as bit patterns.
    EXPECT_EQ(w->windowFlags(), row.flags) << std::hex << unsigned(w->windowFlags()) << " want " << unsigned(row.flags);
    EXPECT_EQ(w->testAttribute(Qt::WA_TranslucentBackground), (row.attributes & T) != 0);
    EXPECT_EQ(w->testAttribute(Qt::WA_ShowWithoutActivating), (row.attributes & S) != 0);
    EXPECT_EQ(w->testAttribute(Qt::WA_TransparentForMouseEvents), (row.attributes & M) != 0);
    // A dialog remains a window even with a parent, so only the control built inside a parent is
    // expected to be a plain child.
    EXPECT_EQ(w->isWindow(), row.base != Base::kChildControl);
  }
}

}  // namespace
}  // namespace penpanel
