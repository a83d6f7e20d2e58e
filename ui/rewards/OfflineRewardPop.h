#pragma once
// The offline-gold pop-up: the gold the towers earned while the game was closed (already
// paid), and twice that again for a rewarded video.

#include <string_view>

#include "ui/core/BaseUIForm.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class OfflineRewardPop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "OfflineRewardPop";
    static constexpr int kPlacement = -7;

    int goldNum = 0;
    engine::Text* titleTxt = nullptr;
    engine::Text* tipTxt = nullptr;
    engine::Text* numTxt = nullptr;
    engine::Text* btnTxt = nullptr;
    engine::Text* closeTxt = nullptr;
    engine::Button* adsBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    bool isClick = false;

    void DOInit() override;
    void Show() override;
    void SetGoldNum(int num);
    void ADSClick();
    void Close() override;
    void Load(engine::ComponentReader& reader) override;
};

// The rating request: the rate button opens the game's store listing.
class ScorePop : public BaseUIForm {
  public:
    static constexpr std::string_view kTypeName = "ScorePop";
    static constexpr std::string_view kTeachScoreKey = "TEACH_SCORE";

    engine::Button* rateBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    void DOInit() override;
    void Close() override;
    void Load(engine::ComponentReader& reader) override;
};

}  // namespace game
