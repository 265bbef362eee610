/*
 * Turns the command line of orvat-snapshot into a SnapshotOptions and holds its usage text. A
 * single pass takes each option together with the argument after it, and anything else as the one
 * output path. Word values are looked up in a short list, and the position found there gives the
 * number stored. The first mistake ends the pass with false and a message in *error; fields set
 * before it keep their new values, so *o is complete only after true without help.
 */
#include "SnapshotOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* const kSnapshotUsage =
    "usage: orvat-snapshot [--scale PERCENT] [--page main|amp|speaker]\n"
    "                      [--section none|filter|amp|speaker|mix]\n"
    "                      [--scope wave|spectrum|inout|midside] [--preset FILE.orvat]\n"
    "                      [--theme FILE.txt] [--data DIR] [--plugin BUNDLE] OUT.png\n"
    "  Opens the Orvat editor of the built plug-in without a window, plays the demo\n"
    "  phrase through it for about 1.5 s, reaches the asked-for state as a user would\n"
    "  (cards, designer and map buttons, the analyser's mode labels) and writes OUT.png.\n"
    "  --scale PERCENT   editor size, 10 to 1000 (default 100)\n"
    "  --page            main page (default) or a design map\n"
    "  --section         the designer panel to open (default none)\n"
    "  --scope           the analyser's mode (default: the one the editor remembers)\n"
    "  --preset FILE     restores a preset (.orvat) first\n"
    "  --theme FILE      copies a theme into the data folder and chooses it\n"
    "  --data DIR        the plug-in's data folder root (default: a fresh temporary\n"
    "                    one, so nothing of yours is read or written)\n"
    "  --plugin BUNDLE   the Orvat.vst3 bundle (default: the one built with this program)\n";

namespace {

// Exact, case-sensitive match; -1 if absent. The order of the names decides the stored numbers, so
// a list must not be reordered on its own.
int IndexOf(const char* value, std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* n : names) {
        if (std::strcmp(value, n) == 0) return i;
        ++i;
    }
    return -1;
}

} // namespace

bool ParseSnapshotOptions(int argc, char** argv, SnapshotOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Ends the pass at once, so no output file is needed; a mistake earlier on the line still
        // wins.
        if (arg == "--help" || arg == "-h") {
            o->help = true;
            return true;
        }
        // A lone "-" is not an option and is taken as the output path.
        if (arg.size() > 1 && arg[0] == '-') {
            if (i + 1 >= argc) {
                *error = "option " + arg + " needs a value";
                return false;
            }
            // Taken whatever it looks like, even if it starts with a dash.
            const char* value = argv[++i];
            if (arg == "--scale") {
                // strtol reports overflow only through errno and does not clear it on success.
                errno = 0;
                char* end = nullptr;
                const long v = std::strtol(value, &end, 10);
                // Refuses "" (nothing converted), "50%" (text left over), and 9 or 1001 (out of
                // range).
                if (errno != 0 || end == value || *end != '\0' || v < 10 || v > 1000) {
                    *error = std::string("--scale takes a percentage from 10 to 1000, not \"") +
                             value + "\"";
                    return false;
                }
                o->scalePercent = static_cast<int>(v);
            } else if (arg == "--page") {
                const int page = IndexOf(value, {"main", "amp", "speaker"});
                if (page < 0) {
                    *error =
                        std::string("--page takes main, amp or speaker, not \"") + value + "\"";
                    return false;
                }
                // main is stored as -1, amp as 1 and speaker as 2; 0 is not used.
                o->page = page == 0 ? -1 : page;
            } else if (arg == "--section") {
                const int section = IndexOf(value, {"none", "filter", "amp", "speaker", "mix"});
                if (section < 0) {
                    *error = std::string("--section takes none, filter, amp, speaker or mix, "
                                         "not \"") +
                             value + "\"";
                    return false;
                }
                // Shifted by one so that none becomes -1 and filter to mix become 0 to 3.
                o->section = section - 1;
            } else if (arg == "--scope") {
                // Stored without a shift, wave as 0 up to midside as 3.
                o->scope = IndexOf(value, {"wave", "spectrum", "inout", "midside"});
                if (o->scope < 0) {
                    *error = std::string("--scope takes wave, spectrum, inout or midside, not \"") +
                             value + "\"";
                    return false;
                }
            } else if (arg == "--preset") {
                o->preset = value;
            } else if (arg == "--theme") {
                o->theme = value;
            } else if (arg == "--data") {
                o->data = value;
            } else if (arg == "--plugin") {
                o->plugin = value;
            } else {
                *error = "unknown option " + arg;
                return false;
            }
            continue;
        }
        if (!o->output.empty()) {
            *error = "more than one output file (\"" + o->output + "\", \"" + arg + "\")";
            return false;
        }
        o->output = arg;
    }
    if (o->output.empty()) {
        *error = "no output file given (OUT.png)";
        return false;
    }
    return true;
}
