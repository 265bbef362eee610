// Writes the icon pictures of IconSheet.h into the folder given as the first
// argument.
#include "IconSheet.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    for (const auto& icon : orvat::test::IconSubjects()) {
        for (float scale : {1.f, 2.f}) {
            auto off = orvat::test::DrawIconSheet(icon, scale);
            const std::string path =
                std::string(argv[1]) + "/" + orvat::test::IconPictureName(icon, scale);
            if (!off || !off->WritePNG(path)) {
                std::fprintf(stderr, "could not draw %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
