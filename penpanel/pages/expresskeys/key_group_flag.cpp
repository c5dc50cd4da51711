#include "penpanel/pages/expresskeys/key_group_flag.h"

namespace penpanel {
namespace {
bool g_KeyGroupIndexReceived = false;
}  // namespace

bool IsKeyGroupIndexReceived() { return g_KeyGroupIndexReceived; }
void SetKeyGroupIndexReceived(bool received) { g_KeyGroupIndexReceived = received; }

}  // namespace penpanel
