/*
 * Keeps one currency's count and stores it under a save key shared by the currencies plus this
 * one's id. GetReward and Reduce change the count, save it and then notify, so a listener reads a
 * count that has already been handed to the save.
 */
#include "progression/items/CurrencyAttr.h"

#include <charconv>

#include "foundation/Conversion.h"
#include "foundation/save/PlayerSaveTool.h"

namespace game {

CurrencyAttr::CurrencyAttr(int id_, const CurrencyData* cfg_) : id(id_), cfg(cfg_) {}

std::string CurrencyAttr::NumStr() const {
    if (id == static_cast<int>(CurrencyType::Coin)) return Conversion::StringUnit(saveData.count);
    // Plain decimals, never the exponent form ("100000", not "1e+05"); floats reach 39 digits.
    char buf[64];
    // std::to_chars writes no terminating zero, so the string is built from the range buf to end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, saveData.count, std::chars_format::fixed);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

void CurrencyAttr::GetReward(int count) {
    saveData.count += static_cast<float>(count);
    Save();
    Refresh();
}

void CurrencyAttr::Reduce(int count) {
    saveData.count -= static_cast<float>(count);
    Save();
    Refresh();
}

void CurrencyAttr::Load() {
    saveData = PlayerSaveTool::LoadData<CurrencySaveData>(kSaveKey, id);
}

void CurrencyAttr::Save() const {
    PlayerSaveTool::SaveData(kSaveKey, id, saveData);
}

}  // namespace game
