#pragma once
// The one clock that every timing of the plug-in and its editor reads: the
// monotonic steady clock, unless a test has put a scripted source in its
// place. A source is installed for a scope (ScopedClockSource) so that one
// scripted time moves double clicks, drags, animations and meters together.

namespace platform {

// A scripted time: now(context) in seconds, non-decreasing while installed.
struct ClockSource {
    double (*now)(const void* context) = nullptr;
    const void* context = nullptr;
};

// [any thread] Seconds of the steady clock (arbitrary origin), or the
// installed source's time when one is installed.
double ClockNow();

// [any thread] True while a scripted source is installed.
bool ClockIsScripted();

// Installs source (null restores the steady clock) and returns the previous
// one. Install before other threads read the clock; the source object must
// outlive its installation.
const ClockSource* SetClockSource(const ClockSource* source);

// Installs a source for the lifetime of the object and puts the previous
// one back afterwards.
class ScopedClockSource {
public:
    explicit ScopedClockSource(const ClockSource* source) : mPrevious(SetClockSource(source)) {}
    ~ScopedClockSource() { SetClockSource(mPrevious); }
    ScopedClockSource(const ScopedClockSource&) = delete;
    ScopedClockSource& operator=(const ScopedClockSource&) = delete;

private:
    const ClockSource* mPrevious;
};

} // namespace platform
