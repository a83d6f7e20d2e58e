#pragma once
// Opens one page by name over the main page once start-up has shown it, so any page can be
// looked at (and screenshotted) without playing to it.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class World;
}

namespace app {

class PageViewer : public engine::Component {
  public:
    std::string pageName;

    // The page names that have a template under `dataDir`, sorted.
    [[nodiscard]] static std::vector<std::string> AvailablePages(const std::string& dataDir);
    static PageViewer& Attach(engine::World& world, const std::string& pageName);

    void Update() override;

  private:
    bool done_ = false;
};

}  // namespace app
