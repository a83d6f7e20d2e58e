/*
 * Turns the configuration text into plain records: cover settings, pools and their units. A bad
 * pool or unit is recorded with its log text and passed over, while a unit type that is not an
 * integer stops the whole parse. Callers therefore need isJsonObject, status and abortError to
 * tell a full result from a partial or empty one.
 */
#include "ads/config/AdConfigParser.h"

#include "ads/core/AdText.h"

namespace game {

namespace {
constexpr std::size_t kUnitFields = 7;

// The position arrives as text in "site". An entry whose site does not parse as an integer is
// dropped, since its rate and limit would belong to no position.
std::optional<AdCoverParam> ParseCover(const platform::Json& element) {
    const std::string site = JsonExtension::optString(&element, "site", "");
    const std::optional<int> position = ParseIntText(site);
    if (!position) return std::nullopt;
    AdCoverParam cover;
    cover.position = *position;
    cover.mPushRate = JsonExtension::optInt(&element, "rate", 0);
    cover.maxPlayTimeOneDay = JsonExtension::optInt(&element, "limit", 0);
    return cover;
}

// A unit that is not a string is turned into its JSON text, so it still gets an entry and a log:
// the number 5 becomes "5" and is refused for having no '|'.
std::string UnitText(const platform::Json& element) {
    return element.is_string() ? element.get<std::string>() : platform::DumpJson(element);
}
}  // namespace

AdUnitParse ParseAdUnitText(std::string_view text, int index) {
    AdUnitParse out;
    if (text.empty()) {
        out.log = "广告详情为空: " + std::to_string(index);
        return out;
    }
    if (text.find('|') == std::string_view::npos) {
        out.log = "广告详情格式不正确: " + std::string(text);
        return out;
    }
    std::vector<std::string_view> fields = SplitText(text, '|');
    // "a|b" splits into two fields and is refused. Fields past the seventh are ignored.
    if (fields.size() < kUnitFields) {
        out.log = "广告详情格式不正确: " + std::string(text) + ", 分割长度小于[7]";
        return out;
    }
    for (auto& field : fields) field = TrimText(field);
    if (fields[0].empty()) {
        out.log = "平台名称不能为空字符";
        return out;
    }
    const std::optional<int> type = ParseIntText(fields[4]);
    if (!type) {
        out.outcome = AdUnitParse::Outcome::Abort;
        out.log = "unit type '" + std::string(fields[4]) + "' is not an integer";
        return out;
    }
    // Numbers outside the enumeration are as wrong as -1: no pool could ever play them.
    const std::optional<AdType> unitType = AdTypeFromInt(*type);
    if (!unitType) {
        out.log = "指定广告类型不正确： " + std::string(fields[4]);
        return out;
    }
    auto detail = std::make_shared<AdDetail>();
    detail->mAdPlat = std::string(fields[0]);
    detail->mAdAppID = std::string(fields[1]);
    detail->mAdAppKey = std::string(fields[2]);
    detail->mAdUnitID = std::string(fields[3]);
    detail->mAdUnitType = *unitType;
    // A limit or eCPM that does not parse counts as 0 and the unit is kept.
    detail->mAdUnitLimit = ParseIntText(fields[5]).value_or(0);
    detail->mAdUnitECPM = ParseFloatText(fields[6]).value_or(0.0f);
    out.outcome = AdUnitParse::Outcome::Ok;
    out.detail = std::move(detail);
    return out;
}

AdConfigDoc ParseAdConfigText(std::string_view text) {
    AdConfigDoc doc;
    std::optional<platform::Json> json = platform::ParseJson(text, &doc.jsonError);
    if (!json || !json->is_object()) {
        // Valid JSON that is not an object, such as an array, is no parse error, so the message is
        // written here.
        if (json) doc.jsonError = "the configuration is a JSON " + std::string(platform::JsonTypeName(*json));
        return doc;
    }
    doc.isJsonObject = true;
    doc.status = JsonExtension::optInt(&*json, "status", 0);
    // A missing status counts as 0, so such a document comes back without covers or pools.
    if (doc.status != 1) return doc;

    if (const platform::Json* covers = JsonExtension::optArray(&*json, "coverParam")) {
        for (const platform::Json& element : *covers) {
            if (!element.is_object()) continue;
            if (std::optional<AdCoverParam> cover = ParseCover(element)) doc.covers.push_back(*cover);
        }
    }
    const platform::Json* data = JsonExtension::optArray(&*json, "data");
    if (data == nullptr) return doc;
    for (const platform::Json& element : *data) {
        // Added before its checks, so that a skipped pool still shows up with its number and
        // skipLog.
        AdPoolConfig& pool = doc.pools.emplace_back();
        pool.poolType = JsonExtension::optInt(&element, "pool_type", -1);
        if (!AdTypeFromInt(pool.poolType)) {
            pool.skipLog = "广告类型下发错误[" + std::to_string(pool.poolType) + "]";
            continue;
        }
        const platform::Json* details = JsonExtension::optArray(&element, "ad_detail");
        if (details == nullptr) {
            pool.skipLog = "广告详情下发为空";
            continue;
        }
        pool.retryTimes = JsonExtension::optInt(&element, "retryTimes", 3);
        pool.batchSize = JsonExtension::optInt(&element, "batchSize", 3);
        pool.posControl = JsonExtension::optString(&element, "pos_control", "");
        int index = 0;
        for (const platform::Json& unit : *details) {
            // unitTexts and units grow together, so the same index in both means the same unit,
            // including refused ones and the one that aborts.
            pool.unitTexts.push_back(UnitText(unit));
            AdUnitParse parsed = ParseAdUnitText(pool.unitTexts.back(), index++);
            const bool abort = parsed.outcome == AdUnitParse::Outcome::Abort;
            if (abort) doc.abortError = parsed.log;
            pool.units.push_back(std::move(parsed));
            if (abort) {
                pool.aborted = true;
                // Pools and units read so far stay in the document, and the rest are not read.
                return doc;
            }
        }
    }
    return doc;
}

}  // namespace game
