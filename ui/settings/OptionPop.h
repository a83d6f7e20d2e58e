#pragma once
// The settings pop-up: music and sound switches and volumes, the language, the reserved strip,
// the player's id, the sign-in calendar, and a panel in which the player types a redeem code.
// It keeps no state: every control is read back from its owner on each refresh.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/SdkTypes.h"
#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Slider;
class Text;
class Toggle;
class World;
}  // namespace engine

namespace game {

class UIText;

// Where the pop-up reaches the services. An empty entry uses the services door (SDKManager).
struct OptionPopHooks {
    using RewardList = std::optional<std::vector<GRewardItem>>;
    using Answer = std::function<void(const std::string&, const RewardList&)>;
    // Sends a redeem code to the server; the answer may never come.
    std::function<void(const std::string& code, Answer answer)> getCDKey;
    // Restores the purchases paid for but not delivered; the button stays hidden while empty.
    std::function<void(std::function<void(const std::vector<GRewardItem>&)> paid)> restorePurchases;

    static OptionPopHooks& Of(engine::World& world);
};

class OptionPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "OptionPop";
    // The most of one reward a redeem answer may pay; more is taken for a damaged answer.
    static constexpr int kMaxRedeemCount = 1'000'000;
    // Units of an item a developer code grants (debug builds only).
    static constexpr int kDeveloperGrant = 1000;

    engine::Button* musicBtn = nullptr;
    engine::Button* soundBtn = nullptr;
    engine::GameObject* musiceImg = nullptr;
    engine::GameObject* soundImg = nullptr;
    engine::Toggle* rateFixTog = nullptr;
    UIText* rateFixTogTxt = nullptr;
    engine::Dropdown* languageDropdown = nullptr;
    engine::Text* uidTxt = nullptr;
    engine::Text* versionTxt = nullptr;  // the build this is
    engine::Button* codeBtn = nullptr;
    UIText* titleTxt = nullptr;
    UIText* languageTxt = nullptr;
    UIText* codeTxt = nullptr;
    UIText* confirmTxt = nullptr;
    engine::GameObject* reedomContent = nullptr;
    engine::InputField* reedomInput = nullptr;
    engine::Text* defalutReedomTxt = nullptr;
    UIText* reedomTitleTxt = nullptr;
    UIText* reedomConfirmTxt = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::Slider* soundSlider = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::GameObject* resumeBtn = nullptr;
    // Controls bound to their handlers.
    engine::Button* confirmBtn = nullptr;
    engine::Button* codeConfirmBtn = nullptr;
    engine::Button* codeCancelBtn = nullptr;
    engine::Button* dailyAwardBtn = nullptr;

    void DOInit() override;
    void Show() override;
    void Refresh() override;
    void OnBack() override { Close(); }

    void ConfirmClick() { Close(); }
    void MusicClick();
    void MusicSlider();
    void SoundClick();
    void SoundSlider();
    void SetOtherUI(bool isTrue);
    void LanguageChange(int id);
    void CodeClick();
    void CodeCancle();
    void CodeConfirm();
    void DailyAwardClick();
    void ResumePurchaseClick();
    // The server's answer to a redeem request.
    void GetReedomReward(const std::string& str, const OptionPopHooks::RewardList& list);
    // Pays the rewards the game can pay (known item, positive count within the bound) and logs
    // the others; the number paid.
    static int PayRewards(const std::vector<GRewardItem>& list, std::string_view from);

    void Load(engine::ComponentReader& reader) override;

  private:
    void BindControls();
    // The developer codes of a debug build; true when the input was one.
    bool DeveloperCode(const std::string& input);
    bool bound_ = false;
};

}  // namespace game
