/*
 * Resolves page requests to live instances and keeps the bookkeeping that decides which page comes
 * back next. A request looks in pageDic first; a missing or dead entry leads through
 * CreatPageByName to AddPage, which registers the page and then initialises it. State changes all
 * pass through SetPageState, whose lists ShowPrevPage reads from the back. Effects such as damage
 * numbers and coins are drawn from uiPool and parented to the main page, and they are skipped when
 * no pool is set. Level results go out as a signal at once and as a pop-up after a delay.
 */
#include "ui/core/UIManager.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "foundation/Language.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progression/levels/CheckPointDataManager.h"
#include "ui/core/BlackPage.h"
#include "ui/core/LoadingPageBattle.h"
#include "ui/core/MessagePop.h"
#include "ui/core/UIPool.h"
#include "ui/core/UiHooks.h"
#include "ui/main/EarnMoneyEffect.h"
#include "ui/main/HurtUIEffect.h"
#include "ui/main/TowerLevelTxt.h"

namespace game {

namespace {

// The spinner turns this far about its face axis every frame.
constexpr float kSpinnerStepDegrees = -7.2f;
// Seconds between the end of a level and its result pop-up (game time).
constexpr float kResultDelay = 0.8f;

}  // namespace

// Runs its body once; isInit turns later calls into no-ops. Only a manager without a parent is
// marked to survive scene loads. The strip mode is read from the store before ApplyOtherUI, so the
// layer roots are already scaled when the first page is created after this call.
void UIManager::Init() {
    if (isInit) return;
    isInit = true;
    if (transform().parent() == nullptr) world().DontDestroyOnLoad(gameObject());
    const int stored = world().store().GetInt(kIsOtherUIKey, 0);
    if (stored != 0 && stored != 1)
        platform::LogError("isOtherUI: stored value " + std::to_string(stored) +
                           " is not 0 or 1; the full screen is used");
    isOtherUI = stored == 1;
    ApplyOtherUI();
    EnsureStateLists();
    jumpToPageIndex = 0;
    // Labels made later (lists, pooled children) name their font by choice.
    SetUITextFontProvider(world(), [](FontSize size) {
        static constexpr const char* kNames[] = {"Default", "Min", "Normal", "Bold"};
        const int i = static_cast<int>(size);
        // A size outside 0 to 3 falls back to "Default", so the array is never read out of bounds.
        return std::string(i >= 0 && i < 4 ? kNames[i] : kNames[0]);
    });
}

// try_emplace leaves existing lists untouched, so this can be repeated before each access without
// losing pages.
void UIManager::EnsureStateLists() {
    for (UIPageState s : {UIPageState::IDLE, UIPageState::SHOW, UIPageState::HIDE, UIPageState::CLOSE})
        pageStateDic.try_emplace(s);
}

// pageDic and the state lists hold raw pointers that can outlive their page. The address serves as
// a key to the object id recorded in AddPage, and the liveness check runs on that id. A page that
// was never registered counts as dead.
bool UIManager::Alive(const BaseUIForm* page) const {
    if (page == nullptr) return false;
    auto it = pageIds_.find(page);
    return it != pageIds_.end() && singleton_detail::IsLive(world(), it->second, page);
}

BaseUIForm* UIManager::CreatPageByName(std::string_view name, Finder find) {
    const std::string path = std::string(UIPageURL) + std::string(name);
    if (!world().resources().Exists(path)) {
        platform::LogError("can not find UIPageURL" + path);
        return nullptr;
    }
    // The page's own layer is known only after its component has been found, so the instance
    // starts under the Main root and AddPage moves it.
    engine::GameObject* object = world().resources().Instantiate(path, LayerRoot(PageType::Main));
    if (object == nullptr) {
        platform::LogError("can not find UIPageURL" + path);
        return nullptr;
    }
    BaseUIForm* page = find(*object);
    if (page == nullptr) {
        platform::LogError(path + ": the template has no " + std::string(name) + " page component");
        // An instance without the wanted component would stay in the layer with no entry in
        // pageDic, so it is removed before the null return.
        world().Destroy(*object);
        return nullptr;
    }
    AddPage(name, *page);
    return page;
}

// Registration comes before Init, so code run by the page's Init can already look the page up and
// gets this instance rather than creating a second one. Fonts are applied before Init too. An
// existing entry under the same name is replaced.
void UIManager::AddPage(std::string_view name, BaseUIForm& page) {
    engine::GameObject& object = page.gameObject();
    object.SetName(std::string(name));
    SetPageInLayer(page.pageType, &page);
    if (auto* rt = object.GetComponent<engine::RectTransform>()) rt->Stretch();
    object.transform().SetLocalScale(engine::Vec3::One());
    pageDic[std::string(name)] = &page;
    pageIds_[&page] = object.id();
    ApplyFonts(object);
    page.Init();
}

BaseUIForm* UIManager::GetPageByName(std::string_view name) {
    // A name whose page has died falls through to creation, and AddPage then overwrites the dead
    // entry. The result is null only when creation fails.
    if (auto it = pageDic.find(name); it != pageDic.end() && Alive(it->second)) return it->second;
    return CreatPageByName(name, [](engine::GameObject& go) { return go.GetComponent<BaseUIForm>(); });
}

BaseUIForm* UIManager::ShowPageByName(std::string_view name) {
    BaseUIForm* page = GetPageByName(name);
    if (page) page->Show();
    return page;
}

bool UIManager::HasPageTemplate(std::string_view name) const {
    return world().resources().Exists(std::string(UIPageURL) + std::string(name));
}

bool UIManager::PageExistByName(std::string_view name) const {
    auto it = pageDic.find(name);
    return it != pageDic.end() && Alive(it->second);
}

void UIManager::SetCurrentPage(BaseUIForm* page) {
    currentPage = page;
    SetPageState(page, UIPageState::SHOW);
}

void UIManager::HidePage(BaseUIForm* page) {
    SetPageState(page, UIPageState::HIDE);
}

void UIManager::ClosePage(BaseUIForm* page) {
    SetPageState(page, UIPageState::CLOSE);
}

// Keeps each page in at most one list. Erasing first and appending after also moves a page that is
// set to its present state again to the end, so back() is the page that entered the state last.
void UIManager::SetPageState(BaseUIForm* page, UIPageState state) {
    if (page == nullptr) return;
    EnsureStateLists();
    for (auto& [s, list] : pageStateDic) std::erase(list, page);
    pageStateDic[state].push_back(page);
}

// Returns the live list, not a copy. Showing, hiding or closing a page while iterating over it can
// invalidate the iterators, so copy it first in such a loop.
const std::vector<BaseUIForm*>& UIManager::PagesIn(UIPageState state) {
    EnsureStateLists();
    return pageStateDic[state];
}

// A page still in SHOW takes precedence and is only refreshed; the most recently hidden page is
// shown only when none is. Pages in CLOSE are not considered, and with both lists empty nothing
// happens.
void UIManager::ShowPrevPage() {
    const auto& shown = PagesIn(UIPageState::SHOW);
    if (!shown.empty()) {
        BaseUIForm* page = shown.back();
        page->Refresh();
        // The battle runs again once the main page is in front.
        if (page->isMainPage) ui_hooks::ContinueGame(world());
        return;
    }
    const auto& hidden = PagesIn(UIPageState::HIDE);
    if (!hidden.empty()) hidden.back()->Show();
}

// Falls back from the layer's own root to the first root and then to the manager's object, so the
// result is never null. A negative type turns into a huge index and fails the bounds check.
engine::Transform* UIManager::LayerRoot(PageType type) const {
    const auto index = static_cast<std::size_t>(type);
    if (index < pagesRoot.size() && pagesRoot[index]) return &pagesRoot[index]->transform();
    if (!pagesRoot.empty() && pagesRoot[0]) return &pagesRoot[0]->transform();
    return &gameObject().transform();
}

void UIManager::SetPageInLayer(PageType type, BaseUIForm* page) {
    if (page == nullptr) return;
    engine::Transform& t = page->transform();
    t.SetParent(LayerRoot(type), false);
    t.SetLocalPosition(engine::Vec3::Zero());
}

void UIManager::ShowMessage(std::string_view key) {
    MessagePop* pop = GetPage<MessagePop>();
    if (pop == nullptr) return;
    pop->SetMessage(key);
    pop->Show();
}

void UIManager::DestoryTowerPop(std::function<void()> confirm, std::function<void()> cancel) {
    MessagePop* pop = GetPage<MessagePop>();
    if (pop == nullptr) return;
    pop->SetMessage("Destory_The_Tower", std::move(confirm), std::move(cancel));
    pop->Show();
}

UIManager::Events& UIManager::Signals(engine::World& world) {
    return world.Slot<Events>();
}

// Listeners of levelEnded run before the result is stored and before the pop-up delay starts. The
// revive count sent from here is 0.
void UIManager::SetGameOver(bool isSuccess) {
    Signals(world()).levelEnded.Emit(isSuccess, 0);
    if (CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world()))
        checkpoints->levelSuccess = isSuccess;
    StartRoutine(GameOverRoutine(isSuccess));
}

