// The player controller's core: its cooked template (read from bytes
// written here by hand), its checkpoint record, a character actor that lacks
// a component it needs, the frame update's pause and long-press rules, the
// drowning check and the accessory and item a checkpoint gives.

#include "BigEndianBytes.h"
#include "TavishFixture.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/physics/PhysShapes.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ZOR;
using namespace ZOR::TavishTest;

namespace
{
// A path as the binary form holds it: directory, name, id, flags.
void path(BigEndianBytes& out, const char* directory, const char* name, u32 id)
{
    out.u32be(static_cast<u32>(std::strlen(directory)));
    out.data += directory;
    out.u32be(static_cast<u32>(std::strlen(name)));
    out.data += name;
    out.u32be(id).u32be(0);
}

// The template rows 1 to 55 with a distinct value in each: row r's float is
// r (a Vec2d (r, r + 0.5), a colour r + 0.1 .. r + 0.4 as r, g, b, a).
std::string templateBytes(u32 emptyPathId)
{
    BigEndianBytes b;
    b.u32be(1); // the serializer's data version
    b.u32be(0); // 1: state list, no state
    for (u32 row = 2; row <= 28; ++row)
        b.f32be(static_cast<f32>(row));
    b.f32be(29.0f).f32be(29.5f); // 29
    for (u32 row = 30; row <= 32; ++row)
        b.f32be(static_cast<f32>(row));
    b.u32be(0);           // 33: curve, no point
    b.u32be(0x34343434u); // 34
    b.u32be(0x35353535u); // 35
    for (u32 row = 36; row <= 42; ++row)
        path(b, "", "", emptyPathId);
    b.f32be(43.0f).f32be(43.5f);
    for (f32 row : {44.0f, 45.0f}) // archive order b, g, r, a
        b.f32be(row + 0.3f).f32be(row + 0.2f).f32be(row + 0.1f).f32be(row + 0.4f);
    for (u32 row = 46; row <= 50; ++row)
        b.f32be(static_cast<f32>(row));
    b.f32be(51.0f).f32be(51.5f);
    b.f32be(52.0f).f32be(52.5f);
    b.f32be(53.0f);
    b.f32be(54.0f).f32be(54.5f);
    path(b, "world/fx/", "party.act", 0x55555555u);
    return b.data;
}
} // namespace

TEST(TavishTemplate, ReadsTheRowsInOrderAndTheSecondTouchOffsetWins)
{
    const u32 emptyPathId = Path().getStringID().getId();
    const std::string bytes = templateBytes(emptyPathId);
    LKF_Tavish_Template tpl;
    ASSERT_TRUE(readFields(tpl, bytes));

    const f32* floats[] = {
        &tpl.m_slowSpeed,       &tpl.m_walkSpeed,         &tpl.m_digDownSpeed,     &tpl.m_digSideSpeed,
        &tpl.m_ladderSpeed,     &tpl.m_exoticSpeed1,      &tpl.m_exoticSpeed2,     &tpl.m_padStepStick,
        &tpl.m_padVerticalCone, &tpl.m_padHorizontalCone, &tpl.m_aimPadConeY,      &tpl.m_aimPadConeX,
        &tpl.m_swipeDownCone,   &tpl.m_swipeVerticalCone, &tpl.m_padDepthCone,     &tpl.m_reserved1,
        &tpl.m_padDirThreshold, &tpl.m_padDeadZone,       &tpl.m_transitionDelay,  &tpl.m_reserved2,
        &tpl.m_reserved3,       &tpl.m_launchDelay,       &tpl.m_interactionRange, &tpl.m_interactionOffset,
        &tpl.m_aimMinStrength,  &tpl.m_aimMaxStrength,    &tpl.m_aimScale};
    for (u32 i = 0; i < sizeof(floats) / sizeof(floats[0]); ++i)
        EXPECT_EQ(*floats[i], static_cast<f32>(i + 2)) << "row " << i + 2;
    EXPECT_EQ(tpl.m_throwRange, Vec2d(29.0f, 29.5f));
    EXPECT_EQ(tpl.m_tapDelay, 30.0f);
    EXPECT_EQ(tpl.getIT_TapDelay(), 30.0f);
    EXPECT_EQ(tpl.m_reserved4, 31.0f);
    EXPECT_EQ(tpl.m_listenerDepthOffset, 32.0f);
    EXPECT_EQ(tpl.m_boneName.getId(), 0x34343434u);
    EXPECT_EQ(tpl.m_dropSound.getId(), 0x35353535u);
    EXPECT_TRUE(tpl.m_bubbleButtonPath.isEmpty());
    EXPECT_TRUE(tpl.m_bubble6Path.isEmpty());
    EXPECT_EQ(tpl.m_bubbleAboveOffset, Vec2d(43.0f, 43.5f));
    EXPECT_FLOAT_EQ(tpl.m_hiddenColor.m_r, 44.1f);
    EXPECT_FLOAT_EQ(tpl.m_hiddenColor.m_g, 44.2f);
    EXPECT_FLOAT_EQ(tpl.m_hiddenColor.m_b, 44.3f);
    EXPECT_FLOAT_EQ(tpl.m_hiddenColor.m_a, 44.4f);
    EXPECT_FLOAT_EQ(tpl.m_highlightColor.m_r, 45.1f);
    EXPECT_EQ(tpl.m_goDepthCoolDown, 46.0f);
    EXPECT_EQ(tpl.m_swimParam3, 49.0f);
    EXPECT_EQ(tpl.m_touchSelfRadius, 50.0f);
    EXPECT_EQ(tpl.m_touchSelfOffset, Vec2d(52.0f, 52.5f)) << "the second entry is the one kept";
    EXPECT_EQ(tpl.m_reserved5, 53.0f);
    EXPECT_EQ(tpl.m_reserved6, Vec2d(54.0f, 54.5f));
    EXPECT_TRUE(tpl.m_celebrationPath == Path("world/fx/party.act"));
    EXPECT_EQ(tpl.m_autoReachTime, 3.0f) << "not part of the cooked form";

    // Written back, the one field appears twice with its kept value.
    std::string expected = bytes;
    const std::string first = BigEndianBytes().f32be(51.0f).f32be(51.5f).data;
    const std::string second = BigEndianBytes().f32be(52.0f).f32be(52.5f).data;
    expected.replace(expected.find(first), first.size(), second);
    EXPECT_EQ(cookFields(tpl), expected);
}

