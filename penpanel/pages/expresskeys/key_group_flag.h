#pragma once
// The process-wide "key-group index received" flag: the device detail page
// clears it before it asks Penhost for the current key group, the
// express-key page sets it when Penhost's answer names a group key. GUI thread.

namespace penpanel {

bool IsKeyGroupIndexReceived();
void SetKeyGroupIndexReceived(bool received);

}  // namespace penpanel
