#!/bin/sh
# Renders battle scenes in the window (under xvfb-run when there is no display) and writes one
# PNG per scene, to look at the art and layout without playing to each chapter.
#   tools/shoot_scenes.sh [BUILD_DIR] [OUT_DIR] [SCENE...]
# BUILD_DIR must hold the built libraries (ninja md_render_sdl md_foundation md_battle
# md_progression md_ui md_services md_sdk). With SHOOT_TOWERS=1 a few towers stand on the board.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/dev}
out=${2:-/tmp/md_scene_shots}
[ $# -ge 2 ] && shift 2 || shift $#
# Without names: every battle scene (each scene file with enemy paths).
scenes=${*:-$(grep -l '"ScenePaths"' "$root"/data/Scenes/*.json | xargs -n1 basename | sed 's/\.json$//' | sort)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

cat > "$work/shoot.cpp" <<'CPP'
#include <cstdio>
#include <string>

#include "battle/BattleComponents.h"
#include "battle/CombatComponents.h"
#include "battle/board/Platform.h"
#include "battle/board/PlatformMgr.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/World.h"
#include "foundation/FoundationComponents.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "progression/items/DataManager.h"
#include "render/sdl/SdlBackend.h"
#include "services/SDKManager.h"
#include "ui/core/UiPageComponents.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string dataDir = argv[1], scene = argv[2], out = argv[3];
    const bool towers = argc > 4;
    render::SdlOptions o;
    o.dataDir = dataDir;
    o.software = true;
    o.audio = false;
    o.windowWidth = 720;
    o.windowHeight = 1280;
    std::string err;
    auto sdl = render::SdlBackend::Create(o, &err);
    if (!sdl) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    auto store = platform::MakeMemoryStore();
    platform::FixedClock clock({2024, 5, 1, 12, 0, 0});
    engine::WorldConfig cfg;
    cfg.dataDir = dataDir;
    cfg.store = store.get();
    cfg.clock = &clock;
    cfg.renderer = sdl.get();
    int rc = 0;
    {
        engine::World world(cfg);
        game::WorldScope scope(world);
        game::RegisterFoundationComponents(world.registry());
        game::RegisterDataManagerComponents(world.registry());
        game::RegisterUiPageComponents(world.registry());
        game::RegisterBattleComponents(world.registry());
        game::RegisterCombatComponents(world.registry());
        game::RegisterServicesComponents(world.registry());
        if (towers) {
            using game::TOWER_TYPE;
            const auto put = [&](int i, TOWER_TYPE t, int l) {
                store->SetInt("Platform" + std::to_string(i), game::Platform::Pack(t, l));
            };
            put(0, TOWER_TYPE::GuangFa, 3);
            put(1, TOWER_TYPE::BingNv, 1);
            put(9, TOWER_TYPE::HuoQiangShou, 5);
            put(12, TOWER_TYPE::ZhouSi, 4);
            put(15, TOWER_TYPE::NiuTou, 7);
        }
        if (!world.scenes().LoadScene(scene)) {
            std::fprintf(stderr, "cannot load scene %s\n", scene.c_str());
            return 1;
        }
        world.Step(1.0f / 60);
        if (towers) game::PlatformMgr::Instance()->InitPlatformMgr();
        for (int i = 0; i < 90; ++i) world.Step(1.0f / 60);
        if (!sdl->SaveScreenshot(out)) rc = 1;
    }
    return rc;
}
CPP

b=$build
for lib in render_sdl foundation battle progression ui services sdk engine platform; do
    if [ ! -f "$b/libmd_$lib.a" ]; then
        echo "shoot_scenes: $b/libmd_$lib.a is missing; build the libraries first" >&2
        exit 1
    fi
done
# One group: the game layers call each other through the interfaces app/ wires.
libs="-Wl,--start-group $b/libmd_render_sdl.a $b/libmd_foundation.a $b/libmd_battle.a $b/libmd_progression.a \
$b/libmd_ui.a $b/libmd_services.a $b/libmd_sdk.a $b/libmd_ads.a $b/libmd_engine.a $b/libmd_platform.a -Wl,--end-group"
sdl="sdl2 SDL2_image SDL2_ttf SDL2_mixer fontconfig"
# shellcheck disable=SC2086
g++ -std=c++20 -O1 -I"$root" $(pkg-config --cflags $sdl) "$work/shoot.cpp" -o "$work/shoot" $libs \
    $(pkg-config --libs $sdl) -lsqlite3 -lcrypto -lpthread

run() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 800x1400x24" "$@"; fi
}
for s in $scenes; do
    # shellcheck disable=SC2086
    run "$work/shoot" "$root/data" "$s" "$out/$s.png" ${SHOOT_TOWERS:+towers} >/dev/null
    echo "$out/$s.png"
done
