#pragma once
// Ctrl-C, a kill or a closed terminal while orvat-render writes: the partial
// output file it is writing is removed before the program ends, with the
// status a shell gives a command stopped by that signal (128 + its number:
// 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP).

#include <string>

// [main thread, once at start] Catches SIGINT, SIGTERM and SIGHUP.
void InstallStopSignalCleanup();

// [main thread] The file to remove when a stop signal arrives; empty for none.
// The removal happens inside the signal handler, so a signal that arrives
// while the program waits on a slow disk or pipe still removes the file.
void RemoveOnStop(const std::string& path);