TEST(TavishTemplate, TruncatedBytesFailTheRead)
{
    const std::string bytes = templateBytes(Path().getStringID().getId());
    for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1})
    {
        LKF_Tavish_Template tpl;
        EXPECT_FALSE(readFields(tpl, bytes.substr(0, cut))) << cut;
    }
}

class TavishCore : public TavishWorld
{
};

TEST_F(TavishCore, CheckpointRecordKeepsTheFourItemReferencesInOrder)
{
    LKF_Tavish* tavish = makeCharacter();
    Actor* items[4];
    for (Actor*& item : items)
        item = placeActor(Vec3d(3.0f, 0.0f, 0.0f));
    tavish->m_carriedItem = items[0]->getRef();
    tavish->m_heavyItem = items[1]->getRef();
    tavish->m_carriedItemBox = items[2]->getRef();
    tavish->m_heavyItemBox = items[3]->getRef();

    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    tavish->SerializePersistent(&writer, ESerializeGroup_Checkpoint);
    BigEndianBytes expected;
    expected.u32be(1); // the serializer's data version
    for (Actor* item : items)
        expected.u32be(item->getRef().getValue());
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(archive.getData()), archive.getLength()), expected.data);

    LKF_Tavish restored;
    ArchiveMemory in;
    in.serializeInternalWrite(reinterpret_cast<const u8*>(expected.data.data()),
                              static_cast<i32>(expected.data.size()));
    in.rewindForReading();
    CSerializerObjectBinary reader(&in, false);
    restored.SerializePersistent(&reader,
                                 static_cast<u32>(ESerializeGroup_Checkpoint) | static_cast<u32>(ESerialize_Data_Load));
    EXPECT_EQ(restored.m_carriedItem, items[0]->getRef());
    EXPECT_EQ(restored.m_heavyItem, items[1]->getRef());
    EXPECT_EQ(restored.m_carriedItemBox, items[2]->getRef());
    EXPECT_EQ(restored.m_heavyItemBox, items[3]->getRef());
}

