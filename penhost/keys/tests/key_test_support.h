#pragma once
// Test doubles of the key-function tests: an injector that records every
// batch as short texts, a desktop that records its requests, a tablet with
// recorded notices, and a fixture with a small key configuration.
//
// Event texts: "K41" key 0x41 down, "K41u" up, "K11e" with the extended
// flag; "M2" mouse flags 0x2, "M800:120" a wheel of +120. Batches are joined
// with " | ", the inputs of one batch with spaces.

#include <json/value.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "penhost/keys/key_funcs.h"
#include "penhost/keys/key_notices.h"
#include "penhost/keys/key_shell.h"
#include "penhost/keys/key_tablet.h"
#include "penhost/output/key_board_obj.h"
#include "penhost/settings/dial_settings.h"
#include "penhost/settings/ekey_cfg.h"
#include "penhost/settings/pen_settings.h"
#include "penhost/settings/tablet_desc.h"
#include "penhost/settings/usage_records.h"
#include "platform/display/displays.h"
#include "platform/inject/input_injector.h"
#include "tests/support/temp_dir.h"

namespace keys_test {

inline std::string Hex(unsigned v) {
  char b[16];
  std::snprintf(b, sizeof b, "%X", v);
  return b;
}

class RecordingInjector final : public platform::IInputInjector {
 public:
  unsigned SendInput(std::span<const platform::Input> batch) override {
    std::lock_guard lock(m_Lock);
    std::string text;
    for (const platform::Input& in : batch) {
      if (!text.empty()) text += ' ';
      if (in.type == platform::InputType::Keyboard) {
        text += "K" + Hex(in.ki.vk);
        if (in.ki.flags & platform::KEYEVENTF_EXTENDEDKEY) text += 'e';
        if (in.ki.flags & platform::KEYEVENTF_KEYUP) text += 'u';
        if (in.ki.scan != VkToScanOf(in.ki.vk)) text += "!scan";
      } else {
        text += "M" + Hex(in.mi.flags);
        if (in.mi.mouseData != 0) text += ":" + std::to_string(in.mi.mouseData);
        if (in.mi.dx != 0 || in.mi.dy != 0) text += "!moved";
      }
    }
    m_Batches.push_back(text);
    return static_cast<unsigned>(batch.size());
  }
  uint16_t VkToScan(uint16_t vk) override { return VkToScanOf(vk); }
  uint64_t MessageExtraInfo() override { return 0; }
  bool GetCursorPos(int32_t& x, int32_t& y) override {
    x = y = 0;
    return true;
  }
  bool SetCursorPos(int32_t, int32_t) override { return true; }
  bool IsKeyDown(uint16_t) override { return false; }
  bool ButtonsSwapped() override { return false; }

  static uint16_t VkToScanOf(uint16_t vk) { return static_cast<uint16_t>(vk + 0x100); }

  // Every batch so far, and forgets them.
  std::string Take() {
    std::lock_guard lock(m_Lock);
    std::string all;
    for (const std::string& b : m_Batches) {
      if (b.empty()) continue;  // an empty batch injects nothing
      if (!all.empty()) all += " | ";
      all += b;
    }
    m_Batches.clear();
    return all;
  }

 private:
  std::mutex m_Lock;
  std::vector<std::string> m_Batches;
};

// A desktop of two monitors side by side.
class TwoMonitors final : public platform::IDisplays {
 public:
  std::vector<platform::DisplayDevice> EnumDisplaySettings() override { return {}; }
  std::vector<platform::MonitorDevice> EnumMonitors() override {
    platform::MonitorDevice left, right;
    left.handle = 1;
    left.name = "DISPLAY1";
    left.primary = true;
    right.handle = 2;
    right.name = "DISPLAY2";
    return {left, right};
  }
  int GetMonitorDpi(uint64_t) override { return 96; }
};

class RecordingShell final : public penhost::keys::IKeyShell {
 public:
  bool OpenWithShell(const std::string& target) override { return Add("open " + target); }
  bool LockSession() override { return Add("lock"); }
  bool OpenTaskManager() override { return Add("taskmgr"); }
  bool StartProgram(const std::string& program, const std::vector<std::string>& args, int& error) override {
    Add("start " + program);
    lastArgs = args;
    error = startError;
    return startError == 0;
  }
  bool SetClipboardText(const std::string& text) override {
    Add("clip " + text);
    return clipboardWorks;
  }
  bool Add(const std::string& line) {
    requests.push_back(line);
    return true;
  }
  std::vector<std::string> requests;
  std::vector<std::string> lastArgs;
  int startError = 0;
  bool clipboardWorks = true;
};

class RecordingNotices final : public penhost::keys::IKeyNotices {
 public:
  void PostMKeyShow(int dial) override { Add("263 dial " + std::to_string(dial)); }
  void PostShowEKeysValue(const std::string& app) override { Add("264 " + app); }
  void PostShowCfgWnd() override { Add("265"); }
  void PostHKeyIndex(const std::string& app, int index) override { Add("266 " + app + " " + std::to_string(index)); }
  void PostKeyGroupNum(const std::string& app, int num) override { Add("269 " + app + " " + std::to_string(num)); }
  void PostVKeyBoardNum(const std::string& app, int num) override { Add("270 " + app + " " + std::to_string(num)); }
  void PostHKeyNum(int num) override { Add("271 " + std::to_string(num)); }
  void PostPreciseV(int value) override { Add("272 " + std::to_string(value)); }
  void PostShowState(const std::string& app, bool on) override { Add((on ? "276 " : "275 ") + app); }
  void Add(const std::string& line) { lines.push_back(line); }
  std::vector<std::string> lines;
};

class FakeTablet final : public penhost::keys::IKeyTablet {
 public:
  std::string ModelCode() const override { return model; }
  std::string CurAppPath() const override { return appPath; }
  void StoreHeldFunc(const penhost::settings::ZKeyFunc& func, bool penKey) override {
    (penKey ? penSlot : keySlot) = func;
    ++stores;
  }
  penhost::keys::ZKeyFuncState& KeyFuncState() override { return state; }
  uint32_t LastOutPressure() const override { return lastPressure; }
  void InitAfterConnect() override { ++reapplied; }
  penhost::keys::IKeyNotices& Notices() override { return notices; }

