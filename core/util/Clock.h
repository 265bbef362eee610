#pragma once
// Seconds since the module was loaded, from the monotonic steady clock, or the
// scripted time a test has installed (platform/clock). Every timing of the
// editor (drags, clicks, animations, meters) uses it.

#include <cstdint>

// Steady-clock time of module load in nanoseconds; set once by the module's
// static initialisers and never changed afterwards.
extern int64_t gLoadTime;

// Takes the load time; runs among the static initialisers, and again only in tests.
void InitLoadTime();

// [any thread] Non-decreasing seconds since load, starting near 0; while a
// scripted clock source is installed, that source's time as it stands.
double SecondsSinceLoad();
