/*
 * Describes a log record as a series of small calls, which Log_GP forwards one by one to a Java
 * class. Init has to find that class first, then each record runs InitLog, its setters and
 * SendLog, with the same type number at both ends. The setters carry no record identity, so one
 * record should be finished before the next is opened. The base gives each step an empty body, so
 * a platform overrides only what it supports.
 */
#pragma once
// The log platforms: a record is opened by type, filled field by field and sent. The
// editor sends nothing; the Android one hands each step to the device's log class.

#include <optional>
#include <string>

#include "sdk/JavaClass.h"

namespace game {

// The numbers are passed to the device as they are, so they must not be renumbered; 4 and 9 are
// left unassigned.
enum class _LogType : int {
    死亡日志 = 1,
    消费日志 = 2,
    计费日志 = 3,
    产出日志 = 5,
    临时日志 = 6,
    点击日志 = 7,
    页面跳转日志 = 8,
    界面展示日志 = 10,
};

// A new field needs both an empty default here and an override in Log_GP; without the override its
// value is silently dropped.
class ILog {
  public:
    virtual ~ILog() = default;
    virtual void Init() {}
    // Takes the number of a _LogType, which the sender casts before the call.
    virtual void InitLog(int) {}
    virtual void SendLog(int) {}
    // The SetDeath fields serve level starts as well as level ends; LogSender opens both under
    // type 1.
    virtual void SetDeathScore(int) {}
    virtual void SetDeathDistance(int) {}
    // An integer despite its name: LogSender passes the game level.
    virtual void SetDeathRoadName(int) {}
    virtual void SetDeathRevieveCount(int) {}
    virtual void SetDeathItemCosts(const std::string&) {}
    virtual void SetDeathDiamondNum(int) {}
    // LogSender passes 1 for a win, 0 for a loss and -100 for a level that has just started.
    virtual void SetDeathResult(int) {}
    virtual void SetDeathItems(const std::string&) {}
    virtual void SetDeathGameStar(int) {}
    virtual void SetDeathCoinCollection(int) {}
    virtual void SetDeathGameTime(int) {}
    virtual void SetDeathPath(int) {}
    virtual void SetDeathHeroId(const std::string&) {}
    virtual void SetConsumeItemId(int) {}
    virtual void SetConsumeDistance(int) {}
    virtual void SetConsumeMaxLevel(int) {}
    // LogSender puts the id of the currency spent here and the amount spent into
    // SetConsumeDiamondNum.
    virtual void SetConsumeCardNum(int) {}
    virtual void SetConsumeDiamondNum(int) {}
    virtual void SetConsumePath(int) {}
    virtual void SetConsumeHeroId(const std::string&) {}
    virtual void SetChargeMoney(float) {}
    virtual void SetChargeMaxLevel(int) {}
    virtual void SetChargeId(int) {}
    virtual void SetChargeLevel(int) {}
    virtual void SetChargePath(int) {}
    virtual void SetChargeHeroId(const std::string&) {}
    // LogSender passes 1 for a page and 2 for anything else.
    virtual void SetPageType(int) {}
    virtual void SetPageFrom(const std::string&) {}
    virtual void SetPageTo(const std::string&) {}
    virtual void SetPageRemark(const std::string&) {}
    // Not virtual: it reports the given method name together with the active platform.
    void printNotImpl(std::string_view method) const;
};

class Log_Editor final : public ILog {};

class Log_GP final : public ILog {
  public:
    static constexpr std::string_view kClassName = "com.games.gp.sdks.account.log.LogAPI";

    void Init() override;
    // The Java method is "initLogT", not "initLog". These names are plain text, so the compiler
    // cannot catch a misspelt one.
    void InitLog(int logType) override { Call("initLogT", logType); }
    void SendLog(int logType) override { Call("sendLog", logType); }
    void SetDeathScore(int v) override { Call("setDeathScore", v); }
    void SetDeathDistance(int v) override { Call("setDeathDistance", v); }
    void SetDeathRoadName(int v) override { Call("setDeathRoadName", v); }
    void SetDeathRevieveCount(int v) override { Call("setDeathRevieveCount", v); }
    void SetDeathItemCosts(const std::string& v) override { Call("setDeathItemCosts", v); }
    void SetDeathDiamondNum(int v) override { Call("setDeathDiamondNum", v); }
    void SetDeathResult(int v) override { Call("setDeathResult", v); }
    void SetDeathItems(const std::string& v) override { Call("setDeathItems", v); }
    void SetDeathGameStar(int v) override { Call("setDeathGameStar", v); }
    void SetDeathCoinCollection(int v) override { Call("setDeathCoinCollection", v); }
    void SetDeathGameTime(int v) override { Call("setDeathGameTime", v); }
    void SetDeathPath(int v) override { Call("setDeathPath", v); }
    void SetDeathHeroId(const std::string& v) override { Call("setDeathHeroId", v); }
    void SetConsumeItemId(int v) override { Call("setConsumeItemId", v); }
    void SetConsumeDistance(int v) override { Call("setConsumeDistance", v); }
    void SetConsumeMaxLevel(int v) override { Call("setConsumeMaxLevel", v); }
    void SetConsumeCardNum(int v) override { Call("setConsumeCardNum", v); }
    void SetConsumeDiamondNum(int v) override { Call("setConsumeDiamondNum", v); }
    void SetConsumePath(int v) override { Call("setConsumePath", v); }
    void SetConsumeHeroId(const std::string& v) override { Call("setConsumeHeroId", v); }
    void SetChargeMoney(float v) override { Call("setChargeMoney", v); }
    void SetChargeMaxLevel(int v) override { Call("setChargeMaxLevel", v); }
    void SetChargeId(int v) override { Call("setChargeId", v); }
    void SetChargeLevel(int v) override { Call("setChargeLevel", v); }
    void SetChargePath(int v) override { Call("setChargePath", v); }
    void SetChargeHeroId(const std::string& v) override { Call("setChargeHeroId", v); }
    void SetPageType(int v) override { Call("setPageType", v); }
    void SetPageFrom(const std::string& v) override { Call("setPageFrom", v); }
    void SetPageTo(const std::string& v) override { Call("setPageTo", v); }
    void SetPageRemark(const std::string& v) override { Call("setPageRemark", v); }

  private:
    // Takes one value of whichever type the setter has, so integer, float and text fields share a
    // single path to Java.
    void Call(std::string_view method, platform::NativeValue value);
    // Empty until Init succeeds; while it is empty, Call drops the value.
    std::optional<JavaClass> mJava;
};

}  // namespace game
