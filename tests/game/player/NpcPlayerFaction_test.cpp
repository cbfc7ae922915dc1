// What the soldiers read of the player: the faction of the game's main
// active player, which the disguised character's played index gives.

#include "TavishEventsWorld.h"

#include "LKF/NPC/Npc.h"
#include "LKF/Player/Keld/LKF_Keld.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
class NpcPlayerFactionTest : public TavishTest::TavishWorld
{
protected:
    LKF_Tavish* newController() override { return new (MemoryId::mId_Component) LKF_Keld(); }
};

TEST_F(NpcPlayerFactionTest, TheSoldiersReadTheMainPlayersFaction)
{
    EXPECT_EQ(Npc::getPlayerFaction(), 0u) << "no main player";

    struct Case
    {
        u32 character;
        u32 faction;
    };
    // Played characters 10, 13 and 20 wear disguise types 3, 1 and 6.
    for (const Case& c : {Case{10, 2}, Case{13, 3}, Case{20, 1}})
    {
        SCOPED_TRACE(c.character);
        TavishEventsTest::CharacterAccess::set(manager(), c.character);
        makeCharacter(Vec3d(0.0f, 0.0f, 0.0f));
        manager().setMainActivePlayer(ActorRef(m_character->getRef()));
        EXPECT_EQ(Npc::getPlayerFaction(), c.faction);
        // A disguise changes it at once.
        m_tavish->m_faction = 7;
        EXPECT_EQ(Npc::getPlayerFaction(), 7u);
    }

    // A main player that is no player character has no faction.
    manager().setMainActivePlayer(ActorRef(placeActor(Vec3d(0.0f, 0.0f, 0.0f))->getRef()));
    EXPECT_EQ(Npc::getPlayerFaction(), 0u);
}
} // namespace
} // namespace ZOR
