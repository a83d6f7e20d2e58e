// The player is told, in the game, what became of the save, once per change.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "tests/ui/mainpage_fixture.h"
#include "ui/core/MessagePop.h"
#include "ui/core/StoreNotice.h"

namespace {

// The game's store with a status the test sets.
class StatusStore final : public platform::KeyValueStore {
  public:
    // Lookups and writes go to the inner store, so the world reads real level-11 data, while the
    // status comes only from the field the test sets.
    bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
    int GetInt(std::string_view key, int d) const override { return inner_->GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return inner_->GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return inner_->GetString(key, d);
    }
    void SetInt(std::string_view key, int v) override { inner_->SetInt(key, v); }
    void SetFloat(std::string_view key, float v) override { inner_->SetFloat(key, v); }
    void SetString(std::string_view key, std::string_view v) override { inner_->SetString(key, v); }
    void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
    // These three do nothing, so no save made by the game can alter the status; it changes only
    // when the test assigns it.
    void Save() override {}
    void CommitFrame() override {}
    void Flush() override {}
    platform::StoreStatus Status() const override { return status; }

    platform::StoreStatus status;

  private:
    std::unique_ptr<platform::KeyValueStore> inner_ = mainpage_test::StoreAtLevel(11, 11);
};

TEST(StoreNotice, EachNewStateOfTheSaveIsShownOnceOverTheMainPage) {
    // Declared before the world because the world's `storage` keeps a plain pointer to it; locals
    // are destroyed in reverse order, so the store outlives its user.
    StatusStore store;
    store.status.damaged = true;
    store.status.restoredBackup = "save.db.backup-1";
    store.status.revision = 1;
    // The fixture's world is opened again over a store that reports a restored save.
    mainpage_test::GameWorld w;
    // The world has to be closed before the store is swapped. Opening makes a new one, which is
    // why registration, economy wiring and scene loading follow again.
    w.Close();
    w.storage = &store;
    w.Open();
    app::RegisterGameComponents(w.world->registry());
    app::WireEconomy(*w.world);
    w.world->scenes().LoadScene("YongChi_1");
    game::PlatformMgr::Instance()->InitPlatformMgr();
    game::UIManager& ui = w.ui();
    game::StoreNotice::Attach(*w.world);
    w.Step(game::StoreNotice::kCheckEvery * 2);
    EXPECT_FALSE(ui.PageExist<game::MessagePop>()) << "not before the main page is up";

    ui.ShowPage<game::MainPage>();
    // With the time scale at 0, the notice still has to come up, so it may not depend on scaled
    // game time.
    w.world->SetTimeScale(0);
    // One whole check interval plus 30 steps, so at least one check falls inside the wait.
    w.Step(game::StoreNotice::kCheckEvery + 30);
    game::MessagePop* pop = ui.GetPage<game::MessagePop>();
    ASSERT_TRUE(pop->IsVisible());
    EXPECT_EQ(
        pop->messageTxt->text(),
        "Your save was damaged. Your progress was restored from the backup made at the end of your last "
        "level.");
    w.Tap(*pop->confirmBtn);
    // The status still says damaged with revision 1, and three more intervals must not bring the
    // same notice back.
    w.Step(game::StoreNotice::kCheckEvery * 3);
    EXPECT_FALSE(pop->IsVisible()) << "shown once";

    store.status.writeFailing = true;
    // The new revision goes with the new state. The damage fields stay set, yet the text expected
    // below is the one for failing writes.
    store.status.revision = 2;
    w.Step(game::StoreNotice::kCheckEvery + 30);
    EXPECT_TRUE(pop->IsVisible());
    EXPECT_EQ(pop->messageTxt->text(),
              "The device is out of space: progress cannot be saved for now. The game keeps trying.");
}

}  // namespace