engine::Routine UIManager::GameOverRoutine(bool isSuccess) {
    co_await engine::Seconds(kResultDelay);
    CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world());
    // Written again after the wait, so this result holds even if levelSuccess was changed during
    // the 0.8 seconds.
    if (checkpoints) checkpoints->levelSuccess = isSuccess;
    if (isSuccess) {
        ShowPageByName("GameSuccessPop");
        Signals(world()).levelWonShown.Emit();
        co_return;
    }
    // With no checkpoint manager the level counts as Normal. The first failed Normal level shows
    // GameFailedPop and clears the flag; later failures, and failures in other level types, show
    // GameFailedTipPop. A failure in another type leaves the flag as it is.
    const bool normal = !checkpoints || checkpoints->nowLevelTpye == LEVEL_TYPE::Normal;
    if (normal && isFirstFailed) {
        isFirstFailed = false;
        ShowPageByName("GameFailedPop");
    } else {
        ShowPageByName("GameFailedTipPop");
    }
}

void UIManager::CheckBossChallengeBtn(bool canShow) {
    BaseUIForm* main = mainPage();
    if (main == nullptr) return;
    if (engine::Transform* btn = main->transform().Find("BossChallengeBtn"))
        btn->gameObject().SetActive(canShow);
}

void UIManager::SetEnemyHurt(engine::Vec3 position, std::string_view hurtString, TOWER_TYPE type,
                             bool isCrit) {
    if (uiPool == nullptr) return;
    if (HurtUIEffect* effect = uiPool->SetUIPool<HurtUIEffect>(EffectParent(), false, {}))
        effect->Init(position, std::string(hurtString), type, isCrit);
}

