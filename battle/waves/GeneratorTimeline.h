#pragma once
// One spawn line of a level: after its start delay it spawns `num` enemies of one type on
// one path, one every `interval` seconds.

#include <functional>

#include "foundation/config/Enums.h"

namespace game {

struct EnemyData;

class GeneratorTimeline {
  public:
    float delay = 0;
    int num = 0;
    float interval = 0;
    int path = 0;
    EnemyType eType = EnemyType::None;
    std::function<void(GeneratorTimeline&)> onGeneratorOver;
    std::function<void(const EnemyData&, int path)> onCreateEnemy;
    float counter = 0;
    const EnemyData* baseAttr = nullptr;

    GeneratorTimeline(float delay, int num, float interval, int path, EnemyType eType);

    GeneratorTimeline& SetEnemyAttr(const EnemyData* record);
    GeneratorTimeline& OnCreateEnemy(std::function<void(const EnemyData&, int path)> callback);
    GeneratorTimeline& OnGeneratorOver(std::function<void(GeneratorTimeline&)> callback);

    // One frame of the line. The first enemy comes once `delay` has run out, the others every
    // `interval`; a delay landing exactly on 0 spawns in that frame and again in the next.
    void Step(float dt);
};

}  // namespace game
