// One battle frame: enemies walking the three paths of a chapter scene, 30 towers searching,
// turning and shooting every projectile kind with their status effects. Compared in the same
// run with half the enemies (growth should be linear) and with a bare loop of plain structs
// doing the same search, movement and hits (the engine's overhead).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "app/Wiring.h"
#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "battle/enemies/EnemyBase.h"
#include "battle/towers/ShootController.h"
#include "battle/towers/Tower.h"
#include "battle/towers/TowerFactory.h"
#include "battle/waves/EnemyGenerator.h"
#include "battle/waves/Path.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigMgr.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/LargePages.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "progression/items/DataManager.h"
#include "ui/core/UiPageComponents.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Counting allocations: the replacements pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace game;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTowers = 30;

const TOWER_TYPE kTowerTypes[] = {
    TOWER_TYPE::HuoQiangShou, TOWER_TYPE::SiLingFaShi, TOWER_TYPE::XiaoY,  TOWER_TYPE::XiaoPao,
    TOWER_TYPE::BingNv,       TOWER_TYPE::HuoNv,       TOWER_TYPE::ZhouSi, TOWER_TYPE::GuangFa,
    TOWER_TYPE::LianJinDaShi, TOWER_TYPE::MeiDuSha,    TOWER_TYPE::NiuTou, TOWER_TYPE::TongKuNvWang,
};
const EnemyType kGround[] = {EnemyType::Normal1, EnemyType::Normal2, EnemyType::Normal4, EnemyType::Normal6};

// Puts an enemy somewhere on a walked leg of its path.
void Scatter(EnemyBase& e, platform::Random& random) {
    const int legs = static_cast<int>(e.walk.path.size()) - 1;
    for (int tries = 0; tries < 8; ++tries) {
        const int k = random.RandomInt(0, legs);
        if (!e.walk.path[static_cast<size_t>(k)].linkToNext) continue;
        const engine::Vec3 a = e.walk.path[static_cast<size_t>(k)].position;
        const engine::Vec3 b = e.walk.path[static_cast<size_t>(k) + 1].position;
        e.walk.pathIndex = k;
        e.walk.mDirection = (b - a).Normalized();
        e.transform().SetPosition(engine::Lerp(a, b, random.RandomFloat(0.05f, 0.95f)));
        return;
    }
}

void Toughen(EnemyBase& e) {
    e.maxhp = HugeFloat(1, 30);
    e.hp = e.maxhp;
}

// Frame probes: the first component made runs its Update first and the last one made runs
// its LateUpdate last, so the span between them is the frame's game logic (spawning, walking,
// effects, search, attacks, projectiles, turning), without the draw list and removals.
struct ProbeClock {
    std::chrono::steady_clock::time_point start;
    double logicSeconds = 0;
};
class FrameStartProbe final : public engine::Component {
  public:
    ProbeClock* clock = nullptr;
    void Update() override { clock->start = std::chrono::steady_clock::now(); }
};
class FrameEndProbe final : public engine::Component {
  public:
    ProbeClock* clock = nullptr;
    void LateUpdate() override {
        clock->logicSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clock->start).count();
    }
};