TEST_F(TavishCore, ActorWithoutAnimationOrPhysicsStaysInactive)
{
    struct Case
    {
        const char* name;
        bool animation;
        bool physics;
    } cases[] = {{"no animation", false, true}, {"no physics", true, false}, {"neither", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_errors.clear();
        CharacterParts parts;
        parts.animation = c.animation;
        parts.physics = c.physics;
        LKF_Tavish* tavish = makeCharacter(Vec3d(0.0f, 0.0f, 0.0f), parts);
        EXPECT_FALSE(tavish->isOperational());
        EXPECT_TRUE(tavish->isUpdateDisabled());
        EXPECT_EQ(m_errors.size(), 1u);
        // The life cycle and the update leave it alone.
        tavish->m_touchHoldTime = 0.0f;
        step(2.0f);
        tavish->onCheckpointLoaded();
        tavish->onBecomeInactive();
        EXPECT_EQ(tavish->m_touchHoldTime, 0.0f);
        EXPECT_EQ(tavish->getCurrentStateId(), StringID::InvalidId);
    }
    LKF_Tavish* whole = makeCharacter();
    EXPECT_TRUE(whole->isOperational());
    EXPECT_EQ(whole->getCurrentStateId(), TavishState::STATE_IDLE);
}

TEST_F(TavishCore, CheckpointLoadPutsBackTheGravityAndThePlayRate)
{
    m_physTemplate.m_gravityMultiplier = 0.75f;
    LKF_Tavish* tavish = makeCharacter();
    m_physics->setGravityMultiplier(0.0f);
    m_physics->m_speedMultiplier = Vec2d(2.0f, 2.0f);
    m_anim->setTimeScale(3.0f);
    tavish->onCheckpointLoaded();
    EXPECT_EQ(m_physics->getGravityMultiplier(), 0.75f);
    EXPECT_EQ(m_physics->m_speedMultiplier, Vec2d(1.0f, 1.0f));
    EXPECT_EQ(m_anim->getTimeScale(), 1.0f);
}

TEST_F(TavishCore, PauseBringsTheCharacterBackToIdle)
{
    LKF_Tavish* tavish = makeCharacter();
    // Walking to a far target (without one the walk brakes to a stop).
    tavish->m_walkTarget = Vec2d(10.0f, 0.0f);
    tavish->m_smoothedTarget = tavish->m_walkTarget;
    tavish->changeStateWithExit(TavishState::STATE_MOVE);
    step();
    EXPECT_EQ(tavish->getCurrentStateId(), TavishState::STATE_MOVE) << "not paused";
    // Kept from walking again once idle.
    tavish->m_optNoMove = true;
    ASSERT_TRUE(manager().GameManager::pause(GamePauseLevel_SystemMessage, false, 0));
    step();
    EXPECT_EQ(tavish->getCurrentStateId(), TavishState::STATE_IDLE);
}

TEST_F(TavishCore, LongPressAwayFromTheCharacterSetsTheWalkTarget)
{
    struct Case
    {
        const char* name;
        f32 held;
        bool onCharacterCarrying;
        bool interaction;
        bool walks;
    } cases[] = {
        {"long press", 1.05f, false, false, true},
        {"within the tap delay", 0.95f, false, false, false},
        {"began on the character with an item", 1.05f, true, false, false},
        {"an interaction is chosen", 1.05f, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_Tavish* tavish = makeCharacter();
        Actor* item = placeActor(Vec3d(1.0f, 0.0f, 0.0f));
        tavish->m_touchHoldTime = 0.0f;
        tavish->m_touchHeld = false;
        tavish->m_touchWorldPos = Vec3d(6.0f, 0.5f, 0.0f);
        tavish->m_swipeDelta = Vec2d(30.0f, 0.0f);
        if (c.onCharacterCarrying)
        {
            tavish->m_touchOnCharacter = true;
            tavish->m_carriedItem = item->getRef();
        }
        if (c.interaction)
            tavish->m_interactionActor = item->getRef();
        step(c.held / 2.0f);
        step(c.held / 2.0f);
        EXPECT_EQ(tavish->m_walkTarget, c.walks ? Vec2d(6.0f, 0.5f) : Vec2d(0.0f, 0.0f));
        EXPECT_EQ(tavish->m_touchHeld, c.held > 1.0f);
        EXPECT_EQ(tavish->m_swipeDelta, c.held > 1.0f ? Vec2d(0.0f, 0.0f) : Vec2d(30.0f, 0.0f));
    }
}

TEST_F(TavishCore, TwoTenthsOfASecondUnderAFluidSurfaceDrown)
{
    auto* detectorTemplate = new PhantomDetectorComponent_Template();
    m_templates.emplace_back(detectorTemplate);
    detectorTemplate->m_shape = new PhysShapeCircle(1.0f);
    auto* detector = new PhantomDetectorComponent();
    detector->setTemplate(detectorTemplate);
    CharacterParts parts;
    parts.extra.push_back(detector);
    LKF_Tavish* tavish = makeCharacter(Vec3d(0.0f, 0.0f, 0.0f), parts);
    detector->onActorLoaded(Pickable::HotReloadType_None);

    // Fluids of half-unit cells from (-5, -5) holding one particle in each
    // of the rows from the one under the box's bottom (y -1.5) upwards: the
    // surface over the box (bottom -1, top 1) is -1 + rows x 0.5.
    auto fill = [](QD2_SoftCollisionSimulationFluid& fluid, u32 rows)
    {
        fluid.m_gridHeight = 30;
        ASSERT_TRUE(fluid.initSimulation(nullptr, 0.5f));
        fluid.m_gridOrigin = Vec2d(-5.0f, -5.0f);
        fluid.initData(16, 0.0f, 1.0f, 1.0f, 1.0f, false);
        fluid.m_particleRadius = 0.5f;
        for (u32 r = 0; r < rows; ++r)
            fluid.addParticle(Vec2d(0.1f, -1.25f + 0.5f * static_cast<f32>(r)), 0.0f, Vec2d(0.0f, 0.0f), 0);
        fluid.refreshParticlesOnGrid();
    };
    QD2_SoftCollisionSimulationFluid shallow;
    fill(shallow, 2); // box top 1.0: a surface at 0.0 is not above 0.4
    QD2_SoftCollisionSimulationFluid deep;
    fill(deep, 4); // at 1.0
    tavish->m_fluids.push_back(&shallow);
    for (u32 i = 0; i < 30; ++i)
        EXPECT_FALSE(tavish->checkDeathConditions(0.1f));
    EXPECT_EQ(tavish->m_deathKind, 1u);

    tavish->m_fluids.push_back(&deep);
    EXPECT_FALSE(tavish->checkDeathConditions(0.1f));
    EXPECT_EQ(tavish->m_deathKind, 2u);
    EXPECT_FALSE(tavish->checkDeathConditions(0.1f)) << "0.2 s is not over 0.2 s";
    // Out of the water the time is kept: the next dip drowns at once.
    tavish->m_fluids.clear();
    EXPECT_FALSE(tavish->checkDeathConditions(0.1f));
    tavish->m_fluids.push_back(&deep);
    EXPECT_TRUE(tavish->checkDeathConditions(0.01f));

    step();
    EXPECT_EQ(tavish->getCurrentStateId(), TavishState::STATE_DEAD);
    EXPECT_FALSE(tavish->checkDeathConditions(0.1f)) << "never while dead";
    tavish->onCheckpointLoaded();
    EXPECT_EQ(tavish->m_drownTime, 0.0f);
    EXPECT_TRUE(tavish->m_fluids.empty());

    // A fluid activated twice is listed once, and leaves the list when it
    // goes; an actor without the character lists nothing.
    EXPECT_TRUE(LKF_Tavish::listFluid(tavish->GetActor(), &deep));
    EXPECT_TRUE(LKF_Tavish::listFluid(tavish->GetActor(), &deep));
    EXPECT_TRUE(LKF_Tavish::listFluid(tavish->GetActor(), &shallow));
    EXPECT_EQ(tavish->m_fluids.size(), 2u);
    LKF_Tavish::unlistFluid(tavish->GetActor(), &deep);
    ASSERT_EQ(tavish->m_fluids.size(), 1u);
    EXPECT_EQ(tavish->m_fluids[0], &shallow);
    EXPECT_FALSE(LKF_Tavish::listFluid(nullptr, &deep));
    tavish->m_fluids.clear();
}

class TavishCheckpoint : public TavishWorld
{
protected:
    bool destroyed(const Actor* actor) const { return actor->hasStatus(Pickable::Status_DestructionRequested); }
};

TEST_F(TavishCheckpoint, AccessoryIsKeptForTheSamePathAndRemovedOtherwise)
{
    struct Case
    {
        const char* name;
        const char* path;
        bool kept;
    } cases[] = {{"same path", "world/acc/hat.act", true},
                 {"another path", "world/acc/scarf.act", false},
                 {"no accessory", "", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_Tavish* tavish = makeCharacter();
        Actor* hat = placeActor(Vec3d(0.0f, 0.0f, 0.0f));
        tavish->m_checkpointActor = hat->getRef();
        tavish->m_checkpointActorPath = Path("world/acc/hat.act");
        tavish->m_checkpointActorBound = true;
        tavish->onCheckpointReached(placeCheckpoint(c.path, "")->GetActor(), false);
        EXPECT_EQ(destroyed(hat), !c.kept);
        EXPECT_EQ(tavish->m_checkpointActor == hat->getRef(), c.kept);
        EXPECT_TRUE(tavish->m_checkpointActorPath == Path(c.kept ? "world/acc/hat.act" : c.path));
        if (*c.path && !c.kept)
        {
            EXPECT_FALSE(tavish->m_checkpointActorBound) << "the next update binds the new one";
        }
    }
}

TEST_F(TavishCheckpoint, ItemPathDropsADifferentCarriedItemEmptyPathLeavesIt)
{
    LKF_Tavish* tavish = makeCharacter();
    Actor* carried = placeActor(Vec3d(0.0f, 0.0f, 0.0f));
    tavish->m_carriedItem = carried->getRef();
    tavish->onCheckpointReached(placeCheckpoint("", "")->GetActor(), false);
    EXPECT_EQ(tavish->m_carriedItem, carried->getRef());

    tavish->onCheckpointReached(placeCheckpoint("", "world/items/key.act")->GetActor(), false);
    EXPECT_NE(tavish->m_carriedItem, carried->getRef()) << "dropped for the checkpoint's item";
}

TEST_F(TavishCheckpoint, LoadingPutsTheSavedItemBackOrAsksItsBox)
{
    struct Case
    {
        const char* name;
        bool itemAlive;
        bool box;
    } cases[] = {
        {"item still there", true, true}, {"item gone, box", false, true}, {"item gone, no box", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_Tavish* tavish = makeCharacter();
        auto* itemInteractive = new LKF_InteractiveGenComponent();
        Actor* item = placeActor(Vec3d(1.0f, 0.0f, 0.0f), {itemInteractive});
        auto* boxInteractive = new LKF_InteractiveGenComponent();
        boxInteractive->setStatus(1);
        Actor* box = placeActor(Vec3d(2.0f, 0.0f, 0.0f), {boxInteractive});
        tavish->m_carriedItem = item->getRef();
        tavish->m_carriedItemBox = c.box ? box->getRef() : ActorRef();
        if (!c.itemAlive)
            item->requestDestruction();
        tavish->onCheckpointLoaded();
        EXPECT_EQ(itemInteractive->getStatus(), c.itemAlive ? 1u : 0u);
        EXPECT_EQ(boxInteractive->getStatus(), c.itemAlive || !c.box ? 1u : 0u) << "a box asked for a new item is free";
        EXPECT_EQ(tavish->m_carriedItem.isValid(), c.itemAlive || c.box);
        EXPECT_EQ(tavish->m_carriedItemBox.isValid(), c.box);
        EXPECT_FALSE(tavish->m_carriedInHand);
        EXPECT_EQ(tavish->getCurrentStateId(), TavishState::STATE_IDLE);
    }
}

TEST_F(TavishCore, TouchListenerWhileActiveOnlyForAnAttachedComponent)
{
    GameManagerTest::PadInput input;
    const TouchSurfacesManager& touches = input.getTouchSurfacesManager();
    const auto gameplay = TouchSurfacesManager::Environment_Gameplay;
    LKF_Tavish* tavish = makeCharacter();
    ASSERT_EQ(touches.getListenerCount(gameplay), 1u);
    EXPECT_EQ(touches.getListenerEntry(gameplay, 0).listener, static_cast<ITouchListener*>(tavish));
    EXPECT_EQ(tavish->getFXController(), nullptr) << "the actor has no effect controller";

    tavish->setHidden(true);
    tavish->onBecomeInactive();
    EXPECT_EQ(touches.getListenerCount(gameplay), 0u);
    tavish->onBecomeActive();
    EXPECT_FALSE(tavish->getHidden()) << "activation shows the character again";

    // A component outside any actor leaves the registrations alone.
    LKF_Tavish loose;
    loose.onBecomeInactive();
    EXPECT_EQ(touches.getListenerCount(gameplay), 1u);
    tavish->onBecomeInactive();
}

TEST_F(TavishCore, ActivationTakesTheItemHandedOverByTheGameManager)
{
    auto* interactive = new LKF_InteractiveGenComponent();
    Actor* item = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {interactive});
    manager().setCurrentCharacter(MainChar2, true, Vec3d(0.0f, 0.0f, 0.0f), StringID::Invalid, false, false,
                                  item->getRef());
    ASSERT_EQ(manager().getItemToForce(), item->getRef());
    LKF_Tavish* tavish = makeCharacter();
    EXPECT_EQ(tavish->m_carriedItem, item->getRef());
    EXPECT_TRUE(tavish->m_carriedItemPending) << "taken at the next update";
    EXPECT_FALSE(tavish->m_carriedInHand);
    EXPECT_FALSE(manager().getItemToForce().isValid());

    // The game manager forcing an item in hand replaces the one in hand.
    auto* otherInteractive = new LKF_InteractiveGenComponent();
    Actor* other = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {otherInteractive});
    tavish->forceItemRef(other->getRef(), true);
    EXPECT_EQ(tavish->m_carriedItem, other->getRef());
    EXPECT_EQ(otherInteractive->getStatus(), 1u);
    EXPECT_TRUE(tavish->m_carriedInHand);
}