  std::string model = "ABC_T1";
  std::string appPath;
  penhost::settings::ZKeyFunc keySlot;
  penhost::settings::ZKeyFunc penSlot;
  int stores = 0;
  penhost::keys::ZKeyFuncState state;
  uint32_t lastPressure = 0;
  int reapplied = 0;
  RecordingNotices notices;
};

// Capability records: ABC_T1 has two dials and two multimedia keys (codes 40, 41).
inline constexpr const char* kTabletCfg = R"({
  "ABC_T1": {"hkeyNum": 8, "mkeyNum": 2,
             "Multimedia": {"KeyCount": 2, "Key0": {"KeyCode": 40, "EKInfo": {"EKFunc": 16, "Multimedia": 1}},
                            "Key1": {"KeyCode": 41, "EKInfo": {"EKFunc": 16, "Multimedia": 2}}},
             "MKeyConfig": {"MKey0": {"FuncGroupCount": 4, "MKeyType": 4},
                            "MKey1": {"FuncGroupCount": 4, "MKeyType": 4}}},
  "ABC_T0": {"hkeyNum": 4, "mkeyNum": 0}
})";

// Layout of ABC_T1: code 3 is express key 5, codes 20/21 the two keys of dial 1, code 9 a
// key of another function type.
inline constexpr const char* kTabletLayout = R"({
  "ABC_T1": {"HKeys": {"key5": {"KeyCode0": 3}, "key6": {"KeyCode0": 9, "FuncType": 1}},
             "MKeys": {"key1": {"KeyCode0": 20, "KeyCode1": 21}}}
})";

// The fixture's key configuration; `doc` is the whole EKeySetting.dt.
class KeyFuncsFixture {
 public:
  explicit KeyFuncsFixture(const std::string& doc) {
    desc.LoadTabletCfgText(kTabletCfg);
    desc.LoadTabletLayoutText(kTabletLayout);
    path = dir.path() / "EKeySetting.dt";
    std::ofstream(path, std::ios::binary) << doc;
    cfg.SetStoredPath(path);
    cfg.LoadEKeyCfg(path);
    penhost::keys::ZKeyFuncContext ctx{keyboard, injector, shell, cfg, desc, pen, dials, monitors, &usage, {}, {}, {}};
    ctx.sendNeutralPenReport = [this](penhost::keys::IKeyTablet&) { ++neutralReports; };
    ctx.langName = [] { return std::string("en"); };
    ctx.log = [this](std::string_view line) { logs.emplace_back(line); };
    funcs = std::make_unique<penhost::keys::ZKeyFuncs>(std::move(ctx));
  }

  penhost::settings::ZEKeyCfgHooks Hooks() {
    penhost::settings::ZEKeyCfgHooks hooks;
    hooks.withFileLock = [](const std::function<void()>& write) {
      write();
      return true;
    };
    return hooks;
  }

  testing_support::TempDir dir;
  std::filesystem::path path;
  RecordingInjector injector;
  penhost::output::ZKeyBoardObj keyboard{injector};
  RecordingShell shell;
  TwoMonitors monitors;
  penhost::settings::ZTabletDesc desc;
  penhost::settings::ZEKeyCfg cfg{Hooks()};
  penhost::settings::ZPenSettings pen{cfg};
  penhost::settings::ZDialSettings dials{cfg};
  penhost::settings::ZUsageRecords usage{cfg, [](const std::string&, const Json::Value&) {}, "server"};
  int neutralReports = 0;
  std::vector<std::string> logs;
  std::unique_ptr<penhost::keys::ZKeyFuncs> funcs;
  FakeTablet tablet;
};

}  // namespace keys_test
