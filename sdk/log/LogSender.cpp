/*
 * Builds the typed log records and sends them through the active log platform. Each Send method
 * fetches the platform object, returns if there is none, and then opens, fills and sends one
 * record in a single run. Levels come from the game's callback and prices from the product lookup,
 * so the caller passes only what those cannot tell.
 */
#include "sdk/log/LogSender.h"

#include "platform/Log.h"
#include "sdk/KorvoControl.h"
#include "sdk/KorvoSDK.h"
#include "sdk/log/ILog.h"

namespace game {

namespace {

// Falls back to level 1 while the game has not supplied its callback, so a record can still be
// sent.
int Level(bool isMax) {
    SDKCallback* game = KorvoSDK::mInf();
    return game ? game->GetGameLevel(isMax) : 1;
}

}  // namespace

void ILog::printNotImpl(std::string_view method) const {
    PrintNotImpl(method, KorvoControl::mPlat());
}

void Log_GP::Init() {
    mJava = JavaClass::Find(KorvoControl::Bridge(), kClassName);
}

void Log_GP::Call(std::string_view method, platform::NativeValue value) {
    if (mJava) mJava->Call(method, {std::move(value)});
}

void LogSender::Init() {
    if (ILog* impl = KorvoControl::getLogImpl()) impl->Init();
}

// Consumption and payment records share this text: item 12 gives "1_12" when bought and "4_12"
// otherwise.
std::string LogSender::HeroId(bool isBuyItem, int itemIdFor) {
    return std::string(isBuyItem ? "1" : "4") + "_" + std::to_string(itemIdFor);
}

void LogSender::SendStartGameLog() {
    ILog* log = KorvoControl::getLogImpl();
    if (log == nullptr) return;
    const int type = static_cast<int>(_LogType::死亡日志);
    log->InitLog(type);
    // Score, distance and revive count are not known yet, so -1 stands in and cannot be confused
    // with a real 0.
    log->SetDeathScore(-1);
    log->SetDeathDistance(-1);
    log->SetDeathRoadName(Level(false));
    log->SetDeathRevieveCount(-1);
    log->SetDeathCoinCollection(0);
    log->SetDeathGameTime(0);
    // Separates a start from an end, which shares the record type but reports 1 or 0.
    log->SetDeathResult(-100);
    log->SendLog(type);
}

void LogSender::SendGameOverLog(bool isWin, int revieveCount, float distance, float score,
                                int gameTimeSeconds, int coinCollection) {
    ILog* log = KorvoControl::getLogImpl();
    if (log == nullptr) return;
    const int type = static_cast<int>(_LogType::死亡日志);
    log->InitLog(type);
    // The casts cut the fraction off: a score of 1234.9 is logged as 1234.
    log->SetDeathScore(static_cast<int>(score));
    log->SetDeathDistance(static_cast<int>(distance));
    log->SetDeathRoadName(Level(false));
    log->SetDeathRevieveCount(revieveCount);
    log->SetDeathCoinCollection(coinCollection);
    log->SetDeathGameTime(gameTimeSeconds);
    log->SetDeathResult(isWin ? 1 : 0);
    log->SendLog(type);
}

void LogSender::SendConsumeLog(bool isBuyItem, int costCount, int coinOrDiamondId, int itemIdFor,
                               int consumePath) {
    ILog* log = KorvoControl::getLogImpl();
    if (log == nullptr) return;
    const int type = static_cast<int>(_LogType::消费日志);
    log->InitLog(type);
    log->SetConsumeHeroId(HeroId(isBuyItem, itemIdFor));
    // The field names do not match the arguments. Spending 50 of currency 2 on item 12 sets
    // CardNum to 2, ItemId to 12 and DiamondNum to 50.
    log->SetConsumeCardNum(coinOrDiamondId);
    log->SetConsumeItemId(itemIdFor);
    log->SetConsumeDiamondNum(costCount);
    log->SetConsumePath(consumePath);
    log->SetConsumeMaxLevel(Level(true));
    log->SendLog(type);
}

void LogSender::SendPaymentLog(bool isBuyItem, int chargeId, int itemIdFor, int consumePath) {
    ILog* log = KorvoControl::getLogImpl();
    if (log == nullptr) return;
    const std::optional<GP_ChargeItem> item = KorvoSDK::getChargeInfo(chargeId);
    const int type = static_cast<int>(_LogType::计费日志);
    log->InitLog(type);
    log->SetChargeId(chargeId);
    log->SetChargeHeroId(HeroId(isBuyItem, itemIdFor));
    // A charge id without a product is still logged, with an amount of 0.
    log->SetChargeMoney(item ? item->chargeAmount : 0.0f);
    log->SetChargeLevel(Level(false));
    log->SetChargePath(consumePath);
    log->SetChargeMaxLevel(Level(true));
    log->SendLog(type);
}

void LogSender::SendPageLog(bool isPage, const std::string& from, const std::string& to,
                            const std::string& mark) {
    ILog* log = KorvoControl::getLogImpl();
    if (log == nullptr) return;
    const int type = static_cast<int>(_LogType::页面跳转日志);
    log->InitLog(type);
    log->SetPageType(isPage ? 1 : 2);
    log->SetPageFrom(from);
    log->SetPageTo(to);
    log->SetPageRemark(mark);
    log->SendLog(type);
}

}  // namespace game
