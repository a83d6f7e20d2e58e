#pragma once
// Pure readers of the ad configuration text and of one unit text: text in, result out, no
// logging and no state, so they can be fed anything (the module applies and logs the result).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdTypes.h"

namespace game {

struct AdUnitParse {
    enum class Outcome { Ok, Skip, Abort };
    Outcome outcome = Outcome::Skip;
    AdDetailPtr detail;  // Ok only
    std::string log;     // Skip: the line to log; Abort: the error message
};

// "network|app id|app key|unit id|unit type|daily limit|eCPM", fields trimmed; more fields are
// ignored. A unit type that is not an integer aborts the whole configuration.
[[nodiscard]] AdUnitParse ParseAdUnitText(std::string_view text, int index);

struct AdPoolConfig {
    int poolType = -1;
    std::string skipLog;  // not empty: the whole entry is skipped with this line
    int retryTimes = 3;
    int batchSize = 3;
    std::string posControl;
    std::vector<std::string> unitTexts;
    std::vector<AdUnitParse> units;  // one per unit text read (fewer when aborted)
    bool aborted = false;            // its units never reach the tables
};

struct AdConfigDoc {
    bool isJsonObject = false;  // false: not JSON, or not an object
    std::string jsonError;
    int status = 0;
    std::vector<AdCoverParam> covers;
    std::vector<AdPoolConfig> pools;
    std::optional<std::string> abortError;  // the parse stopped at the pool marked aborted

    [[nodiscard]] bool usable() const { return isJsonObject && status == 1; }
};

[[nodiscard]] AdConfigDoc ParseAdConfigText(std::string_view text);

}  // namespace game