struct Battle {
    explicit Battle(int enemies) : store(platform::MakeMemoryStore()), clock({2024, 5, 1, 12, 0, 0}) {
        engine::WorldConfig cfg;
        cfg.dataDir = MD_DATA_DIR;
        cfg.store = store.get();
        cfg.clock = &clock;
        world = std::make_unique<engine::World>(cfg);
        scope = std::make_unique<WorldScope>(*world);
        RegisterFoundationComponents(world->registry());
        RegisterDataManagerComponents(world->registry());
        RegisterUiPageComponents(world->registry());
        RegisterBattleComponents(world->registry());
        RegisterCombatComponents(world->registry());
        app::WireCombat(*world);
        world->scenes().LoadScene("YongChi_1");
        world->Step(kFrame);
        world->CreateObject("FrameStart").AddComponent<FrameStartProbe>().clock = &probe;
        PlatformMgr& board = *PlatformMgr::Instance();
        board.InitPlatformMgr();
        // No level result is ever taken: enemies that get through just leave.
        DataManager::Instance()->canJump = false;

        // Towers along both sides of the paths, every projectile kind among them.
        const std::vector<Platform*>& row = board.platformsBattle;
        platform::Random& random = world->random();
        for (int i = 0; i < kTowers; ++i) {
            Tower* t = TowerFactory::GenerateTower(kTowerTypes[i % std::size(kTowerTypes)], 3, 1);
            Platform* p = row[static_cast<size_t>(i) % row.size()];
            t->ChangePlatform(p);
            t->GotoPlatform();
            const engine::Vec3 base = p->transform().position();
            t->transform().SetPosition(
                base + engine::Vec3{random.RandomFloat(-1.5f, 1.5f), 0, random.RandomFloat(-1.5f, 1.5f)});
        }
        EnemyGenerator& generator = *EnemyGenerator::Instance();
        const ConfigMgr& config = *ConfigMgr::Instance();
        for (int i = 0; i < enemies; ++i) {
            const bool air = i % 3 == 2;
            const EnemyType type = air ? EnemyType::Normal3 : kGround[i % std::size(kGround)];
            EnemyBase* e = generator.CreateEnemy(*config.FindEnemy(type), air ? 2 : i % 2);
            Toughen(*e);
            Scatter(*e, random);
        }
        world->CreateObject("FrameEnd").AddComponent<FrameEndProbe>().clock = &probe;
        // Ten seconds of battle: shots in flight, and the effect pools grown to what the crowd
        // keeps busy, so the timed frames do not build effect objects.
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~Battle() {
        world.reset();
        scope.reset();
    }

    void Frame() {
        world->Step(kFrame);
        platform::FollowHeapWithLargePages();
        // Keep the field full: whoever walked off the end starts again.
        for (EnemyBase* e : EnemyGenerator::Existing()->Enemies()) {
            if (e->State() != EnemyState::Dead) continue;
            e->walk.state = EnemyState::Move;
            e->walk.speed = e->normalSpeed;
            Toughen(*e);
            Scatter(*e, world->random());
        }
    }

    std::unique_ptr<platform::KeyValueStore> store;
    platform::FixedClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<WorldScope> scope;
    ProbeClock probe;
};

// The same work on plain structs: walk the legs, search by the same rule, hit on a timer.
struct BareEnemy {
    float x, z, dx, dz, speed;
    int path, index;
    float toNext;
    bool air;
    double hp;
};
struct BareTower {
    float x, z, range, counter, interval;
    double damage;
};
struct BarePath {
    std::vector<float> x, z;
};

struct BareBattle {
    explicit BareBattle(int n) {
        platform::Random random(7);
        paths.resize(3);
        for (BarePath& p : paths)
            for (int i = 0; i < 8; ++i) {
                p.x.push_back(random.RandomFloat(-5, 5));
                p.z.push_back(13.0f - 2.0f * static_cast<float>(i));
            }
        for (int i = 0; i < n; ++i) {
            const int path = i % 3;
            const int k = random.RandomInt(0, 7);
            const BarePath& p = paths[static_cast<size_t>(path)];
            const float dx = p.x[static_cast<size_t>(k) + 1] - p.x[static_cast<size_t>(k)];
            const float dz = p.z[static_cast<size_t>(k) + 1] - p.z[static_cast<size_t>(k)];
            const float l = std::sqrt(dx * dx + dz * dz);
            enemies.push_back({p.x[static_cast<size_t>(k)], p.z[static_cast<size_t>(k)], dx / l, dz / l, 1.5f,
                               path, k, 0, path == 2, 1e30});
        }
        for (int i = 0; i < kTowers; ++i)
            towers.push_back({random.RandomFloat(-5, 5), random.RandomFloat(-3, 11), 3.6f, 0, 1.0f, 10});
    }

