#pragma once
// The seven-step sign-in: each new day opens the next step, and a step not collected stays
// the one to collect until it is taken.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/config/Enums.h"
#include "foundation/save/SaveRecords.h"

namespace engine {
class World;
}

namespace game {

struct DailyAwardAttr {
    int id = 0;
    const DailyAwardData* cfg = nullptr;
    DailyAwardSaveData saveData;
    void Save() const;
};

// What a sign-in claim did: the step taken and, for the box steps, the box to open.
struct DailyAwardClaim {
    const DailyAwardAttr* award = nullptr;
    std::optional<BoxType> box;
};

class DailyAwardSystem : public DataManagerBase<DailyAwardSystem> {
  public:
    static constexpr std::string_view kTypeName = "DailyAwardSystem";

    DailyAwardSystem();

    static void Wire(engine::World& world);

    std::vector<std::unique_ptr<DailyAwardAttr>> dailyAwardAttrs;  // table order

    void DayRefresh();
    [[nodiscard]] bool CheckCanGet() const;
    void GetAward(DailyAwardAttr& attr);
    // The sign-in pop-up's button: the first collectable step becomes Got. Box steps (8198
    // advertisement box, 8197 classic box) name the box to open; others are paid here.
    // Nothing happens (award null) when no step is collectable.
    DailyAwardClaim Claim();
};

}  // namespace game
