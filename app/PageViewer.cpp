/*
 * Lists the page templates on disk and opens one chosen page through the UI manager. Attach
 * creates a persistent object carrying the page name, and Update then polls until the main page is
 * visible and makes a single attempt.
 */
#include "app/PageViewer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Log.h"
#include "ui/core/UIManager.h"

namespace app {

std::vector<std::string> PageViewer::AvailablePages(const std::string& dataDir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "/UI/UIPage", ec)) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

PageViewer& PageViewer::Attach(engine::World& world, const std::string& pageName) {
    engine::GameObject& object = world.CreateObject("PageViewer");
    world.DontDestroyOnLoad(object);
    PageViewer& viewer = object.AddComponent<PageViewer>();
    viewer.pageName = pageName;
    return viewer;
}

void PageViewer::Update() {
    if (done_) return;
    game::UIManager* manager = game::UIManager::Instance(world());
    if (manager == nullptr) return;
    const game::BaseUIForm* main = manager->mainPage();
    // Wait for the start-up to hand over to the main page, then open the page over it.
    if (main == nullptr || !main->IsVisible()) return;
    // Set before the attempt, so a page name that fails is logged once and not again on each
    // frame.
    done_ = true;
    if (manager->ShowPageByName(pageName) == nullptr) platform::LogError("cannot show the page " + pageName);
}

}  // namespace app
