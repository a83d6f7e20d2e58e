#pragma once
// The analytics platforms: category logs, stream events and the purchase funnel. The editor
// sends nothing; the Android one hands them to the device's analytics class.

#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "sdk/JavaClass.h"

namespace game {

class IAnaly {
  public:
    virtual ~IAnaly() = default;
    virtual void Init() {}
    virtual void SendLog(const std::string&, const std::string&, const std::string&) {}
    virtual void SendStreamEvent(const std::string&, const std::string&, bool) {}
    virtual void SendViewCharges(const std::string&, const std::vector<int>&) {}
    virtual void SendCallCharge(const std::string&, int) {}
    virtual void SendChargeSuccess(const std::string&, int) {}
    virtual void SendStreamEventJson(const std::string&, const std::string&, bool) {}
};

class Analy_Editor final : public IAnaly {};

class Analy_GP final : public IAnaly {
  public:
    static constexpr std::string_view kClassName = "com.games.gp.sdks.analysis.Analystics";

    void Init() override;
    void SendLog(const std::string& category, const std::string& action, const std::string& label) override;
    void SendStreamEvent(const std::string& eventName, const std::string& param, bool newUserEvent) override;
    void SendViewCharges(const std::string& pageName, const std::vector<int>& ids) override;
    void SendCallCharge(const std::string& pageName, int chargeId) override;
    void SendChargeSuccess(const std::string& pageName, int chargeId) override;
    void SendStreamEventJson(const std::string& eventName, const std::string& json,
                             bool newUserEvent) override;

    // The configured product of a charge id as the analytics JSON object; none when unknown.
    [[nodiscard]] static std::optional<platform::Json> ChargeJson(int chargeId);

  private:
    std::optional<JavaClass> mJava;
};

}  // namespace game
