/*
 * Counts down one spawn line: the chained setters supply the record and callbacks, then Step runs
 * once a frame until `num` reaches 0 and the end callback fires.
 */
#include "battle/waves/GeneratorTimeline.h"

#include <utility>

namespace game {

GeneratorTimeline::GeneratorTimeline(float delay, int num, float interval, int path, EnemyType eType)
    : delay(delay), num(num), interval(interval), path(path), eType(eType) {}

GeneratorTimeline& GeneratorTimeline::SetEnemyAttr(const EnemyData* record) {
    baseAttr = record;
    return *this;
}

GeneratorTimeline& GeneratorTimeline::OnCreateEnemy(std::function<void(const EnemyData&, int)> callback) {
    onCreateEnemy = std::move(callback);
    return *this;
}

GeneratorTimeline& GeneratorTimeline::OnGeneratorOver(std::function<void(GeneratorTimeline&)> callback) {
    onGeneratorOver = std::move(callback);
    return *this;
}

void GeneratorTimeline::Step(float dt) {
    if (num <= 0) return;
    float tested = 0;
    // A delay of 0.05 with dt 0.02 passes 0.03 and 0.01, spawns at -0.01 and, being negative,
    // hands over to `counter`.
    if (delay >= 0) {
        delay -= dt;
        tested = delay;
    } else {
        counter -= dt;
        tested = counter;
    }
    if (tested > 0) return;
    --num;
    // Set afresh, not added to, so overshoot is dropped and a long frame spawns at most one enemy.
    counter = interval;
    if (onCreateEnemy && baseAttr) onCreateEnemy(*baseAttr, path);
    // Copy: the callback removes the line, and with it this function object.
    if (num == 0)
        if (auto over = onGeneratorOver) over(*this);
}

}  // namespace game
