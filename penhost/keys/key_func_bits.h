#pragma once
// The numbers a key-function record carries: its action bits, the kinds of an
// execution and the values of its mouse, tool, media and notice fields.

#include <cstdint>

namespace penhost::keys {

// Kinds of an execution.
inline constexpr int kKindClick = 0;  // press and release at once
inline constexpr int kKindPress = 1;
inline constexpr int kKindRelease = 2;

// EKFunc bits.
inline constexpr uint32_t kFuncCombKeys = 0x1;
inline constexpr uint32_t kFuncMouse = 0x2;
inline constexpr uint32_t kFuncTool = 0x4;
inline constexpr uint32_t kFuncOpenApp = 0x8;
inline constexpr uint32_t kFuncMedia = 0x10;
inline constexpr uint32_t kFuncShow = 0x20;
inline constexpr uint32_t kFuncPlugin = 0x40;
inline constexpr uint32_t kFuncPrecise = 0x80;
inline constexpr uint32_t kFuncPan = 0x100;
inline constexpr uint32_t kFuncPressureHold = 0x200;
inline constexpr uint32_t kFuncPasteText = 0x400;
inline constexpr uint32_t kFuncShowStateOn = 0x10000;
inline constexpr uint32_t kFuncShowStateOff = 0x20000;
inline constexpr uint32_t kFuncVKeyBoard = 0x10000000;
inline constexpr uint32_t kFuncKeyGroup = 0x20000000;
inline constexpr uint32_t kFuncNoNotice = 0x40000000;  // never raises the key notice
inline constexpr uint32_t kFuncMKeyShow = 0x80000000;
// A release runs only for records holding one of these: the actions that
// last while their button is held.
inline constexpr uint32_t kFuncReleaseMask = 0x307;

// MouseKeyFun.
inline constexpr int kMouseLeft = 0;
inline constexpr int kMouseMiddle = 1;
inline constexpr int kMouseRight = 2;
inline constexpr int kMouseWheelUp = 3;
inline constexpr int kMouseWheelDown = 4;
inline constexpr int kMouseDoubleClick = 5;

// ToolFun.
inline constexpr int kToolSwitchScreen = 0;
inline constexpr int kToolToggleEraser = 1;
inline constexpr int kToolEraserWhileHeld = 2;
inline constexpr int kToolUndo = 3;
inline constexpr int kToolRedo = 4;
inline constexpr int kToolCtrlDelete = 5;

// Multimedia.
inline constexpr int kMediaMute = 0;
inline constexpr int kMediaVolumeUp = 1;
inline constexpr int kMediaVolumeDown = 2;
inline constexpr int kMediaPrevTrack = 3;
inline constexpr int kMediaPlayPause = 4;
inline constexpr int kMediaNextTrack = 5;

// ShowFunc.
inline constexpr int kShowCfgWnd = 0;
inline constexpr int kShowHKeyIndex = 1;
inline constexpr int kShowEKeysValue = 2;

// Keys the functions type.
inline constexpr uint8_t kVkL = 0x4C;
inline constexpr uint8_t kVkV = 0x56;
inline constexpr uint8_t kVkZ = 0x5A;
inline constexpr uint8_t kVkLeft = 0x25;
inline constexpr uint8_t kVkUp = 0x26;
inline constexpr uint8_t kVkRight = 0x27;
inline constexpr uint8_t kVkDown = 0x28;
inline constexpr uint8_t kNoKey = 0;  // sends no key input

// Pen tools of the pen-tool map.
inline constexpr int kPenToolBrush = 1;
inline constexpr int kPenToolEraser = 2;

// Pan/scroll speed range of a pan function.
inline constexpr int kMinScrollSpeed = 1;
inline constexpr int kMaxScrollSpeed = 5;

// Pause between the keys of a combination typed one after the other.
inline constexpr uint32_t kComboKeyGapMs = 10;

}  // namespace penhost::keys
