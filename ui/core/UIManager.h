#pragma once
// The page manager: creates every page on first request from its template under the root of
// its layer (Main < Popup < System), keeps one instance per page type, tracks the pages in
// four state lists and re-shows or refreshes the previous page when one closes. It also owns
// the shared interface services: the message pop-up, the black fade, coin flights, damage
// numbers, tower level labels, the waiting spinner, fonts, the reserved-strip mode and the
// end-of-level reporting.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Signal.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "foundation/HugeFloat.h"
#include "foundation/Singleton.h"
#include "foundation/config/Enums.h"
#include "ui/core/BaseUIForm.h"
#include "ui/core/UIDefine.h"

namespace engine {
class Transform;
}

namespace game {

class UIPool;
class TowerLevelTxt;

// A font choice of the back end: a size and a weight.
struct UiFont {
    int size = 0;  // 0: the label keeps its own
    bool bold = false;
    constexpr bool operator==(const UiFont&) const = default;
};

class UIManager : public Singleton<UIManager> {
  public:
    static constexpr std::string_view kTypeName = "UIManager";

    std::vector<engine::GameObject*> pagesRoot;  // layer roots, indexed by PageType
    std::map<std::string, BaseUIForm*, std::less<>> pageDic;
    std::map<UIPageState, std::vector<BaseUIForm*>> pageStateDic;
    BaseUIForm* currentPage = nullptr;
    UIPool* uiPool = nullptr;
    bool isOtherUI = false;
    std::vector<UiFont> fonts;  // indexed by FontSize
    int jumpToPageIndex = 0;
    engine::GameObject* refreshObj = nullptr;  // the waiting spinner
    bool isFirstFailed = true;
    bool isInit = false;

    // Once per manager: reads the reserved-strip mode and sets up the state lists.
    void Init() override;

    // What the page manager announces; connectable before it exists.
    struct Events {
        // A level ended and its result was handed over (success, revives).
        engine::Signal<void(bool success, int revives)> levelEnded;
        // The won level's pop-up was shown (daily task and achievement FinishMission).
        engine::Signal<void()> levelWonShown;
    };
    [[nodiscard]] static Events& Signals(engine::World& world);

    template <class T>
    T* ShowPage(const std::function<void(T&)>& action = {}) {
        T* page = GetPage<T>();
        if (page == nullptr) return nullptr;
        if (action) action(*page);
        page->Show();
        return page;
    }
    template <class T>
    T* GetPage() {
        const std::string_view name = TypeNameOf<T>();
        if (auto it = pageDic.find(name); it != pageDic.end() && Alive(it->second))
            if (T* page = dynamic_cast<T*>(it->second)) return page;
        return CreatPage<T>();
    }
    template <class T>
    T* CreatPage() {
        return dynamic_cast<T*>(CreatPageByName(TypeNameOf<T>(), [](engine::GameObject& go) {
            return static_cast<BaseUIForm*>(go.GetComponent<T>());
        }));
    }
    template <class T>
    [[nodiscard]] bool PageExist() const {
        auto it = pageDic.find(TypeNameOf<T>());
        return it != pageDic.end() && Alive(it->second);
    }

    // Registers a page built elsewhere (a page placed in a scene) under `name`, moves it under
    // its layer root and runs its DOInit once.
    void AddPage(std::string_view name, BaseUIForm& page);
    // The same by page type name, for pages whose class lives in a layer above.
    BaseUIForm* ShowPageByName(std::string_view name);
    BaseUIForm* GetPageByName(std::string_view name);
    [[nodiscard]] bool PageExistByName(std::string_view name) const;
    // Whether the game ships a page of that name (its template under the page folder).
    [[nodiscard]] bool HasPageTemplate(std::string_view name) const;

    void SetCurrentPage(BaseUIForm* page);
    void HidePage(BaseUIForm* page);
    void ClosePage(BaseUIForm* page);
    void SetPageState(BaseUIForm* page, UIPageState state);
    [[nodiscard]] const std::vector<BaseUIForm*>& PagesIn(UIPageState state);
    void ShowPrevPage();
    void SetPageInLayer(PageType type, BaseUIForm* page);
    [[nodiscard]] engine::Transform* LayerRoot(PageType type) const;

    void ShowMessage(std::string_view key);
    void DestoryTowerPop(std::function<void()> confirm, std::function<void()> cancel);
    void SetGameOver(bool isSuccess);
    void CheckBossChallengeBtn(bool canShow);
    // A damage number over the enemy at `position` (world space).
    void SetEnemyHurt(engine::Vec3 position, std::string_view hurtString, TOWER_TYPE type, bool isCrit);
    // The same for a hit on enemy `source` (an object id): quick hits on one enemy sum up in one number.
    void SetEnemyHurt(engine::Vec3 position, const HugeFloat& damage, TOWER_TYPE type, bool isCrit,
                      std::uint64_t source);
    // `num` coins from the enemy at `position` (world space) to `target` (an interface object).
    void SetEnemyDieMoney(engine::Vec3 position, int num, const engine::Transform* target);
    // `num` coins of `sprite` under `parent`, from and to interface points (screen space).
    void SetMoneyEffect(engine::Transform* parent, engine::Vec3 from, engine::Vec3 to,
                        std::string_view sprite, int num);
    void ShowBlackPanel(bool isFade, std::function<void()> callback, float time);
    void ShowBlackPanelStay(std::string_view key, float stayTime);
    TowerLevelTxt* CreatTowerLvTxt();
    void InGameShow();
    void GoToLevel(LEVEL_TYPE level);
    void ShowRefresh();
    void HideRefresh();
    [[nodiscard]] UiFont GetFont(int size) const;
    template <class E>
    requires std::is_enum_v<E>
    [[nodiscard]] UiFont GetFont(E size) const { return GetFont(static_cast<int>(size)); }
    void SetIsOtherUI(bool on);
    // The page area as a fraction of the screen (x, y, w, h): the page camera's rectangle.
    [[nodiscard]] engine::Rect cameraRect() const;
    // The page flagged as the main page, when it was created.
    [[nodiscard]] BaseUIForm* mainPage() const;
    // Parent for effects shown over the battle: the main page, else the Main layer root.
    [[nodiscard]] engine::Transform* EffectParent() const;
    void ShowMainPage();

    void Update() override;
    void OnDestroy() override;
    void Load(engine::ComponentReader& reader) override;

  private:
    using Finder = BaseUIForm* (*)(engine::GameObject&);
    BaseUIForm* CreatPageByName(std::string_view name, Finder find);
    [[nodiscard]] bool Alive(const BaseUIForm* page) const;
    engine::Routine GameOverRoutine(bool isSuccess);
    void ApplyOtherUI();
    // Size and weight of every label below `root` that picks a font choice.
    void ApplyFonts(engine::GameObject& root) const;
    void EnsureStateLists();
    std::unordered_map<const BaseUIForm*, engine::ObjectId> pageIds_;
};

}  // namespace game
