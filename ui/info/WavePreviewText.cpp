/*
 * Shows the preview of the current level's enemies in a text element. Update compares level type,
 * level and batch index with the last key each frame and calls Refresh only when one differs.
 */
#include "ui/info/WavePreviewText.h"

#include "engine/core/ComponentReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progression/levels/CheckPointDataManager.h"
#include "progression/levels/WavePreview.h"

namespace game {

void WavePreviewText::Load(engine::ComponentReader& reader) {
    reader.ComponentRef("text", text);
}

void WavePreviewText::Update() {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world());
    if (!checkpoints) return;
    // The first key holds -1 for level and batch, so the first real values count as a change.
    const std::tuple key{checkpoints->GetNowLevelTpye(), checkpoints->GetCurLevel(),
                         checkpoints->recordeBatchIndex()};
    if (key == key_) return;
    key_ = key;
    Refresh();
}

void WavePreviewText::Refresh() {
    const CheckPointDataManager* checkpoints = CheckPointDataManager::Instance(world());
    const std::optional<WavePreview> preview =
        checkpoints
            ? WavePreview::Of(*checkpoints, checkpoints->GetNowLevelTpye(), checkpoints->GetCurLevel())
            : std::nullopt;
    // Without a preview the line is emptied, so the previous level's enemies do not stay.
    shown_ = preview ? preview->Text(world()) : std::string();
    // Falls back to the text on this object when none was loaded.
    if (!text) text = gameObject().GetComponent<engine::Text>();
    if (text) text->SetText(shown_);
}

}  // namespace game
