#pragma once
// What /proc tells of a running process: the benches that watch the real
// penhost read its memory and CPU time here.

#include <sys/types.h>

#include <filesystem>
#include <string>

// A "Key:  <number> ..." line of a /proc status file; 0 when absent.
long StatusField(const std::filesystem::path& status, const std::string& key);
// The same from /proc/<pid>/status (VmRSS, VmHWM: kB).
long ProcessStatusField(pid_t pid, const std::string& key);
// User plus system CPU time of the process so far, in seconds.
double ProcessCpuSeconds(pid_t pid);

// Wake-ups so far: the context switches (voluntary and not) of every live
// thread, and how many threads there are.
struct Wakeups {
  long switches = 0;
  int threads = 0;
};
Wakeups ProcessWakeups(pid_t pid);
