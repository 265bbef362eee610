#pragma once
// The built-in demo: a short phrase of plucked strings, synthesised in code
// (a noise burst circulating in a damped delay line per note), so that the
// render command has something to play without shipping a file.

#include <vector>

// Interleaved stereo, about six seconds, peak at −6 dBFS.
std::vector<float> MakeDemoSignal(int sampleRate);
