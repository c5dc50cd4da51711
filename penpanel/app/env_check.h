#pragma once
// Whether what the pen driver needs outside Penpanel is in place. On this
// desktop: Penhost's program beside Penpanel and a way for its output (the
// simulated sink, /dev/uinput or the X server's XTest). The Windows system
// copies of the Wintab library and the tablet input services do not exist
// here and count as present.

#include <QString>

namespace platform {
struct PenOutputCheck;
}

namespace penpanel {

bool IsDriverEnvBroken();
bool CheckWintabDlls();
bool IsWinInkServicePresent();
bool IsWinInkServiceRunning();
// The driver's own pieces: the Penhost program and a pen output.
bool HasVirtualHidDevice();

// The decision, from its inputs (the program file's state and the output check).
bool DriverPiecesPresent(const QString& penhostPath, const platform::PenOutputCheck& output, QString& missing);

}  // namespace penpanel
