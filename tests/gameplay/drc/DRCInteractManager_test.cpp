#include "gameplay/DRCInteractManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
// Stand-in actors: the registry only keeps and compares their addresses.
Actor* actorAt(int index)
{
    static char slots[8];
    return reinterpret_cast<Actor*>(&slots[index]);
}

struct Entry
{
    int actor;
    u32 priority;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries(const DRCInteractManager& manager)
{
    std::vector<Entry> out;
    for (u32 i = 0; i < manager.getActors().size(); ++i)
    {
        const DRCInteractManager::InteractActor& e = manager.getActors()[i];
        out.push_back(
            {static_cast<int>(reinterpret_cast<char*>(e.actor) - reinterpret_cast<char*>(actorAt(0))), e.priority});
    }
    return out;
}
} // namespace

TEST(DRCInteractManagerTest, KeepsActorsByPriorityThenRegistrationOrder)
{
    DRCInteractManager manager;
    // 0xFFFFFFFF compares as the largest priority (unsigned).
    const Entry registered[] = {{1, 10}, {2, 0}, {3, 10}, {4, 5}, {5, 0xFFFFFFFFu}, {6, 0}};
    for (const Entry& e : registered)
        manager.registerActor(actorAt(e.actor), e.priority);
    EXPECT_EQ(entries(manager), (std::vector<Entry>{{2, 0}, {6, 0}, {4, 5}, {1, 10}, {3, 10}, {5, 0xFFFFFFFFu}}));
}

TEST(DRCInteractManagerTest, UnregisterRemovesOnlyTheFirstEntryOfTheActor)
{
    DRCInteractManager manager;
    manager.registerActor(actorAt(1), 10);
    manager.registerActor(actorAt(2), 0);
    manager.registerActor(actorAt(1), 10);
    manager.registerActor(actorAt(3), 20);
    manager.registerActor(actorAt(1), 0);

    manager.unregisterActor(actorAt(7)); // not registered: unchanged
    manager.unregisterActor(nullptr);
    EXPECT_EQ(entries(manager), (std::vector<Entry>{{2, 0}, {1, 0}, {1, 10}, {1, 10}, {3, 20}}));
    manager.unregisterActor(actorAt(1));
    EXPECT_EQ(entries(manager), (std::vector<Entry>{{2, 0}, {1, 10}, {1, 10}, {3, 20}}));
    manager.unregisterActor(actorAt(1));
    manager.unregisterActor(actorAt(2));
    EXPECT_EQ(entries(manager), (std::vector<Entry>{{1, 10}, {3, 20}}));
}