void UIManager::SetEnemyHurt(engine::Vec3 position, const HugeFloat& damage, TOWER_TYPE type, bool isCrit,
                             std::uint64_t source) {
    if (uiPool == nullptr) return;
    // An open number for the same source takes the hit before the pool is asked for a new one.
    // Only the damage and crit flag are passed on, so this hit's position and tower type are not
    // used.
    if (HurtUIEffect* open = HurtUIEffect::FindMergeable(world(), source)) {
        open->MergeHit(damage, isCrit);
        return;
    }
    if (HurtUIEffect* effect = uiPool->SetUIPool<HurtUIEffect>(EffectParent(), false, {}))
        effect->InitMerging(position, damage, type, isCrit, source);
}

void UIManager::SetEnemyDieMoney(engine::Vec3 position, int num, const engine::Transform* target) {
    if (uiPool == nullptr) return;
    const engine::Vec2 screen = engine::WorldToScreenPoint(world(), position, world().mainCamera());
    const engine::Vec3 from = engine::ScreenPointToUiWorld(screen);
    // With no target the coins start and end at the same point. A num of 0 or less spawns none.
    const engine::Vec3 to = target ? target->position() : from;
    for (int i = 0; i < num; ++i)
        if (EarnMoneyEffect* coin = uiPool->SetUIPool<EarnMoneyEffect>(EffectParent(), false, {}))
            coin->Init(from, to, false, {});
}

