#pragma once
// QuietDriverSeams: a stand-in for the subsystems under Penhost's spine that
// answers every operation with "nothing". Tests and benches derive from it and
// override what they watch; the real composition fills every operation itself.

#include "penhost/driver_seams.h"

namespace penhost_test {

class QuietDriverSeams : public penhost::IDriverSeams {
 public:
  bool LoadPointerInjection() override { return false; }
  void InitWintabServer() override {}
  void RegisterDevNotify(platform::WindowHandle) override {}
  void LoadSettingsTables() override {}
  void InitWintabNameTables() override {}
  void StartUser() override {}
  int64_t OnDeviceChange(uint64_t, int64_t) override { return 0; }
  int64_t OnWintabCopyData(const platform::CopyData&) override { return 0; }
  void OnPeriodicScans() override {}
  bool RunDriverCmd(int, const Json::Value&) override { return false; }
  void SendAllUsageRecords() override {}
  void StopUserWorkers() override {}
  void DestroyOutputs() override {}
};

}  // namespace penhost_test
