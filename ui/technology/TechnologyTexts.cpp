/*
 * Builds the strings that show a core's value, its next value, its price and its description.
 * CorePlainValue does the number formatting, the two value functions wrap it in colour markup, and
 * CoreDescText joins them with the translated text.
 */
#include "ui/technology/TechnologyTexts.h"

#include <cmath>

#include "foundation/Language.h"
#include "foundation/config/ConfigRecords.h"
#include "progression/technology/TechnologyAttr.h"

namespace game {

std::string CorePlainValue(const TechnologyStaticData& record) {
    // A record without a typeValue counts as a percentage: 0.25 is scaled to 25 and gets "%".
    const bool percent = !record.typeValue || IsPercentTechnology(*record.typeValue);
    return percent ? PlainNumberText(record.value * 100) + "%" : PlainNumberText(record.value);
}

std::string CoreValueText(const TechnologyStaticData& record) {
    return "<color=#00FF00>" + CorePlainValue(record) + "</color>";
}

std::string CoreNextValueText(const TechnologyStaticData& next) {
    return "(<color=#FFA500>" + CorePlainValue(next) + "</color>)";
}

std::string CorePriceText(float owned, int price) {
    // The comparison uses the truncated amount, so the colour agrees with the digits: 9.9 owned
    // against a price of 10 shows a red 9.
    const long long have = static_cast<long long>(std::trunc(owned));
    const std::string ownedText = std::to_string(have);
    const std::string head = have < price ? "<color=red>" + ownedText + "</color>" : ownedText;
    return head + "/" + std::to_string(price);
}

std::string CoreDescText(engine::World& world, const TechnologyStaticData& record,
                         const TechnologyStaticData* next) {
    const std::string pattern = LanguageManager::Translate(world, record.desc);
    std::string text;
    // If the pattern cannot be filled in, the value is appended after a space so that it still
    // appears.
    if (!FormatWithArgument(pattern, CoreValueText(record), text))
        text = pattern + " " + CoreValueText(record);
    if (next) text += CoreNextValueText(*next);
    return text;
}

}  // namespace game
