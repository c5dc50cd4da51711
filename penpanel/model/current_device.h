#pragma once
// The model's current device record (with the current pen id), the
// configured name of the current application, and the pens already seen per
// model (pen.json). Changes Penhost must hear of go to the model's link (the
// device proxy). GUI thread only. The current application's look-ups in the
// key configuration are in penpanel/driverlink/current_app.h.

#include "penpanel/model/device_info.h"

#include <QString>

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
// Stores `configuredName` (the application's name in the key configuration, or
// empty) and tells Penhost `path` as given.
void SetCurrentAppName(const QString& configuredName, const QString& path);

bool LoadKnownPens();
bool SaveKnownPens();
void AddKnownPen(const QString& modelCode, int penId);
void RemoveKnownPen(const QString& modelCode, int penId);
bool IsNewPen(const QString& modelCode, int penId);
bool GetKnownPenIds(const QString& modelCode, std::vector<int>& out);

}  // namespace penpanel
