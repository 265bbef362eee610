#pragma once
// The cause of a failed audio-file write in words. libsndfile names system
// errors well, but some encoders (FLAC, Vorbis) report a full disk as a
// problem of their own, or as "No Error.": the system's error then names the
// real cause.

#include <sndfile.h>

#include <string>

// `file` is the file that failed (null when opening it failed); `savedErrno`
// is errno as it was right after the failing call, which was made with errno
// cleared first.
std::string SoundFileWriteError(SNDFILE* file, int savedErrno);