void UIManager::SetMoneyEffect(engine::Transform* parent, engine::Vec3 from, engine::Vec3 to,
                               std::string_view sprite, int num) {
    if (uiPool == nullptr) return;
    for (int i = 0; i < num; ++i)
        if (EarnMoneyEffect* coin =
                uiPool->SetUIPool<EarnMoneyEffect>(parent ? parent : EffectParent(), false, {}))
            coin->Init(from, to, false, std::string(sprite));
}

void UIManager::ShowBlackPanel(bool isFade, std::function<void()> callback, float time) {
    BlackPage* black = GetPage<BlackPage>();
    if (black == nullptr) {
        // Without a page the callback runs synchronously, before this method returns, so callers
        // must not rely on it being deferred.
        if (callback) callback();  // no overlay: the caller's sequence still goes on
        return;
    }
    if (isFade)
        black->FadeIn(std::move(callback), time);
    else
        black->FadeOut(std::move(callback), time);
}

void UIManager::ShowBlackPanelStay(std::string_view key, float stayTime) {
    if (BlackPage* black = GetPage<BlackPage>()) black->FadeStay(stayTime, std::string(key), {});
}

// Each call instantiates a new label outside uiPool. A template without the component is destroyed
// again and yields null, so callers must check the result.
TowerLevelTxt* UIManager::CreatTowerLvTxt() {
    const std::string path = std::string(UIPOOL_PATH) + "TowerLevelTxt";
    engine::GameObject* object = world().resources().Instantiate(path, EffectParent());
    if (object == nullptr) {
        platform::LogError("can not find " + path);
        return nullptr;
    }
    object->SetName("TowerLevelTxt");
    auto* label = object->GetComponent<TowerLevelTxt>();
    if (label == nullptr) {
        platform::LogError(path + ": the template has no TowerLevelTxt component");
        world().Destroy(*object);
    }
    return label;
}

void UIManager::InGameShow() {
    BaseUIForm* main = mainPage();
    if (main && !main->IsVisible()) main->Show();
}

// The level is chosen before the scene is cleared, and the loading page is shown last. The
// clearing step is skipped when no hook is set.
void UIManager::GoToLevel(LEVEL_TYPE level) {
    if (CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world()))
        checkpoints->GoToLevel(level);
    if (UiHooks& h = UiHooks::Of(world()); h.clearScene) h.clearScene();
    ShowPage<LoadingPageBattle>();
}

void UIManager::ShowRefresh() {
    if (refreshObj == nullptr) return;
    refreshObj->SetActive(true);
    refreshObj->transform().SetAsLastSibling();
}

void UIManager::HideRefresh() {
    if (refreshObj) refreshObj->SetActive(false);
}

void UIManager::ApplyFonts(engine::GameObject& root) const {
    for (UIText* label : root.GetComponentsInChildren<UIText>(true)) {
        // Labels on the default choice keep their own font settings, as do labels whose resolved
        // size is 0 or less.
        if (label->size == FontSize::Defalut) continue;
        auto* text = label->gameObject().GetComponent<engine::Text>();
        const UiFont font = GetFont(label->size);
        if (text == nullptr || font.size <= 0) continue;
        text->fontSize = font.size;
        text->fontStyle = font.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    }
}

// Missing and empty entries resolve to the first font: with three fonts, size 5 gives fonts[0],
// and so does size 1 if that entry's size is 0. With no fonts at all the result has size 0, which
// ApplyFonts takes as leaving the label alone.
UiFont UIManager::GetFont(int size) const {
    if (fonts.empty()) return {};
    if (size < 0 || size >= static_cast<int>(fonts.size()) || fonts[static_cast<std::size_t>(size)].size <= 0)
        return fonts.front();
    return fonts[static_cast<std::size_t>(size)];
}

void UIManager::SetIsOtherUI(bool on) {
    world().store().SetInt(kIsOtherUIKey, on ? 1 : 0);
    isOtherUI = on;
    ApplyOtherUI();
}

