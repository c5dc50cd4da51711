#include "penpanel/pages/expresskeys/key_group_flag.h"

namespace penpanel {
namespace {
ServiceSlot<KeyGroupFlag> g_KeyGroupFlag("the key-group index flag (KeyGroupFlag)");
}  // namespace

void InstallKeyGroupFlag(KeyGroupFlag* flag) { g_KeyGroupFlag.Install(flag); }

bool IsKeyGroupIndexReceived() { return g_KeyGroupFlag.Get().received; }
void SetKeyGroupIndexReceived(bool received) { g_KeyGroupFlag.Get().received = received; }

}  // namespace penpanel
