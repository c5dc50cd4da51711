#pragma once
// Counts every allocation of the process: a bench linking bench_alloc_count
// gets its operator new replaced, so "no allocation per report" is measured.

#include <cstdint>

uint64_t AllocCount();
