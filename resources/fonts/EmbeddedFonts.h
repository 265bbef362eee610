#pragma once
// The fonts compiled into the binaries: three weights of the Manrope family
// (SIL Open Font License, embedding allowed). The regular weight has its digits
// mapped to the tabular figures, so every digit has the same advance.

#include <cstddef>

namespace orvat::resources {

struct EmbeddedFont {
    const char* name;          // file name the bytes were built from
    const unsigned char* data; // TrueType bytes, valid for the whole program
    std::size_t size;
};

EmbeddedFont ManropeRegularTabular();
EmbeddedFont ManropeSemiBold();
EmbeddedFont ManropeExtraBold();

} // namespace orvat::resources
