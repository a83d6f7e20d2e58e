/*
 * Turns the command-line words into an AppOptions, or into one error message. ParseAppOptions
 * walks the words once, splits "--flag=value", lets each branch take its value through shared
 * helpers, and checks combinations of options only after the last word. The first error ends the
 * walk, and the options filled in up to then stay in the result, so the error has to be looked at
 * before they are used.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <string_view>

namespace app {

namespace {

// Accepts plain decimal digits only. "12x" fails because reading stops before the end, "-5" and
// "+5" fail because an unsigned from_chars takes no sign, and a number beyond 64 bits fails with a
// range error.
bool ParseCount(std::string_view text, std::uint64_t& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The text is written by hand, apart from the parser, so a new flag or autoplay kind has to be
// added in both places.
std::string UsageText() {
    return "Usage: merge-defense [options]\n"
           "  --headless          run without a window, fixed 1/60 s steps, as fast as possible\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write the last frame as PNG after the frames (needs a window)\n"
           "  --data-dir DIR      folder of the game's data (default: found beside the program)\n"
           "  --save-dir DIR      folder of the save file and log (default: $XDG_DATA_HOME/merge-defense)\n"
           "  --seed N            seed of the shared random generator\n"
           "  --device [FILE]     run the Android code paths against the simulated device, driven by\n"
           "                      the scenario FILE (default: data/Device/scenario.json)\n"
           "  --autoplay[=KIND]   let the built-in player play through the input: full (the default) buys,\n"
           "                      merges, places, sells, farms before a boss, takes the free boosts and\n"
           "                      uses the pages; paced does the same without boosts or store; lessons\n"
           "                      also without technology; basic only buys, merges, places and\n"
           "                      takes bosses\n"
           "  --levels N          with --autoplay: stop when level N is first reached\n"
           "  --speed N           battle speed 1, 2 or 4 (fixed steps per shown frame)\n"
           "  --scene NAME        show data/Scenes/NAME.json instead of starting the game (e.g. Demo)\n"
           "  --page NAME         open the page NAME over the main page after start-up (e.g. StorePage;\n"
           "                      an unknown name lists the pages)\n"
           "  --fullscreen        start full screen (F11 or Alt+Enter switches while playing)\n"
           "  --windowed          start in a window\n"
           "  --nosound           play without any sound\n"
           "  --nomusic           play without music\n"
           "  --language LANG     zh, en or zh-TW: the game's language (kept as the chosen one)\n"
           "  --verbose           also print information and trace lines on the console\n"
           "  --help              show this text\n"
           "  --version           show the version\n";
}

ParseResult ParseAppOptions(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions& o = result.options;
    for (std::size_t i = 0; i < args.size() && result.error.empty(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, so "--data-dir=a=b" gives the value "a=b". Words without
        // leading dashes are left whole.
        if (const auto eq = flag.find('='); flag.starts_with("--") && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Gives the inline value if there is one, even an empty one, otherwise the next word.
        // Moving i here keeps the loop from reading that word again as an option. On nullopt the
        // error is already set, so callers just break.
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            result.error = flag + " needs a value";
            return std::nullopt;
        };
        // Sets the error without leaving the branch; the loop condition then stops before the next
        // word.
        const auto noValue = [&] {
            if (inlineValue) result.error = flag + " takes no value";
        };
        if (flag == "--headless") {
            noValue();
            o.headless = true;
        } else if (flag == "--device") {
            o.device = true;
            // The scenario file is optional: a following word that is no flag names it.
            if (inlineValue)
                o.deviceScenario = *inlineValue;
            else if (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                o.deviceScenario = args[++i];
            if (inlineValue && inlineValue->empty()) result.error = "--device= needs a file name";
        } else if (flag == "--autoplay") {
            o.autoplay = true;
            // The kind of player is optional: "--autoplay=basic" or "--autoplay basic".
            std::optional<std::string> kind = inlineValue;
            auto known = [](const std::string& k) {
                return k == "basic" || k == "lessons" || k == "paced" || k == "full";
            };
            // The next word is taken only if it is a known kind. "--autoplay --levels 5" therefore
            // leaves "--levels" to the loop, and "--autoplay fast" ends as an unknown option
            // "fast", while "--autoplay=fast" gets the message below.
            if (!kind && i + 1 < args.size() && known(args[i + 1])) kind = args[++i];
            if (kind && !known(*kind)) {
                result.error = "--autoplay wants basic, lessons, paced or full, not \"" + *kind + "\"";
                break;
            }
            // RunApp compares this text again to choose the mode and treats a kind it does not
            // list as full, so a new kind must be added there too.
            o.autoplayKind = kind.value_or("full");
        } else if (flag == "--fullscreen" || flag == "--windowed") {
            noValue();
            // Left unset when neither flag is given, and RunApp then uses the remembered window
            // state. With both flags, the later one wins.
            o.fullscreen = flag == "--fullscreen";
        } else if (flag == "--nosound" || flag == "--nomusic" || flag == "--verbose") {
            noValue();
            (flag == "--nosound" ? o.noSound : flag == "--nomusic" ? o.noMusic : o.verbose) = true;
        } else if (flag == "--language") {
            const auto v = value();
            if (!v) break;
            if (*v != "zh" && *v != "en" && *v != "zh-TW") {
                result.error = "--language wants zh, en or zh-TW, not \"" + *v + "\"";
                break;
            }
            o.language = *v;
        } else if (flag == "--help" || flag == "-h") {
            // Help is only recorded here and the walk goes on, so a wrong option after it still
            // gives an error.
            noValue();
            o.help = true;
        } else if (flag == "--version") {
            noValue();
            o.version = true;
        } else if (flag == "--frames" || flag == "--seed" || flag == "--levels") {
            const auto v = value();
            if (!v) break;
            // Parsing into a local keeps the option unset when the number is bad. "--frames 0" is
            // accepted: RunApp's loop test 0 >= 0 holds at once and no frame runs.
            std::uint64_t n = 0;
            if (!ParseCount(*v, n)) {
                result.error = flag + " wants a whole number, not \"" + *v + "\"";
                break;
            }
            (flag == "--frames" ? o.frames : flag == "--seed" ? o.seed : o.levels) = n;
        } else if (flag == "--speed") {
            const auto v = value();
            if (!v) break;
            std::uint64_t n = 0;
            // RunApp uses this number as the fixed steps per shown frame, so 4 means four steps of
            // 1/60 s for each frame.
            if (!ParseCount(*v, n) || (n != 1 && n != 2 && n != 4)) {
                result.error = "--speed wants 1, 2 or 4, not \"" + *v + "\"";
                break;
            }
            o.speed = n;
        } else if (flag == "--screenshot" || flag == "--data-dir" || flag == "--save-dir" ||
                   flag == "--scene" || flag == "--page") {
            const auto v = value();
            if (!v) break;
            // RunApp reads an empty screenshot, scene or page as "not given", so an empty value
            // would otherwise be dropped without a word.
            if (v->empty()) {
                result.error = flag + " needs a non-empty value";
                break;
            }
            if (flag == "--screenshot")
                o.screenshot = *v;
            else if (flag == "--scene")
                o.scene = *v;
            else if (flag == "--page")
                o.page = *v;
            else
                (flag == "--data-dir" ? o.dataDir : o.saveDir) = *v;
        } else {
            // Quotes the whole word as typed, since flag has already lost any "=value" part.
            result.error = "unknown option \"" + args[i] + "\"";
        }
    }
    // These checks wait for the end because options may come in any order: "--levels 5 --autoplay"
    // is valid. Each one tests for an earlier error first, so the first message is kept.
    if (result.error.empty() && o.levels && !o.autoplay) result.error = "--levels needs --autoplay";
    // The bot keeps the level in an int; no save holds more levels than this anyway.
    constexpr std::uint64_t kMaxLevels = 10'000'000;
    // RunApp passes 0 as the stop level when no level was given, so a typed 0 could not be told
    // apart from that.
    if (result.error.empty() && o.levels && *o.levels == 0) result.error = "--levels wants a level from 1";
    // RunApp narrows the value to int. Without this limit 4294967301 would typically become 5
    // there and stop the run far too early.
    if (result.error.empty() && o.levels && *o.levels > kMaxLevels)
        result.error = "--levels wants at most " + std::to_string(kMaxLevels) + " levels";
    if (result.error.empty() && o.autoplay && !o.scene.empty())
        result.error = "--autoplay plays the game, not --scene";
    if (result.error.empty() && !o.page.empty() && !o.scene.empty())
        result.error = "--page opens a page of the game, not of --scene";
    return result;
}

}  // namespace app
