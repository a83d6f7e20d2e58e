/*
 * Lights the first stars of a row and hides those past the drawn number.
 */
#include "ui/cards/StarRow.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

void StarRow::SetStars(int count, int shown) {
    lit_ = count;
    const int drawn = shown < 0 ? count : shown;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i];
        if (star == nullptr) continue;
        const int n = static_cast<int>(i);
        // With five images, SetStars(2, 3) lights two, draws the third unlit and hides the last
        // two; SetStars(2) hides the third as well.
        star->gameObject().SetActive(n < drawn);
        star->sprite = n < count ? onSprite : offSprite;
    }
}

void StarRow::Load(engine::ComponentReader& reader) {
    reader.ComponentRefList<engine::Image>("stars", stars);
    onSprite = reader.String("onSprite", onSprite);
    offSprite = reader.String("offSprite", offSprite);
}

}  // namespace game
