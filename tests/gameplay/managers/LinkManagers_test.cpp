// The link manager's two-way links and the virtual links' channels.
#include "gameplay/Managers/LinkManager.h"
#include "gameplay/Managers/VirtualLinksManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
std::vector<u32> ids(const LinkManager::ObjectRefList* list)
{
    std::vector<u32> out;
    if (list != nullptr)
    {
        for (u32 i = 0; i < list->size(); ++i)
            out.push_back((*list)[i].getValue());
    }
    return out;
}

TEST(LinkManager, LinksAreKeptBothWaysAndGoWithTheirParent)
{
    LinkManager links;
    const ObjectRef p1(1), p2(2), c1(11), c2(12);
    EXPECT_EQ(links.getParents(c1), nullptr);
    links.addLink(p1, c1);
    links.addLink(p1, c1); // declared twice: stored twice
    links.addLink(p1, c2);
    links.addLink(p2, c1);
    EXPECT_EQ(ids(links.getParents(c1)), (std::vector<u32>{1, 1, 2}));
    EXPECT_EQ(ids(links.getChildren(p1)), (std::vector<u32>{11, 11, 12}));

    // Both back links of the doubled child go; the last value takes the
    // first removed place.
    links.removeChildLinks(p1);
    EXPECT_EQ(ids(links.getParents(c1)), (std::vector<u32>{2}));
    EXPECT_EQ(links.getParents(c2), nullptr) << "its only parent left: no list, not an empty one";
    EXPECT_EQ(links.getChildren(p1), nullptr);
    links.removeChildLinks(p1); // nothing left: nothing done

    // Id 0 is never a key.
    links.addLink(ObjectRef(), c1);
    EXPECT_EQ(links.getChildren(ObjectRef()), nullptr);
}

TEST(LinkManager, EmptiedListsAreReusedAndTheHashGrowsPastThreeQuarters)
{
    LinkManager::ObjectMultimap multimap;
    multimap.add(ObjectRef(5), ObjectRef(50));
    multimap.add(ObjectRef(6), ObjectRef(60));
    EXPECT_EQ(multimap.getListCount(), 2u);
    EXPECT_TRUE(multimap.remove(ObjectRef(5), ObjectRef(50)));
    EXPECT_FALSE(multimap.remove(ObjectRef(5), ObjectRef(50)));
    EXPECT_FALSE(multimap.remove(ObjectRef(6), ObjectRef(61)));
    EXPECT_EQ(multimap.getValue(ObjectRef(5)), nullptr);
    multimap.add(ObjectRef(7), ObjectRef(70));
    EXPECT_EQ(multimap.getListCount(), 2u) << "the freed list is reused by the next new key";
    EXPECT_EQ(ids(multimap.getValue(ObjectRef(7))), (std::vector<u32>{70}));
    EXPECT_EQ(ids(multimap.getValue(ObjectRef(6))), (std::vector<u32>{60}));

    // 2^11 slots at first; they double once more than three quarters are
    // used, and every key still finds its list.
    EXPECT_EQ(multimap.getSlotCount(), 2048u);
    const u32 keys = 2048 * 3 / 4 + 1;
    for (u32 k = 100; k < 100 + keys; ++k)
        multimap.add(ObjectRef(k), ObjectRef(k + 1));
    EXPECT_EQ(multimap.getSlotCount(), 4096u);
    for (u32 k = 100; k < 100 + keys; ++k)
        ASSERT_EQ(ids(multimap.getValue(ObjectRef(k))), (std::vector<u32>{k + 1})) << k;
}

TEST(LinkManager, ListStorageGrowsByHalfWithoutLosingLists)
{
    LinkManager::VecObjectRefList lists;
    std::vector<u32> capacities;
    for (u32 i = 0; i < 5; ++i)
    {
        const u32 index = lists.addEmpty();
        EXPECT_EQ(index, i);
        lists[index].push_back(ObjectRef(i + 1));
        capacities.push_back(lists.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<u32>{2, 2, 3, 4, 6}));
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(ids(&lists[i]), (std::vector<u32>{i + 1}));
    lists.release(1);
    lists.release(3);
    EXPECT_EQ(lists.addEmpty(), 3u) << "the last freed index first";
    EXPECT_EQ(lists.addEmpty(), 1u);
    EXPECT_TRUE(lists[1].empty());
}

TEST(VirtualLinksManager, ReceiversAreFoundByChannel)
{
    VirtualLinksManager manager;
    EXPECT_EQ(VirtualLinksManager::getInstance(), &manager);
    // It is the engine's singleton of its class, reached like the others.
    EXPECT_EQ(TemplateSingleton<VirtualLinksManager>::getptr(), &manager);
    const StringID channel(0xC0u), other(0xC1u);
    const ActorRef a(1), b(2), c(3), d(4);
    manager.registerVirtualLink(a, channel, false, false);   // no flag
    manager.registerVirtualLink(a, StringID(), true, false); // no channel
    EXPECT_EQ(manager.getRegister(a), nullptr);
    manager.registerVirtualLink(a, channel, true, false);
    manager.registerVirtualLink(a, other, true, true); // registered already
    manager.registerVirtualLink(b, channel, true, true);
    manager.registerVirtualLink(c, channel, false, true); // broadcaster only
    manager.registerVirtualLink(d, channel, true, false);
    ASSERT_NE(manager.getRegister(b), nullptr);
    EXPECT_EQ(manager.getRegister(b)->flags, 3u);

    vector<ActorRef> out;
    out.push_back(ActorRef(99));
    manager.getReceivers(channel, ActorRef(), out);
    EXPECT_EQ(out.size(), 3u);
    manager.getReceivers(channel, b, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].getValue(), 1u);
    EXPECT_EQ(out[1].getValue(), 4u);
    manager.getReceivers(other, ActorRef(), out);
    EXPECT_TRUE(out.empty());

    // The last receiver takes the place of a removed one.
    manager.unregisterVirtualLink(a);
    manager.getReceivers(channel, ActorRef(), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].getValue(), 4u);
    EXPECT_EQ(out[1].getValue(), 2u);
    manager.unregisterVirtualLink(b);
    manager.getReceivers(channel, d, out);
    EXPECT_TRUE(out.empty()) << "the only receiver excluded";
    manager.unregisterVirtualLink(d);
    manager.unregisterVirtualLink(d);
    EXPECT_NE(manager.getRegister(c), nullptr);
}
} // namespace
