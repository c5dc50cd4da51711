#include "penpanel/pages/device/hosted_windows.h"

#include "penpanel/widgets/box_ui.h"
#include "penpanel/widgets/label_button.h"

namespace penpanel::hosted {

namespace {

// A tab whose page is not part of this build yet.
QWidget* PlaceholderPage(const QString& name) {
  auto* page = new ZControlUI();
  page->setObjectName(name);
  return page;
}

}  // namespace

QWidget* CreateTabPage(int index) {
  static const char* const kNames[] = {"ZPlateShortcutPage", "ZWorkAreaPage", "ZDigitalPenPage",
                                       "ZVKeyBoardMngPage", "ZPlateShortcutPage_PadA", "ZPlateShortcutPage_PadB"};
  if (index < 0 || index >= 6) return nullptr;
  return PlaceholderPage(QLatin1String(kNames[index]));
}

void AddFloatingChildren(ZVBoxUI*, QWidget*) {}
void CreateStartupWindows() {}
void DestroyWindows() {}
void ConfirmEditors() {}
void CancelEditors() {}
void RecreateKeyEditor() {}
void ShowAppPicker() {}
QString AppPickerPath() { return {}; }
void ShowDevSettings() {}
bool CalibrationOrOverlayVisible() { return false; }
void ShowEKeyValue(const QRect&, const QString&, const QString&) {}
void HideAllVKeyBoards() {}
bool ShowVKeyBoardAt(const QString&, int) { return false; }
void ShowKeyView(const QString&, const QString&, int) {}
void TogglePreciseMode(int, const QString&) {}
void RefreshVKeyBoardList(QWidget*) {}

}  // namespace penpanel::hosted
