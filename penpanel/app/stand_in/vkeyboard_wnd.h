#pragma once
// Stand-in until the real window is built.

namespace penpanel {

struct ZVKeyBoardWnd {
  static void CloseAllWnds() {}
  static bool IsAnyWndVisible() { return false; }
};

}  // namespace penpanel
