#pragma once
// Process-wide state the pages read through the driver link: the current
// device record (with the current pen id), the current application, and
// the pens already seen per model (pen.json). GUI thread only.

#include "penpanel/driverlink/device_info.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace penpanel {

inline constexpr const char* kKnownPensFile = "pen.json";

void GetCurrentDeviceInfo(DeviceInfo& out);
DeviceInfo CurrentDevice();
QString GetCurrentModelCode();
QString GetCurrentUuid();
// Called by the proxy when the current device changes; both reset the current application.
void SetCurrentDeviceInfo(const DeviceInfo& info);
void ClearCurrentDeviceInfo();

void SetCurrentPenId(int penId, bool send);
int GetCurrentPenId();

const QString& GetCurrentAppPathRef();
// Stores the configured file name (or empty) and sends command 40 with the path as given.
void SetCurrentAppPath(const QString& path);
void GetCurrentApps(QStringList& out);
QString FindCurrentAppPath(const QString& path);
QString GetCurrentAppPathOfDlg(const QString& text);
QString AddCurrentApp(const QString& path);
bool RemoveCurrentApp(const QString& path);

bool LoadKnownPens();
bool SaveKnownPens();
void AddKnownPen(const QString& modelCode, int penId);
void RemoveKnownPen(const QString& modelCode, int penId);
bool IsNewPen(const QString& modelCode, int penId);
bool GetKnownPenIds(const QString& modelCode, std::vector<int>& out);

}  // namespace penpanel
