/*
 * Turns the argument list into a checked CommandLine, or into one line of error text.
 * ParseCommandLine walks the arguments from left to right, splits off an "=value" part, and hands
 * each option to one of two local helpers, one for switches and one for options with a value.
 * Sizes and counts then go through the number parsers, which accept a text only as a whole. The
 * first fault ends the walk, so the options read up to then come back along with the error, and
 * the caller has to look at the error before it uses them.
 */
#include "app/command_line.h"

#include <charconv>

namespace app {
namespace {

// The largest width or height --size accepts; 16384 itself still passes.
constexpr long kMaxSide = 16384;

// from_chars stops at the first character that does not fit, so the ptr == end test is what turns
// "12abc" away. A number too big for long gives an error code instead of wrapping. A minus sign is
// accepted, so the callers check the range themselves.
bool ParseWhole(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first x or X: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
// height and fails. out is written only on success.
bool ParseSize(const std::string& text, glm::ivec2& out) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!ParseWhole(text.substr(0, x), w) || !ParseWhole(text.substr(x + 1), h)) return false;
    // The bounds are tested while the sides are still long, so the casts to int below cannot cut a
    // value off.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}

}  // namespace

// The defaults quoted here are plain text. The headless size and the frame rules live as constants
// in main.cpp, so a change there needs one here too.
std::string UsageText() {
    return "usage: ventage [options]\n"
           "  --3d               start the 3D edition of the main screen\n"
           "  --size WxH         window size in points (default 540x960); headless: screen pixels\n"
           "                     (default 1080x1920)\n"
           "  --language NAME    use this language (as named in resources/Localization)\n"
           "  --headless         run without a window on a virtual clock of 1/60 s per frame\n"
           "  --frames N         stop after N frames (headless default: a second after the main\n"
           "                     screen is up; with --script, when the script ends)\n"
           "  --screenshot FILE  after the last frame, write the screen to FILE as a PNG\n"
           "  --script FILE      drive the application with the commands in FILE, one a line:\n"
           "                       tap NAME       press and release at the centre of object NAME\n"
           "                       down NAME      press at the centre of object NAME\n"
           "                       up             release the press\n"
           "                       tap-at X Y     press and release at canvas point X Y\n"
           "                                      (canvas units, origin at the centre, y up)\n"
           "                       key NAME       press and release a key (\"space\", \"s\", ...)\n"
           "                       wait SECONDS   let SECONDS of game time pass\n"
           "                       frames N       let N frames pass\n"
           "                       screenshot FILE  write the screen to FILE as a PNG\n"
           "                     NAME is the rest of the line; lines starting with # are skipped;\n"
           "                     a failing line stops the program with status 1\n"
           "  --dump-tree        after the last frame, print the scene tree: name, active,\n"
           "                     rectangle in canvas units\n"
           "  --microphone FILE  headless: the microphone hears this sound file (OGG or WAV) from\n"
           "                     the moment Listen opens it\n"
           "  --resources DIR    read the packaged resources from DIR\n"
           "  --events           print the usage events stored on this machine and exit\n"
           "  --tune FILE        open the tunes of this ABC file and show the first one\n"
           "  --help             show this text\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine out;
    CommandLine& o = out.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names with two dashes are split, so "-h=1" stays whole and is reported as unknown.
        // The cut is at the first "=", which lets the value hold more of them: "--script=a=b"
        // gives "a=b".
        if (name.rfind("--", 0) == 0)
            if (const auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name = name.substr(0, eq);
            }
        // Refuses "--headless=1" and also "--headless=", where inlineValue holds an empty string
        // but is still set.
        auto flag = [&](bool& target) {
            if (inlineValue) {
                out.error = name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        // Without an inline value this consumes the next argument by advancing the loop's own i,
        // so the walk does not read it again as an option. That argument is taken whatever it
        // looks like, so a value may begin with a dash.
        auto value = [&](std::string& target, const char* what) {
            if (inlineValue) {
                target = *inlineValue;
            } else if (i + 1 < args.size()) {
                target = args[++i];
            } else {
                out.error = name + " needs " + what;
                return false;
            }
            // An empty value counts as a missing one, because an empty string in CommandLine means
            // the option was not given.
            if (target.empty()) {
                out.error = name + " needs " + what;
                return false;
            }
            return true;
        };
        std::string v;
        bool ok = true;
        if (name == "--help" || name == "-h") {
            ok = flag(o.help);
        } else if (name == "--3d") {
            ok = flag(o.edition3d);
        } else if (name == "--headless") {
            ok = flag(o.headless);
        } else if (name == "--dump-tree") {
            ok = flag(o.dumpTree);
        } else if (name == "--events") {
            ok = flag(o.events);
        } else if (name == "--size") {
            glm::ivec2 size;
            ok = value(v, "a size such as 540x960");
            if (ok && !ParseSize(v, size)) {
                out.error = "--size needs a size such as 540x960, not '" + v + "'";
                ok = false;
            }
            // Set only after the check, so a size that is present has both sides between 1 and
            // 16384.
            if (ok) o.size = size;
        } else if (name == "--frames") {
            long n = 0;
            ok = value(v, "a number of frames");
            // Zero is allowed: a headless run with --frames 0 makes no step and goes straight to
            // its final output.
            if (ok && (!ParseWhole(v, n) || n < 0)) {
                out.error = "--frames needs a whole number of frames, not '" + v + "'";
                ok = false;
            }
            if (ok) o.frames = n;
        } else if (name == "--language") {
            ok = value(o.language, "a language name");
        } else if (name == "--screenshot") {
            ok = value(o.screenshot, "a file name");
        } else if (name == "--script") {
            ok = value(o.script, "a file name");
        } else if (name == "--microphone") {
            ok = value(o.microphone, "a sound file");
        } else if (name == "--resources") {
            ok = value(o.resources, "a folder");
        } else if (name == "--tune") {
            ok = value(o.tune, "an ABC file");
        } else {
            // Prints args[i] rather than name, so the message keeps any "=value" part. No value
            // has been consumed on this path, so i still points at the option itself.
            out.error = (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + args[i];
            ok = false;
        }
        if (!ok) return out;
    }
    return out;
}

}  // namespace app
