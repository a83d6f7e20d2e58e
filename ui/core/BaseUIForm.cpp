/*
 * Gives pages their shared life cycle: turning the page object on or off, reporting the change to
 * the world's UIManager, and keeping TimeRefresh in or out of the clock's list. Show ends with the
 * page in front and registered, while Hide and Close both undo the registration. Close goes
 * further than Hide, as it also asks the manager to bring back the previous page. Every use of the
 * manager is guarded, so a page can still be hidden or closed when there is none.
 */
#include "ui/core/BaseUIForm.h"

#include <string>

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "ui/core/UIManager.h"
#include "ui/core/UiHooks.h"

namespace game {

// The flag is set before DOInit, so a DOInit that leads back here does not run a second time.
void BaseUIForm::Init() {
    if (isInited) return;
    isInited = true;
    DOInit();
}

void BaseUIForm::Show() {
    gameObject().SetActive(true);
    UIManager* manager = Manager();
    if (manager) manager->SetCurrentPage(this);
    Refresh();
    RegisterTimeRefresh();
    // Pause comes first, so for the main page ContinueGame has the last word.
    ui_hooks::PauseGame(world());
    if (isMainPage) ui_hooks::ContinueGame(world());
    transform().SetAsLastSibling();
}

void BaseUIForm::Hide() {
    gameObject().SetActive(false);
    if (UIManager* manager = Manager()) manager->HidePage(this);
    RemoveTimeRefresh();
}

void BaseUIForm::Close() {
    if (closeSound) ui_hooks::PlayUiSound(world(), "Click_2");
    gameObject().SetActive(false);
    UIManager* manager = Manager();
    if (manager) manager->ClosePage(this);
    RemoveTimeRefresh();
    // Comes last, when this page is already inactive, reported as closed and off the clock's list.
    if (manager) manager->ShowPrevPage();
}

bool BaseUIForm::IsVisible() const {
    return gameObject().activeInHierarchy();
}

void BaseUIForm::Load(engine::ComponentReader& reader) {
    LoadBase(reader);
}

// pageType may be a name or a number from 0 to kPageLayerCount - 1. Null keeps the current value,
// and so does a bad one, which is also reported.
void BaseUIForm::LoadBase(engine::ComponentReader& reader) {
    const platform::Json& type = reader.Json("pageType");
    if (type.is_string()) {
        const std::string name = type.get<std::string>();
        if (name == "Main")
            pageType = PageType::Main;
        else if (name == "Popup")
            pageType = PageType::Popup;
        else if (name == "System")
            pageType = PageType::System;
        else
            reader.Error("pageType", "unknown value \"" + name + "\"");
    } else if (!type.is_null()) {
        const int v = reader.Int("pageType", 0);
        if (v >= 0 && v < kPageLayerCount)
            pageType = static_cast<PageType>(v);
        else
            reader.Error("pageType", "expected Main, Popup or System");
    }
    isCanClick = reader.Bool("isCanClick", isCanClick);
    isMainPage = reader.Bool("isMainPage", isMainPage);
    closeSound = reader.Bool("closeSound", closeSound);
}

void BaseUIForm::RegisterTimeRefresh() {
    const Callback refresh = Callback::Of(this, &BaseUIForm::TimeRefresh);
    // Shown again while already shown: still one entry in the clock's list.
    ui_hooks::RemoveTimeRefresh(world(), refresh);
    ui_hooks::RegisterTimeRefresh(world(), refresh);
}

void BaseUIForm::RemoveTimeRefresh() {
    // The callback is built afresh, so removal relies on callbacks of the same object and method
    // comparing equal.
    ui_hooks::RemoveTimeRefresh(world(), Callback::Of(this, &BaseUIForm::TimeRefresh));
}

UIManager* BaseUIForm::Manager() const {
    return UIManager::Instance(world());
}

}  // namespace game
