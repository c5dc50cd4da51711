#pragma once
// The cross-process lock of EKeySetting.dt as Penhost takes it: the named
// lock kEKeyCfgLockName that Penpanel's store takes before it writes, so a
// write-back of either program never overlaps the other's.

#include <functional>

namespace penhost::settings {

// Penpanel holds the lock only while it writes the file; a longer wait means
// it hangs, and the pen must not stall behind it (the write-back runs on the
// tablet's read worker under the document lock).
inline constexpr int kEKeyFileLockTimeoutMs = 2000;

// Runs `write` while holding the lock; false (nothing ran) when the lock was
// not had within `timeoutMs`.
bool WithEKeyFileLock(const std::function<void()>& write, int timeoutMs = kEKeyFileLockTimeoutMs);

}  // namespace penhost::settings
