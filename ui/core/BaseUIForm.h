#pragma once
// Base of every page and pop-up. A page is created once by the UIManager from its template and
// then moves between the manager's state lists as it is shown, hidden and closed. Showing any
// page pauses the battle; a page flagged as the main page resumes it instead, when shown and
// when refreshed by the manager.

#include "engine/core/Component.h"
#include "ui/core/UIDefine.h"

namespace game {

class UIManager;

class BaseUIForm : public engine::Component {
  public:
    PageType pageType = PageType::Main;
    bool isInited = false;
    bool isCanClick = true;
    // The page the battle runs behind (the main page).
    bool isMainPage = false;
    // Close plays the click sound; overlays and loading pages turn it off in their template.
    bool closeSound = true;

    // Runs DOInit once.
    void Init();

    virtual void DOInit() {}
    virtual void Show();
    virtual void TimeRefresh() {}
    virtual void ShowAnim() {}
    virtual void OnBack() { Close(); }
    virtual void Refresh() {}
    virtual void Hide();
    virtual void Close();

    [[nodiscard]] bool IsVisible() const;
    void Load(engine::ComponentReader& reader) override;

  protected:
    // Reads the base fields; derived pages call it from their Load.
    void LoadBase(engine::ComponentReader& reader);
    void RegisterTimeRefresh();
    void RemoveTimeRefresh();
    // The manager of this page's world; nullptr while the application shuts down.
    [[nodiscard]] UIManager* Manager() const;
};

}  // namespace game
