/*
 * Loads the Demo scene into a world with an in-memory store, a fixed clock and a null renderer,
 * steps it once and prints the rectangles of some named UI objects and draw commands; only the
 * loading is asserted, the numbers are meant to be read by eye.
 */
#include <gtest/gtest.h>
#include "engine/World.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "render/null/NullRenderer.h"
#include <cstdio>
TEST(Scratch, Handle) {
    auto store = platform::MakeMemoryStore();
    platform::FixedClock clock({2024, 5, 1, 12, 0, 0});
    render::NullRenderer r;
    // The world gets plain pointers to the store, clock and renderer, so they are declared before
    // it and outlive it.
    engine::WorldConfig cfg; cfg.store = store.get(); cfg.clock = &clock; cfg.renderer = &r; cfg.dataDir = MD_DATA_DIR;
    engine::World w(cfg);
    ASSERT_TRUE(w.scenes().LoadScene("Demo"));
    w.Step(1.0f/60);
    auto* h = w.FindByName("Handle");
    auto* rt = h->GetComponent<engine::RectTransform>();
    auto wr = rt->GetWorldRect();
    printf("anchors %f %f  rect %f %f %f %f\n", rt->anchorMin().x, rt->anchorMax().x, wr.x, wr.y, wr.w, wr.h);
    for (const char* n : {"Bottom","Speed","Fill","Turn","Speed Label"}) { auto* o = w.FindByName(n); auto* t = o->GetComponent<engine::RectTransform>(); auto q = t->GetWorldRect(); printf("%s %f %f %f %f pos %f %f\n", n, q.x,q.y,q.w,q.h, o->transform().position().x, o->transform().position().y);}
    // Commands without a texture are skipped before TexturePath is asked for a name.
    for (auto& c : w.lastDrawList().Commands()) if (c.texture >= 0 && c.group >= 100) printf("tex %d %s rect %f %f %f %f\n", c.texture, std::string(r.TexturePath(c.texture)).c_str(), c.rect.x, c.rect.y, c.rect.w, c.rect.h);
}
