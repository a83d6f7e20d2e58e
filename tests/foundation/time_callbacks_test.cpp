/*
 * Tests the two parts of the callback system: Callback, a callable that can be compared, and
 * CallbackList, which runs callbacks in order and may change while it runs. Equality rests on the
 * owner's address plus a method or a name, never on the function body, so a caller can remove an
 * entry by building an equal callback again instead of keeping the first one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Callback.h"

namespace {

using namespace game;

struct Page {
    virtual ~Page() = default;
    std::vector<std::string>* log = nullptr;
    std::string name;
    virtual void Refresh() { log->push_back(name + ".Refresh"); }
    void Hide() { log->push_back(name + ".Hide"); }
    void Peek() const { log->push_back(name + ".Peek"); }
};
struct ShopPage : Page {
    void Refresh() override { log->push_back(name + ".ShopRefresh"); }
};

TEST(Callback, EqualWhenSameObjectAndMethod) {
    std::vector<std::string> log;
    ShopPage a;
    a.log = &log;
    a.name = "a";
    ShopPage b;
    b.log = &log;
    b.name = "b";

    EXPECT_EQ(Callback::Of(&a, &Page::Refresh), Callback::Of(&a, &Page::Refresh));
    // The same object seen through its base pointer must still match, or a page could not remove
    // what a derived class registered.
    EXPECT_EQ(Callback::Of(static_cast<Page*>(&a), &Page::Refresh), Callback::Of(&a, &Page::Refresh));
    EXPECT_FALSE(Callback::Of(&a, &Page::Refresh) == Callback::Of(&b, &Page::Refresh));
    EXPECT_FALSE(Callback::Of(&a, &Page::Refresh) == Callback::Of(&a, &Page::Hide));
    // The two lambdas have different types, so only the owner and the name can make these equal.
    EXPECT_EQ(Callback::Bind(&a, "tick", [] {}), Callback::Bind(&a, "tick", [] {}));
    EXPECT_FALSE(Callback::Bind(&a, "tick", [] {}) == Callback::Bind(&a, "tock", [] {}));

    Callback::Of(&a, &Page::Refresh)();  // virtual: the override runs
    Callback::Of(static_cast<const Page*>(&b), &Page::Peek)();
    EXPECT_EQ(log, (std::vector<std::string>{"a.ShopRefresh", "b.Peek"}));

    EXPECT_FALSE(Callback{});
    EXPECT_FALSE(Callback::Bind(&a, "none", nullptr));
    EXPECT_FALSE(Callback::Of(static_cast<Page*>(nullptr), &Page::Refresh));
}

TEST(CallbackList, RunsInOrderWhileEntriesAddAndRemoveThemselves) {
    std::vector<std::string> log;
    CallbackList list;
    int self = 0;
    int late = 0;
    const Callback quitter = Callback::Bind(&self, "quit", [&] {
        log.push_back("quitter");
        // A null function is enough for removal, since the body takes no part in the comparison.
        list.Remove(Callback::Bind(&self, "quit", nullptr));
    });
    list.Add(quitter);
    list.Add(Callback::Bind(&self, "behind", [&] { log.push_back("behind"); }));
    list.Add(Callback{});  // empty entries are skipped
    list.Add(Callback::Bind(&self, "adder", [&] {
        log.push_back("adder");
        // The counter lets the entry be added on the first run only; otherwise the list would grow
        // with each Invoke. Its address also serves as the new entry's owner.
        if (late++ == 0) list.Add(Callback::Bind(&late, "late", [&] { log.push_back("late"); }));
    }));

    list.Invoke();
    // The quitter's removal shifted "behind" into the slot just walked; an entry added during
    // the walk runs in the same walk.
    EXPECT_EQ(log, (std::vector<std::string>{"quitter", "adder", "late"}));
    log.clear();
    // The list is now behind, the empty entry, adder, late, so "behind" gets its turn.
    list.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"behind", "adder", "late"}));
}

TEST(CallbackList, DuplicatesAndUniqueAdds) {
    int owner = 0;
    int calls = 0;
    CallbackList list;
    auto tick = [&] { return Callback::Bind(&owner, "tick", [&] { ++calls; }); };
    list.Add(tick());
    list.Add(tick());
    EXPECT_FALSE(list.AddUnique(tick()));
    list.Invoke();
    EXPECT_EQ(calls, 2);
    // Removes one of the two equal entries, so the next Invoke adds one call: 2 becomes 3.
    EXPECT_TRUE(list.Remove(tick()));
    list.Invoke();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(list.Remove(tick()));
    EXPECT_FALSE(list.Remove(tick()));
    EXPECT_TRUE(list.AddUnique(tick()));
}

}  // namespace
