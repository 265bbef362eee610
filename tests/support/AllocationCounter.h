#pragma once
// Counts the calls of the global operator new (and, where a program can
// interpose it, of pthread_mutex_lock) made while counting is on, so that a
// test can show a processing path allocates and locks nothing. Linking the
// orvat_test_allocation_counter library replaces the global allocator of the
// whole executable; link it only into an executable of its own.

namespace testsupport {

// Sets both counts to zero; counting stays as it was.
void ResetCounts();
// Turns counting on or off without touching the counts.
void ResumeCounting();
void PauseCounting();

long AllocationCount();
#if !defined(_WIN32)
// Counted through symbol interposition; an executable that loads a module
// whose locks must be seen links with ENABLE_EXPORTS.
long LockCount();
#endif

// Counts from zero for as long as it lives.
class CountingScope {
public:
    CountingScope() {
        ResetCounts();
        ResumeCounting();
    }
    ~CountingScope() { PauseCounting(); }
    CountingScope(const CountingScope&) = delete;
    CountingScope& operator=(const CountingScope&) = delete;
};

} // namespace testsupport