    void Frame() {
        for (BareEnemy& e : enemies) {
            e.x += e.dx * e.speed * kFrame;
            e.z += e.dz * e.speed * kFrame;
            const BarePath& p = paths[static_cast<size_t>(e.path)];
            const auto next = static_cast<size_t>(e.index + 1);
            const float nx = p.x[next] - e.x, nz = p.z[next] - e.z;
            if (nx * e.dx + nz * e.dz <= 0) {
                e.index = next + 1 < p.x.size() ? e.index + 1 : 0;
                e.x = p.x[static_cast<size_t>(e.index)];
                e.z = p.z[static_cast<size_t>(e.index)];
                const float dx = p.x[static_cast<size_t>(e.index) + 1] - e.x,
                            dz = p.z[static_cast<size_t>(e.index) + 1] - e.z;
                const float l = std::sqrt(dx * dx + dz * dz);
                e.dx = dx / l;
                e.dz = dz / l;
            }
            e.toNext = nx * nx + nz * nz;
        }
        for (BareTower& t : towers) {
            t.counter -= kFrame;
            BareEnemy* best = nullptr;
            int b = -1;
            float a = 1e30f;
            for (BareEnemy& e : enemies) {
                if (best && best->air && !e.air) continue;
                const float dx = e.x - t.x, dz = e.z - t.z;
                if (dx * dx + dz * dz > t.range * t.range) continue;
                if ((best && !best->air && e.air) || b < e.index || (b == e.index && e.toNext < a)) {
                    best = &e;
                    b = e.index;
                    a = e.toNext;
                }
            }
            if (best && t.counter <= 0) {
                t.counter = t.interval;
                best->hp -= t.damage;
            }
        }
        benchmark::DoNotOptimize(enemies.data());
    }

    std::vector<BarePath> paths;
    std::vector<BareEnemy> enemies;
    std::vector<BareTower> towers;
};

// Timed: the game logic of one frame. The whole step (with the draw list of every sprite of
// the scene) is reported beside it as step_us. A frame of the bare loop with as many enemies
// runs after every battle frame, so x_bare compares the two under the same machine load.
void BM_BattleFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Battle battle(enemies);
    BareBattle bare(std::max(enemies, 1));
    double stepSeconds = 0;
    double logicSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        battle.Frame();
        const auto stepped = std::chrono::steady_clock::now();
        bare.Frame();
        stepSeconds += std::chrono::duration<double>(stepped - start).count();
        bareSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - stepped).count();
        logicSeconds += battle.probe.logicSeconds;
        state.SetIterationTime(battle.probe.logicSeconds);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["step_us"] = 1e6 * stepSeconds / frames;
    state.counters["bare_us"] = 1e6 * bareSeconds / frames;
    state.counters["x_bare"] = bareSeconds > 0 ? logicSeconds / bareSeconds : 0;
    // The per-frame search of every tower must not allocate.
    std::vector<ShootController*> shooters = battle.world->FindObjectsOfType<ShootController>();
    const long before = gAllocations.load();
    EnemyBase* sink = nullptr;
    for (ShootController* s : shooters) sink = s->SeekTargetEnemy();
    benchmark::DoNotOptimize(sink);
    state.counters["search_allocations"] = static_cast<double>(gAllocations.load() - before);
    state.counters["enemies"] = static_cast<double>(EnemyGenerator::Existing()->Enemies().size());
    state.counters["towers"] = static_cast<double>(shooters.size());
    state.counters["objects"] = static_cast<double>(battle.world->objectCount());
    int systems = 0, particles = 0;
    for (engine::ParticleSystem* ps : battle.world->FindObjectsOfType<engine::ParticleSystem>()) {
        if (!ps->IsAlive()) continue;
        ++systems;
        particles += ps->particleCount();
    }
    state.counters["particle_systems"] = systems;
    state.counters["particles"] = particles;
    state.counters["draw_commands"] = static_cast<double>(battle.world->lastDrawList().Commands().size());
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(150)->Arg(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BareLoop(benchmark::State& state) {
    BareBattle bare(static_cast<int>(state.range(0)));
    for (auto _ : state) bare.Frame();
}
BENCHMARK(BM_BareLoop)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

// MD_BATTLE_FRAMES=N steps N frames of the 300-enemy battle and exits: a fixed amount of work
// for profilers and cache simulators, which cannot use the timed loop.
int main(int argc, char** argv) {
    if (const char* frames = std::getenv("MD_BATTLE_FRAMES")) {
        Battle battle(300);
        for (int i = std::max(1, std::atoi(frames)); i > 0; --i) battle.Frame();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
