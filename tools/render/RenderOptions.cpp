/*
 * Turns the command line into a RenderOptions and derives a default output name from an input
 * name. Parsing walks the arguments once, writes each option as it is met and collects the file
 * names, which are assigned only after the walk. The first error ends it with a message in *error
 * and a false return; *o then still holds what was parsed before the error, so callers must go by
 * the return value.
 */
#include "RenderOptions.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

// The defaults quoted here are text only and must be kept in step with the starting values in
// RenderOptions.
const char* const kRenderUsage =
    "usage: orvat-render [--preset FILE.orvat] [--set \"Name=value\"]... [--rate HZ]\n"
    "                    [--block N] [--no-tail] [--plugin BUNDLE] [IN] [OUT]\n"
    "  Runs IN (WAV, AIFF, FLAC, ...; mono or stereo) through the Orvat plug-in, loaded\n"
    "  from its VST3 bundle as a host loads it, and writes OUT.\n"
    "  Without IN it renders a built-in demo phrase to orvat-demo.wav.\n"
    "  --preset FILE       restores a preset (.orvat) first; without it the plug-in\n"
    "                      starts as in a host, with its start preset if there is one\n"
    "  --set \"Name=value\"  a parameter by its host name and plain value, applied after\n"
    "                      the preset, e.g. --set \"Amp Drive=24\" --set \"Filter On=off\"\n"
    "  --rate HZ           sample rate of the demo (default 48000)\n"
    "  --block N           frames per processing call (default 64)\n"
    "  --no-tail           stop at the input's end; by default the plug-in's tail (its\n"
    "                      ring-out, fed with silence) follows the input\n"
    "  --plugin BUNDLE     the Orvat.vst3 bundle to load (default: the one built with\n"
    "                      this program)\n";

namespace {

// strtol gives 0 for empty text and stops at the first character that is no digit, hence the
// checks on both: "48k" leaves end on the k. A successful call does not reset errno, so it is
// cleared first to make overflow show. *out is written only on success.
bool ParseInt(const std::string& text, long lo, long hi, int* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

} // namespace

bool ParseRenderOptions(int argc, char** argv, RenderOptions* o, std::string* error) {
    std::vector<std::string> positional;
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i onto the value, so that the loop does not read it again as an option; the value
        // is taken as it stands, even with a leading dash.
        auto value = [&](const char* flag, std::string* v) {
            if (i + 1 >= argc) {
                *error = std::string(flag) + " needs a value";
                return false;
            }
            *v = argv[++i];
            return true;
        };
        // A lone "-" and an empty argument count as file names. After "--" everything does, which
        // allows names that begin with a dash.
        if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "-h" || arg == "--help") {
            o->help = true;
        } else if (arg == "--set") {
            std::string v;
            if (!value("--set", &v)) return false;
            // Splits at the first '=', so the text may hold more of them: "Amp Drive = 24" gives
            // "Amp Drive" and "24".
            const size_t eq = v.find('=');
            const std::string name = eq == std::string::npos ? "" : Trimmed(v.substr(0, eq));
            const std::string text = eq == std::string::npos ? "" : Trimmed(v.substr(eq + 1));
            if (name.empty() || text.empty()) {
                *error = "malformed --set \"" + v + "\": expected \"Name=value\"";
                return false;
            }
            o->sets.emplace_back(name, text);
        } else if (arg == "--no-tail") {
            o->tail = false;
        } else if (arg == "--preset") {
            if (!value("--preset", &o->preset)) return false;
        } else if (arg == "--plugin") {
            if (!value("--plugin", &o->plugin)) return false;
        } else if (arg == "--rate") {
            std::string v;
            if (!value("--rate", &v)) return false;
            if (!ParseInt(v, 8000, 384000, &o->rate)) {
                *error =
                    "--rate must be a whole number of hertz from 8000 to 384000, not \"" + v + "\"";
                return false;
            }
            // Tells an explicit --rate 48000 from the default.
            o->rateGiven = true;
        } else if (arg == "--block") {
            std::string v;
            if (!value("--block", &v)) return false;
            if (!ParseInt(v, 1, 65536, &o->block)) {
                *error = "--block must be a whole number from 1 to 65536, not \"" + v + "\"";
                return false;
            }
        } else {
            *error = "unknown option " + arg;
            return false;
        }
    }
    if (positional.size() > 2) {
        *error = "too many file names (expected at most IN and OUT)";
        return false;
    }
    if (!positional.empty()) o->input = positional[0];
    if (positional.size() > 1) o->output = positional[1];
    return true;
}

std::string DefaultOutputPath(const std::string& input) {
    if (input.empty()) return "orvat-demo.wav";
    const std::filesystem::path in(input);
    // The new name keeps folder and extension: "takes/loop.flac" becomes "takes/loop-orvat.flac",
    // and "take" becomes "take-orvat.wav". The += below appends the extension without a separator,
    // where / would start a new path part.
    std::filesystem::path out = in.parent_path() / (in.stem().string() + "-orvat");
    out += in.has_extension() ? in.extension() : std::filesystem::path(".wav");
    return out.string();
}
