#pragma once
// What the device detail page asks of the pages and windows it hosts (tabs,
// editors, pop-ups and the windows it creates at start-up), in one place.
// Each call names the hosted class's own operation. `owner` is the
// application's main window: the frame the editors and pop-ups are placed in,
// the host of drop-down lists, the window precise mode disables and whose
// screen the indicator and keyboards start on.

#include <QRect>
#include <QString>

class QWidget;

namespace penpanel {

struct PanelServices;
class ZVBoxUI;

namespace hosted {

// The configuration page of a tab index (0..5), parentless. `services` go to
// the pages, editors and pop-ups, each taking what it uses.
QWidget* CreateTabPage(int index, const PanelServices& services, QWidget& owner);
// The editors and pop-ups, added to the page's box as floating children.
void AddFloatingChildren(ZVBoxUI* box, QWidget* page, const PanelServices& services, QWidget& owner);
// The calibration dialog, the value overlay and the dial indicator; the
// editors start hidden.
void CreateStartupWindows(const PanelServices& services, QWidget& owner);
// Deletes the floating children `box` holds.
void DestroyWindows(ZVBoxUI* box);

// The key and dial function editors: confirm or cancel an open edit.
void ConfirmEditors();
void CancelEditors();
void RecreateKeyEditor(ZVBoxUI* box, const PanelServices& services, QWidget& owner);

void ShowAppPicker(const PanelServices& services, QWidget& owner);
QString AppPickerPath(const PanelServices& services, QWidget& owner);
void ShowDevSettings(const PanelServices& services, QWidget& owner);

bool CalibrationOrOverlayVisible();
void ShowEKeyValue(const QRect& screen, const QString& rdCode, const QString& appPath);
void HideAllVKeyBoards();
// False when the model has no keyboard at that number.
bool ShowVKeyBoardAt(QWidget& owner, const QString& modelCode, int number);
void ShowKeyView(const QString& uuid, const QString& appPath, int keyNumber);
void TogglePreciseMode(QWidget& owner, int level, const QString& uuid);
void RefreshVKeyBoardList(QWidget* managerPage);

}  // namespace hosted
}  // namespace penpanel
