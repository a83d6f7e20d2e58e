/*
 * Reads the charge rows from the component's data, indexes them by charge id and translates
 * between charge ids and store product names. Load fills the row list and then the index, and
 * Awake builds the index again from the same list. The lookups read only the index, so a change to
 * the rows shows after the next BuildMap. GetPayItem picks the name and price for the configured
 * store; the product listing and the reverse lookup go through it, so they agree on the name.
 */
#include "sdk/QavPayConfig.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/World.h"
#include "platform/Log.h"

namespace game {

namespace {

// The whole name must match, case included: "OPPO" is found, "oppo" gives nullopt and Load reports
// it.
std::optional<EnumChargeType> ChargeTypeFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, EnumChargeType> kNames[] = {
        {"GooglePlay", EnumChargeType::GooglePlay},
        {"MI", EnumChargeType::MI},
        {"OPPO", EnumChargeType::OPPO},
        {"HUAWEI", EnumChargeType::HUAWEI},
        {"SAMSUNG", EnumChargeType::SAMSUNG},
        {"VIVO", EnumChargeType::VIVO},
    };
    for (const auto& [n, v] : kNames)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace

void QavPayConfig::Load(engine::ComponentReader& reader) {
    tag = reader.String("tag");
    const std::string type = reader.String("mChargeType", "GooglePlay");
    if (std::optional<EnumChargeType> value = ChargeTypeFromName(type))
        mChargeType = *value;
    else
        reader.Error("mChargeType", "\"" + type + "\" is no store; GooglePlay is used");

    // Clearing first makes a repeated Load replace the rows instead of appending to them.
    GPPayItems.clear();
    const platform::Json& items = reader.Json("GPPayItems");
    if (items.is_null()) return;
    if (!items.is_array()) {
        reader.Error("GPPayItems", "is not a list");
        return;
    }
    for (const platform::Json& row : items) {
        if (!row.is_object()) {
            reader.Error("GPPayItems", "an entry is not an object; skipped");
            continue;
        }
        // The faults of one row gather in one text, so a row with several bad fields gives one
        // report. The row is kept all the same.
        std::string faults;
        PayItem item;
        item.chargeId = platform::JsonGetInt(row, "chargeId", 0, &faults);
        item.isMonthly = platform::JsonGetBool(row, "isMonthly", false, &faults);
        item.displayName = platform::JsonGetString(row, "displayName", "", &faults);
        item.gpName = platform::JsonGetString(row, "gpName", "", &faults);
        item.gpPrice = platform::JsonGetFloat(row, "gpPrice", 0, &faults);
        item.miName = platform::JsonGetString(row, "miName", "", &faults);
        item.miPrice = platform::JsonGetFloat(row, "miPrice", 0, &faults);
        item.iosName = platform::JsonGetString(row, "iosName", "", &faults);
        item.iosPrice = platform::JsonGetFloat(row, "iosPrice", 0, &faults);
        if (!faults.empty()) reader.Error("GPPayItems", faults);
        GPPayItems.push_back(std::move(item));
    }
    BuildMap();
}

void QavPayConfig::Awake() {
    BuildMap();
}

QavPayConfig* QavPayConfig::getInstance(engine::World& world) {
    return world.FindObjectOfType<QavPayConfig>(true);
}

void QavPayConfig::BuildMap() {
    payIndexMaps_.clear();
    for (const PayItem& item : GPPayItems) {
        platform::LogDebug("PayItem " + std::to_string(item.chargeId) + " " + item.gpName + " " +
                           item.displayName);
        // A later row with the same charge id replaces the earlier one: of two rows for id 5,
        // GetPayItem(5) sees the second.
        if (!item.gpName.empty() || !item.iosName.empty()) payIndexMaps_[item.chargeId] = item;
    }
}

// The result can carry an empty chargeName: a row with only an iosName is indexed, yet under
// GooglePlay its name comes from the empty gpName.
std::optional<GP_ChargeItem> QavPayConfig::GetPayItem(int chargeIndex) const {
    auto it = payIndexMaps_.find(chargeIndex);
    if (it == payIndexMaps_.end()) return std::nullopt;
    const PayItem& item = it->second;
    GP_ChargeItem out;
    out.chargeIndex = chargeIndex;
    out.isMonth = item.isMonthly;
    out.chargeDesc = item.displayName;
    out.mType = mChargeType;
    if (mChargeType == EnumChargeType::MI) {
        out.chargeAmount = item.miPrice;
        out.chargeName = item.miName;
    } else {
        // The other stores keep their own groups; this build configures Google Play only.
        out.chargeAmount = item.gpPrice;
        out.chargeName = item.gpName;
    }
    return out;
}

std::vector<int> QavPayConfig::getAllChargeIds() const {
    std::vector<int> ids;
    for (const auto& [id, item] : payIndexMaps_) ids.push_back(id);
    return ids;
}

std::vector<std::string> QavPayConfig::getAllCharges(bool isMonth) const {
    std::vector<std::string> names;
    for (const auto& [id, item] : payIndexMaps_) {
        if (item.isMonthly != isMonth) continue;
        // Drops charges that have no name in the configured store, which the index alone does not
        // rule out.
        if (std::optional<GP_ChargeItem> resolved = GetPayItem(id); resolved && !resolved->chargeName.empty())
            names.push_back(resolved->chargeName);
    }
    return names;
}

std::optional<int> QavPayConfig::ChargeIdOfProduct(std::string_view productId) const {
    // Without this check an empty id would match the first charge whose resolved name is empty.
    if (productId.empty()) return std::nullopt;
    // The map runs in ascending id order, so if charges 3 and 7 share a product, 3 is returned.
    for (const auto& [id, item] : payIndexMaps_) {
        const std::optional<GP_ChargeItem> resolved = GetPayItem(id);
        if (resolved && resolved->chargeName == productId) return id;
    }
    return std::nullopt;
}

}  // namespace game
