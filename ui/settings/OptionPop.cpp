/*
 * Shows the settings held by the audio, UI, language and SDK managers and sends the player's
 * changes back to them. Load resolves the controls, then DOInit sets the fixed labels and the
 * sliders and binds the handlers once; switch, toggle and language changes end in Refresh, which
 * reads the owners again. A redeem code travels from CodeConfirm to the hook or the SDK manager,
 * and its answer finds the pop-up by object id, or goes straight to PayRewards when the pop-up is
 * gone. Restored purchases pass through PayRewards as well, so both kinds of reward list meet the
 * same checks.
 */
#include "ui/settings/OptionPop.h"

#include <charconv>
#include <memory>

#include "battle/effects/GameAudioManager.h"
#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/Language.h"
#include "foundation/Version.h"
#include "foundation/config/Enums.h"
#include "platform/Log.h"
#include "progression/items/DataManager.h"
#include "services/SDKManager.h"
#include "ui/core/UIDefine.h"
#include "ui/core/UIManager.h"

namespace game {

namespace {

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The label is given the key, not finished text; a missing label is skipped.
void SetKey(UIText* label, std::string_view key) {
    if (label) label->SetTransText(std::string(key));
}

// The item types a reward line may name that the item router pays.
bool Payable(int itemId) {
    // Zero and negative ids stop here, so the shift below works on a positive number.
    if (itemId <= 0) return false;
    // The type sits above the low 12 bits and the index within them: 8195 is 0x2003, so its type
    // is 2 and its index 3.
    const int type = itemId >> 12;
    // The bound is inclusive: NumberOfItems is itself accepted as a type and gets its own check
    // below.
    if (type < 0 || type >= static_cast<int>(ItemType::NumberOfItems) + 1) return false;
    const DataManager* data = DataManager::Instance();
    if (data == nullptr) return false;
    // Two types are checked by enum name instead of by item data: the low 12 bits must be a named
    // value of the type's own enum. Every other type needs an entry in the item data.
    if (static_cast<ItemType>(type) == ItemType::TimeItem)
        return !EnumName(static_cast<TimeItemType>(itemId & 0xfff)).empty();
    if (static_cast<ItemType>(type) == ItemType::NumberOfItems)
        return !EnumName(static_cast<NumberOfItemsType>(itemId & 0xfff)).empty();
    return data->GetItemData(itemId) != nullptr;
}

}  // namespace

// Returns a reference to the world's slot, so an entry assigned through it is the one DOInit and
// the later clicks see.
OptionPopHooks& OptionPopHooks::Of(engine::World& world) {
    return world.Slot<OptionPopHooks>();
}

void OptionPop::DOInit() {
    if (languageDropdown) {
        // Clearing first keeps a repeated init from listing the languages twice. The position of a
        // name is later cast straight to LanguageType, so the names must stand in the order of
        // that enum.
        languageDropdown->ClearOptions();
        std::vector<std::string> names;
        for (std::string_view n : LanguageManager::languageTypeOptionTxt) names.emplace_back(n);
        languageDropdown->AddOptions(names);
    }
    SetKey(reedomTitleTxt, "Redeem_Code");
    SetKey(reedomConfirmTxt, "Confirm");
    SetKey(titleTxt, "SETTING");
    SetKey(languageTxt, "Language");
    SetKey(codeTxt, "ActiveCode");
    SetKey(rateFixTogTxt, "IsOtherUI_Set");
    SetKey(confirmTxt, "Confirm");
    const SDKManager* sdk = SDKManager::Instance(world());
    // The code button shows when the server string is "1", when the string falls back to its
    // default, and when there is no SDK manager. Any other value hides it.
    const bool codeOn = !sdk || sdk->GetSeverString("isCode", "1") == "1";
    if (codeBtn) codeBtn->gameObject().SetActive(codeOn);
    if (const GameAudioManager* audio = GameAudioManager::Instance(world())) {
        // The sliders are set here and not in Refresh. Setting them without notification matters
        // on a repeated init, when the listeners are already bound and would write the same volume
        // back.
        if (musicSlider) musicSlider->SetValueWithoutNotify(audio->musicVolum);
        if (soundSlider) soundSlider->SetValueWithoutNotify(audio->soundVolum);
    }
    // Restoring needs the store's missed orders; without them the button would do nothing.
    SetActive(resumeBtn, static_cast<bool>(OptionPopHooks::Of(world()).restorePurchases));
    BindControls();
}

// The flag lets DOInit run again without adding second listeners. With two on the music button,
// one click would flip the switch twice and leave it as it was.
void OptionPop::BindControls() {
    if (bound_) return;
    bound_ = true;
    const auto bind = [](engine::Button* b, std::function<void()> fn) {
        if (b) b->onClick.AddListener(std::move(fn));
    };
    bind(musicBtn, [this] { MusicClick(); });
    bind(soundBtn, [this] { SoundClick(); });
    bind(codeBtn, [this] { CodeClick(); });
    bind(closeBtn, [this] { Close(); });
    bind(confirmBtn, [this] { ConfirmClick(); });
    bind(codeConfirmBtn, [this] { CodeConfirm(); });
    bind(codeCancelBtn, [this] { CodeCancle(); });
    bind(dailyAwardBtn, [this] { DailyAwardClick(); });
    // This control is held as an object because DOInit shows or hides it whole, so its button has
    // to be looked up before binding.
    if (resumeBtn)
        if (auto* b = resumeBtn->GetComponent<engine::Button>()) bind(b, [this] { ResumePurchaseClick(); });
    // The value passed by the event is ignored; both handlers read the slider itself.
    if (musicSlider) musicSlider->onValueChanged.AddListener([this](float) { MusicSlider(); });
    if (soundSlider) soundSlider->onValueChanged.AddListener([this](float) { SoundSlider(); });
    if (rateFixTog) rateFixTog->onValueChanged.AddListener([this](bool on) { SetOtherUI(on); });
    if (languageDropdown)
        languageDropdown->onValueChanged.AddListener([this](int id) { LanguageChange(id); });
}

// The redeem panel is hidden on each opening, so one left open earlier does not come back with the
// pop-up.
void OptionPop::Show() {
    BaseUIForm::Show();
    SetActive(reedomContent, false);
}

void OptionPop::Refresh() {
    BaseUIForm::Refresh();
    engine::World& w = world();
    if (defalutReedomTxt) defalutReedomTxt->SetText(LanguageManager::Translate(w, "INPUT_YOUR_REEDOM_CODE"));
    const GameAudioManager* audio = GameAudioManager::Instance(w);
    // These two images mark the off state: they show while music or sound is off, and stay hidden
    // when there is no audio manager.
    SetActive(musiceImg, audio && !audio->GameMusic());
    SetActive(soundImg, audio && !audio->GameSound());
    const UIManager* manager = UIManager::Instance(w);
    // SetOtherUI ends in Refresh, so a notifying call here would lead back into SetOtherUI. The
    // dropdown below has the same loop with LanguageChange.
    if (rateFixTog && manager) rateFixTog->SetIsOnWithoutNotify(manager->isOtherUI);
    if (languageDropdown)
        languageDropdown->SetValueWithoutNotify(static_cast<int>(LanguageManager::curLanguageType()));
    if (uidTxt) {
        const SDKManager* sdk = SDKManager::Instance(w);
        // Without an SDK manager the text ends after the colon.
        uidTxt->SetText(LanguageManager::Translate(w, "UID") + ":" +
                        (sdk ? sdk->GetUserName() : std::string()));
    }
    if (versionTxt) versionTxt->SetText("v" + std::string(GameVersion()));
}

// Flips the owner's switch first; Refresh then reads the new state to show or hide the off mark.
// SoundClick works the same way.
void OptionPop::MusicClick() {
    if (GameAudioManager* audio = GameAudioManager::Instance(world()))
        audio->SetGameMusic(!audio->GameMusic());
    Refresh();
}

void OptionPop::SoundClick() {
    if (GameAudioManager* audio = GameAudioManager::Instance(world()))
        audio->SetGameSound(!audio->GameSound());
    Refresh();
}

// No Refresh follows, since the slider already shows the value being sent. SoundSlider does
// likewise.
void OptionPop::MusicSlider() {
    if (GameAudioManager* audio = GameAudioManager::Instance(world()); audio && musicSlider)
        audio->SetAllMusicVolume(musicSlider->value());
}

void OptionPop::SoundSlider() {
    if (GameAudioManager* audio = GameAudioManager::Instance(world()); audio && soundSlider)
        audio->SetAllSoundVolume(soundSlider->value());
}

void OptionPop::SetOtherUI(bool isTrue) {
    if (UIManager* manager = UIManager::Instance(world())) manager->SetIsOtherUI(isTrue);
    Refresh();
}

void OptionPop::LanguageChange(int id) {
    // The index is checked before the cast to LanguageType: with five names, 0 to 4 pass and 5 is
    // logged. In both cases Refresh sets the dropdown to the language actually in use.
    if (id < 0 || id >= static_cast<int>(LanguageManager::languageTypeOptionTxt.size())) {
        platform::LogError("OptionPop: language option " + std::to_string(id) + " does not exist");
    } else {
        LanguageManager::SetLanguage(static_cast<LanguageType>(id));
    }
    Refresh();
}

void OptionPop::CodeClick() {
    SetActive(reedomContent, true);
}

void OptionPop::CodeCancle() {
    SetActive(reedomContent, false);
}

// True means the input was used up here and must not go to the server. That includes a code with
// the prefix but a bad or unknown id, which is only logged.
bool OptionPop::DeveloperCode(const std::string& input) {
#ifdef NDEBUG
    (void)input;
    return false;  // a release build grants nothing from typed text
#else
    const SDKManager* sdk = SDKManager::Instance(world());
    const std::string prefix = sdk ? sdk->reedomStr : std::string();
    // An empty prefix turns developer codes off. Without that test every input would count as one,
    // because every string starts with the empty string.
    if (prefix.empty() || input.size() < prefix.size() || !input.starts_with(prefix)) return false;
    if (input == prefix) {
        platform::LogInfo("OptionPop: developer code; the developer panel opens");
        // The prefix alone asks for the panel, which opens only when its page exists among the
        // resources. The input counts as handled either way.
        if (world().resources().Exists(std::string(UIPageURL) + "TestPage"))
            if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("TestPage");
        return true;
    }
    const std::string rest = input.substr(prefix.size());
    int id = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    // The whole rest must be one decimal int. For "12x" parsing stops at the x, short of the end,
    // and for a number too large for int the error code is set; both are refused.
    if (ec != std::errc() || end != rest.data() + rest.size()) {
        platform::LogError("OptionPop: the developer code names no item id: " + rest);
        return true;
    }
    DataManager* data = DataManager::Instance(world());
    if (IReward* reward = data ? data->GetItemData(id) : nullptr)
        reward->GetReward(kDeveloperGrant);
    else
        platform::LogError("OptionPop: the developer code names no item: " + rest);
    return true;
#endif
}

void OptionPop::CodeConfirm() {
    const std::string input = reedomInput ? reedomInput->text() : std::string();
    UIManager* manager = UIManager::Instance(world());
    // Empty input fails at once without a request, and the panel stays open for another try.
    if (input.empty()) {
        if (manager) manager->ShowMessage("REEDOM_FAILED");
        return;
    }
    if (DeveloperCode(input)) return;
    // The answer may come after the pop-up is gone, or never.
    const engine::ObjectId self = gameObject().id();
    // The answer holds the world and the object id instead of this, and looks the pop-up up when
    // it runs.
    engine::World* w = &world();
    OptionPopHooks::Answer answer = [w, self](const std::string& str,
                                              const OptionPopHooks::RewardList& list) {
        engine::GameObject* go = w->Find(self);
        if (OptionPop* page = go ? go->GetComponent<OptionPop>() : nullptr) {
            page->GetReedomReward(str, list);
            return;
        }
        // With the pop-up gone the rewards are still paid; only the message and the closing fall
        // away.
        if (list && !list->empty()) (void)PayRewards(*list, "a redeem code");
    };
    // A hook takes precedence over the SDK manager. With neither, no request is sent and the panel
    // just closes.
    if (OptionPopHooks& h = OptionPopHooks::Of(world()); h.getCDKey)
        h.getCDKey(input, std::move(answer));
    else if (SDKManager* sdk = SDKManager::Instance(world()))
        sdk->GetCDKey(input, std::move(answer));
    SetActive(reedomContent, false);
}

// Each line is judged alone: a refused one is logged and skipped, and the rest go on. Three
// payable items with counts 5, 0 and 1,000,001 pay the first and return 1.
int OptionPop::PayRewards(const std::vector<GRewardItem>& list, std::string_view from) {
    DataManager* data = DataManager::Instance();
    int paid = 0;
    for (const GRewardItem& item : list) {
        const std::string what = "item " + std::to_string(item.itemId) + " x " + std::to_string(item.count);
        if (item.type != GRewardType::添加物品) {
            platform::LogError(std::string(from) + ": refused " + what + ": only added items are paid");
            continue;
        }
        if (item.count <= 0 || item.count > kMaxRedeemCount) {
            platform::LogError(std::string(from) + ": refused " + what + ": the count must be 1 to " +
                               std::to_string(kMaxRedeemCount));
            continue;
        }
        // Payable also refuses when there is no DataManager, so a missing manager yields a count
        // of zero and not a false success.
        if (!Payable(item.itemId)) {
            platform::LogError(std::string(from) + ": refused " + what + ": no such item");
            continue;
        }
        if (data) data->CollectData(item.itemId, item.count);
        ++paid;
    }
    return paid;
}

void OptionPop::GetReedomReward(const std::string& str, const OptionPopHooks::RewardList& list) {
    (void)str;
    // Fetched before closing, because the failure message is sent after Close.
    UIManager* manager = UIManager::Instance(world());
    // An answer whose every line is refused pays nothing: it fails like an empty one.
    if (list && !list->empty() && PayRewards(*list, "a redeem code") > 0) {
        // One paid line is enough for success, even if others in the same answer were refused.
        if (manager) manager->ShowMessage("REEDOM_SUCCESS");
        Close();
        return;
    }
    Close();
    if (manager) manager->ShowMessage("REEDOM_FAILED");
}

void OptionPop::DailyAwardClick() {
    // When the page is not among the resources the click does nothing.
    if (!world().resources().Exists(std::string(UIPageURL) + "DailyAwardPop")) return;
    if (UIManager* manager = UIManager::Instance(world())) manager->ShowPageByName("DailyAwardPop");
}

void OptionPop::ResumePurchaseClick() {
    OptionPopHooks& h = OptionPopHooks::Of(world());
    // Tested again at the click, as DOInit looked at the hook only once, when it chose whether to
    // show the button.
    if (!h.restorePurchases) return;
    h.restorePurchases(
        [](const std::vector<GRewardItem>& paid) { (void)PayRewards(paid, "restored purchases"); });
}

// The strings are the keys the references are read by and must match the layout data exactly,
// unusual spellings included.
void OptionPop::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
    reader.ComponentRef<engine::Button>("musicBtn", musicBtn);
    reader.ComponentRef<engine::Button>("soundBtn", soundBtn);
    reader.ObjectRef("musiceImg", musiceImg);
    reader.ObjectRef("soundImg", soundImg);
    reader.ComponentRef<engine::Toggle>("rateFixTog", rateFixTog);
    reader.ComponentRef<UIText>("rateFixTogTxt", rateFixTogTxt);
    reader.ComponentRef<engine::Dropdown>("languageDropdown", languageDropdown);
    reader.ComponentRef<engine::Text>("uidTxt", uidTxt);
    reader.ComponentRef<engine::Text>("versionTxt", versionTxt);
    reader.ComponentRef<engine::Button>("codeBtn", codeBtn);
    reader.ComponentRef<UIText>("titleTxt", titleTxt);
    reader.ComponentRef<UIText>("languageTxt", languageTxt);
    reader.ComponentRef<UIText>("codeTxt", codeTxt);
    reader.ComponentRef<UIText>("confirmTxt", confirmTxt);
    reader.ObjectRef("reedomContent", reedomContent);
    reader.ComponentRef<engine::InputField>("reedomInput", reedomInput);
    reader.ComponentRef<engine::Text>("defalutReedomTxt", defalutReedomTxt);
    reader.ComponentRef<UIText>("reedomTitleTxt", reedomTitleTxt);
    reader.ComponentRef<UIText>("reedomConfirmTxt", reedomConfirmTxt);
    reader.ComponentRef<engine::Slider>("musicSlider", musicSlider);
    reader.ComponentRef<engine::Slider>("soundSlider", soundSlider);
    reader.ComponentRef<engine::Button>("closeBtn", closeBtn);
    reader.ObjectRef("resumeBtn", resumeBtn);
    reader.ComponentRef<engine::Button>("confirmBtn", confirmBtn);
    reader.ComponentRef<engine::Button>("codeConfirmBtn", codeConfirmBtn);
    reader.ComponentRef<engine::Button>("codeCancelBtn", codeCancelBtn);
    reader.ComponentRef<engine::Button>("dailyAwardBtn", dailyAwardBtn);
}

}  // namespace game
