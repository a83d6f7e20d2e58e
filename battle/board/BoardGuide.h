#pragma once
// The tutorial's side of the board, answered by the guide above: while a merge or placement
// lesson is open, a drop the lesson does not ask for goes back and the finger shows again.

#include "foundation/WorldInterface.h"

namespace game {

class IBoardGuide : public WorldInterface<IBoardGuide> {
  public:
    virtual ~IBoardGuide() = default;
    // Whether the merge lesson (the placement lesson) is open.
    [[nodiscard]] virtual bool InMergeGuide() const = 0;
    [[nodiscard]] virtual bool InBattleGuide() const = 0;
    // A tower was picked up: the finger and hints step aside.
    virtual void HideHints() = 0;
    // A drop the lesson did not ask for: the finger shows the move again.
    virtual void ShowMergeGuide() = 0;
    virtual void ShowBattleGuide() = 0;
    // The lesson's own move was made.
    virtual void EndMergeGuide() = 0;
    virtual void EndBattleGuide() = 0;
};

}  // namespace game
