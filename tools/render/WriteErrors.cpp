#include "WriteErrors.h"

#include <cstring>

std::string SoundFileWriteError(SNDFILE* file, int savedErrno) {
    const int code = sf_error(file);
    // libsndfile's own text for a system error already carries the system's words.
    if (code == SF_ERR_SYSTEM || (code != SF_ERR_NO_ERROR && savedErrno == 0))
        return sf_strerror(file);
    if (savedErrno != 0) return std::strerror(savedErrno);
    return "the encoder stopped without naming a cause";
}