engine::Rect UIManager::cameraRect() const {
    // In strip mode top is 0.94, so the box is x 0.03, y 0, width 0.94, height 0.94: 3% free on
    // each side and 6% at the top. Otherwise it is the full 0, 0, 1, 1.
    const float top = isOtherUI ? kReservedStripTop : 1.0f;
    // The same box the pages shrink into: standing on the bottom edge, centred, same aspect.
    return {(1 - top) / 2, 0, top, top};
}

void UIManager::ApplyOtherUI() {
    const float top = isOtherUI ? kReservedStripTop : 1.0f;
    for (engine::GameObject* root : pagesRoot) {
        if (root == nullptr) continue;
        auto& rt = engine::EnsureRectTransform(*root);
        // The whole layout shrinks into the strip, standing on the bottom edge: the pages keep
        // their reference size, so a shorter root alone would cut off their top and bottom rows.
        rt.SetAnchors({0, 0}, {1, 1});
        // Scaling works around the pivot, so a bottom-centre pivot keeps the lower edge in place
        // and splits the side margins evenly, matching cameraRect.
        rt.SetPivot({0.5f, 0});
        rt.SetOffsetMin({0, 0});
        rt.SetOffsetMax({0, 0});
        root->transform().SetLocalScale({top, top, 1});
    }
    world().Slot<engine::CanvasViewport>().rect = cameraRect();
}

// Searches in name order and returns the first live page with the flag. It never creates one, so
// callers need a path for null.
BaseUIForm* UIManager::mainPage() const {
    for (const auto& [name, page] : pageDic)
        if (Alive(page) && page->isMainPage) return page;
    return nullptr;
}

engine::Transform* UIManager::EffectParent() const {
    if (BaseUIForm* main = mainPage()) return &main->transform();
    return LayerRoot(PageType::Main);
}

// A set hook replaces the default completely; MainPage is opened by name only without one.
void UIManager::ShowMainPage() {
    if (UiHooks& h = UiHooks::Of(world()); h.showMainPage) {
        h.showMainPage();
        return;
    }
    ShowPageByName("MainPage");
}

void UIManager::Update() {
    if (refreshObj == nullptr || !refreshObj->activeInHierarchy()) return;
    engine::Transform& t = refreshObj->transform();
    // The step is per frame, not per second: 360 / 7.2 makes one turn every 50 frames, so the
    // speed follows the frame rate.
    t.SetLocalEulerAngles(t.localEulerAngles() + engine::Vec3{0, 0, kSpinnerStepDegrees});
    // Repeated each frame so that a sibling added while the spinner is active does not stay above
    // it.
    t.SetAsLastSibling();
}

void UIManager::OnDestroy() {
    pageDic.clear();
    pageIds_.clear();
    pageStateDic.clear();
    currentPage = nullptr;
    Singleton<UIManager>::OnDestroy();
}

void UIManager::Load(engine::ComponentReader& reader) {
    reader.ObjectRefList("pagesRoot", pagesRoot);
    if (reader.Has("uiPool")) reader.ComponentRef<UIPool>("uiPool", uiPool);
    if (reader.Has("refreshObj")) reader.ObjectRef("refreshObj", refreshObj);
    const platform::Json& list = reader.Json("fonts");
    if (list.is_null()) return;
    if (!list.is_array()) {
        reader.Error("fonts", "expected a list of {\"size\", \"bold\"}");
        return;
    }
    // A bad entry still adds an empty font, because the position in the list is the FontSize
    // index. Skipping it would shift every later size by one.
    for (const auto& entry : list) {
        UiFont font;
        if (entry.is_object() && entry.contains("size") && entry["size"].is_number_integer()) {
            font.size = entry["size"].get<int>();
            font.bold = entry.contains("bold") && entry["bold"].is_boolean() && entry["bold"].get<bool>();
        } else if (!entry.is_null()) {
            reader.Error("fonts", "an entry is not {\"size\": int, \"bold\": bool}; it stays empty");
        }
        fonts.push_back(font);
    }
}

}  // namespace game
