#pragma once
// A fresh headless world on the engine fixtures, stepped at a fixed 1/60 s, and a component
// that writes its hooks into a shared log.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentReader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace core_test {

using test_support::kFrame;

using Log = std::vector<std::string>;

// Records its lifecycle as "<Hook>:<object name>".
class Recorder : public engine::Component {
  public:
    explicit Recorder(Log* log = nullptr) : log_(log) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  protected:
    void Note(const char* hook) {
        if (log_) log_->push_back(std::string(hook) + ":" + gameObject().name());
    }
    Log* log_;
};

// Loaded from files: typed fields and references, checked in Awake.
class Probe : public engine::Component {
  public:
    std::string label;
    float speed = 1;
    engine::GameObject* target = nullptr;
    engine::GameObject* root = nullptr;
    Probe* peer = nullptr;
    bool targetSetInAwake = false;
    int awakes = 0;

    void Load(engine::ComponentReader& r) override {
        label = r.String("label", "none");
        speed = r.Float("speed", 1);
        r.ObjectRef("target", target);
        r.ObjectRef("root", root);
        r.ComponentRef("peer", peer);
    }
    void Awake() override {
        ++awakes;
        targetSetInAwake = target != nullptr;
    }
    bool OnMessage(std::string_view name, std::string_view arg) override {
        if (name != "SetLabel") return false;
        label = std::string(arg);
        return true;
    }
};

struct CoreWorld : test_support::TestWorld {
    explicit CoreWorld(std::string dataDir = MD_FIXTURE_DIR "/engine")
        : TestWorld({.dataDir = std::move(dataDir)}) {
        world->registry().Register<Probe>("Probe");
    }
};

}  // namespace core_test
