// The three playable characters built on the player controller, in the
// player's unit world: their activation tuning, the interactions they refuse
// or accept, Brask's barbed wire by hand, Keld's disguises, faction and gas
// mask, Daska's approach offsets and ladder limits, and their templates.

#include "../player/TavishFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/BarbedWire.h"
#include "LKF/GPE/DisguiseElement.h"
#include "LKF/GPE/DisguiseScreen.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/Player/Brask/LKF_Brask.h"
#include "LKF/Player/Brask/LKF_Brask_Template.h"
#include "LKF/Player/Daska/LKF_Daska.h"
#include "LKF/Player/Daska/LKF_Daska_Template.h"
#include "LKF/Player/Keld/LKF_Keld.h"
#include "LKF/Player/Keld/LKF_Keld_Template.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZOR::TavishTest
{
namespace
{
using namespace TavishState;

// An animation component whose patch swaps the test reads and whose
// looping the test sets.
class PatchAnim : public AnimatedComponent
{
public:
    bool getIsLooped() const override { return looped; }
    bool looped = false;
    std::map<u32, u32> patches() const
    {
        std::map<u32, u32> out;
        for (const auto& entry : m_patchChanges)
            out[entry.first.getId()] = entry.second.getId();
        return out;
    }
};

// An actor that keeps the barbed-wire hits it receives.
class HitRecorder : public Actor
{
public:
    void onEvent(Event* event) override
    {
        Actor::onEvent(event);
        if (const LKF_EventHit* hit = event->DynamicCast<LKF_EventHit>(LKF_EventHit::GetClassCRCStatic()))
            hits.push_back(hit->getHitType());
    }
    std::vector<HitType> hits;
};

// Gives the test the game manager's current character.
struct CharacterAccess : GameManagerTest::TestGameManager
{
    static void set(LKF_GameManager& manager, i32 character)
    {
        manager.*(&CharacterAccess::m_currentCharacter) = static_cast<e_LKF_MainChar>(character);
    }
};

class TavishVariants : public TavishWorld
{
protected:
    LKF_Tavish* newController() override { return m_make ? m_make() : TavishWorld::newController(); }

public:
    template <typename T>
    T* make(const Vec3d& pos = Vec3d(0.0f, 0.0f, 0.0f))
    {
        m_make = [] { return new (MemoryId::mId_Component) T(); };
        m_patchAnim = new (MemoryId::mId_Component) PatchAnim();
        CharacterParts parts;
        parts.animation = false;
        parts.extra = {m_patchAnim};
        makeCharacter(pos, parts);
        m_detector = new (MemoryId::mId_Component) PhantomDetectorComponent();
        placeActor(Vec3d(0.0f, 0.0f, 0.0f), {m_detector});
        m_tavish->m_interactionDetector = m_detector;
        return static_cast<T*>(m_tavish);
    }

protected:
    // An interactive of that item type and interaction kind at x, for the
    // player, listed by the detector and chosen by the character's touch.
    template <typename T = LKF_InteractiveGenComponent>
    T* placeInteractive(f32 x, u32 itemType, u32 kind)
    {
        T* interactive = new (MemoryId::mId_Component) T();
        interactive->setItemType(itemType);
        interactive->setInteractKind(kind);
        interactive->setUserMask(LKF_InteractiveGenComponent::User_Player);
        Actor* actor = placeActor(Vec3d(x, 0.0f, 0.0f), {interactive});
        interactive->onBecomeActive();
        m_detector->m_actorsInside.push_back(actor->getRef());
        m_tavish->m_touchedInteractive = actor->getRef();
        return interactive;
    }

    std::function<LKF_Tavish*()> m_make;
    PatchAnim* m_patchAnim = nullptr;
    PhantomDetectorComponent* m_detector = nullptr;
};

u32 id(const char* name)
{
    return StringID(name).getId();
}

// ---- tuning, digging, templates

TEST_F(TavishVariants, ActivationTuningPerCharacter)
{
    struct Case
    {
        const char* name;
        std::function<LKF_Tavish*(TavishVariants&)> make;
        f32 blend;
        f32 walk;
        Vec2d aim;
        f32 ladderTop;
        f32 ladderBottom;
        bool digs;
    };
    const Case cases[] = {
        {"Tavish", [](TavishVariants& w) { return w.make<LKF_Tavish>(); }, 1.8f, 1.2f, Vec2d(0.052f, 0.087f), 1.84f,
         0.2f, true},
        {"Brask", [](TavishVariants& w) { return w.make<LKF_Brask>(); }, 3.0f, 1.0f, Vec2d(0.209f, 0.294f), 1.84f, 0.2f,
         false},
        {"Keld", [](TavishVariants& w) { return w.make<LKF_Keld>(); }, 3.0f, 1.0f, Vec2d(0.0f, 0.0f), 1.84f, 0.2f,
         false},
        {"Daska", [](TavishVariants& w) { return w.make<LKF_Daska>(); }, 2.0f, 1.2f, Vec2d(0.0f, 0.0f), 1.7f, 0.35f,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_Tavish* character = c.make(*this);
        EXPECT_FLOAT_EQ(character->m_moveBlendRate, c.blend);
        EXPECT_FLOAT_EQ(character->m_walkSpeedFactor, c.walk);
        EXPECT_FLOAT_EQ(character->m_aimOriginOffset.x, c.aim.x);
        EXPECT_FLOAT_EQ(character->m_aimOriginOffset.y, c.aim.y);
        EXPECT_FLOAT_EQ(character->m_ladderTopLimit, c.ladderTop);
        EXPECT_FLOAT_EQ(character->m_ladderBottomLimit, c.ladderBottom);
        EXPECT_EQ(character->isAbleToDig(), c.digs);
    }
}

// The controller's checkpoint load puts the ladder limits back to its own;
// Daska's come back after it.
TEST_F(TavishVariants, DaskaKeepsHerLadderLimitsAfterACheckpointLoad)
{
    LKF_Daska* daska = make<LKF_Daska>();
    daska->onCheckpointLoaded();
    EXPECT_FLOAT_EQ(daska->m_ladderTopLimit, 1.7f);
    EXPECT_FLOAT_EQ(daska->m_ladderBottomLimit, 0.35f);

    LKF_Tavish* tavish = make<LKF_Tavish>();
    tavish->m_ladderTopLimit = 1.7f;
    tavish->onCheckpointLoaded();
    EXPECT_FLOAT_EQ(tavish->m_ladderTopLimit, 1.84f);
}

// The variants' templates hold the controller template's fields and nothing
// else, and make their own character.
TEST_F(TavishVariants, TemplatesRoundTripTheBaseFieldsOnly)
{
    LKF_Tavish_Template& source = tavishTemplate();
    source.m_walkSpeed = 4.5f;
    source.m_interactionOffset = 0.75f;
    source.m_boneName = StringID("B_Hand");
    source.m_bubbleAbovePath = Path("world/bubble/above.tpl");
    const std::string bytes = cookFields(source);

    auto check = [&](auto& tpl, u32 componentClass)
    {
        ASSERT_TRUE(readFields(tpl, bytes));
        EXPECT_FLOAT_EQ(tpl.m_walkSpeed, 4.5f);
        EXPECT_EQ(tpl.m_boneName, StringID("B_Hand"));
        EXPECT_EQ(cookFields(tpl), bytes);
        EXPECT_EQ(tpl.getComponentClassCRC(), componentClass);
        ActorComponent* component = tpl.createComponent();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->GetObjectClassCRC(), componentClass);
        delete component;
    };
    {
        SCOPED_TRACE("Brask");
        LKF_Brask_Template tpl;
        check(tpl, LKF_Brask::GetClassCRCStatic());
    }
    {
        SCOPED_TRACE("Keld");
        LKF_Keld_Template tpl;
        check(tpl, LKF_Keld::GetClassCRCStatic());
    }
    {
        SCOPED_TRACE("Daska");
        LKF_Daska_Template tpl;
        check(tpl, LKF_Daska::GetClassCRCStatic());
    }
    // A truncated template is refused.
    LKF_Daska_Template truncated;
    EXPECT_FALSE(readFields(truncated, bytes.substr(0, bytes.size() / 2)));
}

// ---- reduced interaction choice

TEST_F(TavishVariants, ReducedInteractionChoice)
{
    struct Case
    {
        const char* name;
        u32 itemType;
        u32 kind;
        bool tapped;
        f32 leverCoolDown;
        u32 expected;
    };
    const u32 none = 0;
    const Case cases[] = {
        {"grab, tapped", 8, 8, true, 0.0f, STATE_GRAB},
        {"grab, not tapped", 8, 8, false, 0.0f, none},
        {"lever ready, tapped", 6, 9, true, 0.0f, STATE_USE},
        {"lever counting down, tapped", 6, 9, true, 2.0f, none},
        {"lever ready, not tapped", 6, 9, false, 0.0f, none},
        {"mine, tapped", 11, 9, true, 0.0f, STATE_MINE_DEFUSE},
        {"barbed wire, not tapped", 15, 9, false, 0.0f, none},
        {"other use", 40, 9, false, 0.0f, STATE_USE},
        {"dog", 40, 11, false, 0.0f, STATE_DOG},
        {"go-depth", 40, 17, false, 0.0f, STATE_GODEPTH},
        {"receptacle kind", 34, 19, true, 0.0f, none},
    };
    for (bool daska : {false, true})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(daska ? "Daska: " : "Brask: ") + c.name);
            LKF_Tavish* character = daska ? static_cast<LKF_Tavish*>(make<LKF_Daska>()) : make<LKF_Brask>();
            LKF_InteractiveGenComponent* interactive = c.itemType == 6
                                                           ? placeInteractive<LKF_Lever>(1.0f, c.itemType, c.kind)
                                                           : placeInteractive(1.0f, c.itemType, c.kind);
            if (LKF_Lever* lever = interactive->GetActor()->GetComponent<LKF_Lever>())
                lever->setRetriggerLeft(c.leverCoolDown);
            const ActorRef ref = interactive->GetActor()->getRef();
            character->m_tapTarget = c.tapped ? ref : ActorRef();
            character->handleInteraction(false);
            EXPECT_EQ(character->getCurrentStateId(), c.expected == none ? STATE_IDLE : c.expected);
            if (c.kind == 17)
            {
                EXPECT_EQ(character->m_wantedTarget, ref);
            }
        }
    }
}

// ---- Brask's barbed wire

TEST_F(TavishVariants, BraskUsesBarbedWireEmptyHanded)
{
    LKF_Tavish* tavish = make<LKF_Tavish>();
    const ActorRef wire = placeInteractive<LKF_BarbedWire>(1.0f, 15, 9)->GetActor()->getRef();
    EXPECT_FALSE(tavish->checkUseConditions(wire));
    LKF_Brask* brask = make<LKF_Brask>();
    EXPECT_TRUE(brask->checkUseConditions(wire));
}

TEST_F(TavishVariants, BraskCutsOnTheMarkerAndLeavesOnAFarTouch)
{
    LKF_Brask* brask = make<LKF_Brask>();
    auto* wireComponent = new (MemoryId::mId_Component) LKF_BarbedWire();
    wireComponent->setItemType(15);
    m_actors.push_back(std::make_unique<HitRecorder>());
    auto* wire = static_cast<HitRecorder*>(m_actors.back().get());
    wireComponent->setActor(wire);
    wire->addComponent(wireComponent);
    wire->setPos(Vec3d(1.0f, 0.0f, 0.0f));
    wire->setAABB(AABB(Vec2d(0.5f, -0.5f), Vec2d(1.5f, 1.5f)));
    m_scene.registerPickable(wire);
    brask->m_interactionActor = wire->getRef();

    brask->enterBarbedWire();
    EXPECT_FALSE(m_character->isFlipped());
    EXPECT_FALSE(brask->m_actionLock);

    brask->m_barbedWireMarker1 = true;
    brask->updateBarbedWire();
    ASSERT_EQ(wire->hits.size(), 1u);
    EXPECT_EQ(wire->hits[0], HitType::barbedWire);
    EXPECT_FALSE(brask->m_barbedWireMarker1);

    // A touch far from the wire leaves it.
    brask->m_touchBegan = true;
    brask->m_touchWorldPos = Vec3d(-5.0f, 0.0f, 0.0f);
    brask->updateBarbedWire();
    EXPECT_TRUE(brask->m_actionLock);
    EXPECT_EQ(m_patchAnim->getLastAnimSet(), StringID(LKF_Brask::k_animWireLeave));
}

// ---- Keld

TEST_F(TavishVariants, KeldFactionFollowsTheCharacterIndex)
{
    struct Case
    {
        i32 character;
        u32 faction;
    };
    // Indices 6..14 wear types 5, 6, 6, 6, 3, 4, 2, 1, 7; any other type 6.
    const Case cases[] = {{6, 3}, {7, 1}, {10, 2}, {11, 1}, {12, 1}, {13, 3}, {14, 3}, {20, 1}, {2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.character);
        CharacterAccess::set(manager(), c.character);
        LKF_Keld* keld = make<LKF_Keld>();
        EXPECT_EQ(keld->getFaction(), c.faction);
        EXPECT_TRUE(keld->getDisguiseElements().empty());
    }
    // A screen's costume picks the new character; an unset one gives 2.
    EXPECT_EQ(LKF_Keld::characterOfDisguiseType(0), 2);
    EXPECT_EQ(LKF_Keld::characterOfDisguiseType(5), 6);
    EXPECT_EQ(LKF_Keld::characterOfDisguiseType(7), 14);
}

TEST_F(TavishVariants, KeldDisguiseElementsSwapPatchesInOrder)
{
    LKF_Keld* keld = make<LKF_Keld>();
    keld->addDisguiseElement(DisguiseElement::Prisoner);
    keld->addDisguiseElement(DisguiseElement::SoldierFr);
    keld->addDisguiseElement(DisguiseElement::MilitaryLegs);
    keld->addDisguiseElement(static_cast<DisguiseElement::e_Type>(42));
    const std::vector<DisguiseElement::e_Type> order = {DisguiseElement::Prisoner, DisguiseElement::SoldierFr,
                                                        DisguiseElement::MilitaryLegs,
                                                        static_cast<DisguiseElement::e_Type>(42)};
    EXPECT_EQ(
        std::vector<DisguiseElement::e_Type>(keld->getDisguiseElements().begin(), keld->getDisguiseElements().end()),
        order);
    const std::map<u32, u32> expected = {
        {id("T_Body_Stand"), id("T_Body_Stand_Military")},
        {id("T_Arm_Frt_Stand"), id("T_Arm_Frt_Stand_Military")},
        {id("T_Arm_Bck_Stand"), id("T_Arm_Bck_Stand_Military")},
        {id("T_Patch_01"), id("T_Patch_01_Military")},
        {id("T_Leg_Frt_01"), id("T_Leg_Frt_01_Military")},
        {id("T_Leg_Bck_01"), id("T_Leg_Bck_01_Military")},
        {id("T_Arm_Frt_03"), id("T_Arm_Frt_03_M")},
        {id("T_Arm_Bck_02"), id("T_Arm_Bck_02_M")},
        {id("T_Arm_Frt_02"), id("T_Arm_Frt_02_M")},
    };
    EXPECT_EQ(m_patchAnim->patches(), expected);

    // A later piece of the same body part wins.
    keld->addDisguiseElement(DisguiseElement::Gendarme);
    EXPECT_EQ(m_patchAnim->patches().at(id("T_Body_Stand")), id("T_Body_Stand_M"));
}

TEST_F(TavishVariants, KeldGasMaskAndHelmet)
{
    LKF_Keld* keld = make<LKF_Keld>();
    keld->addDisguiseElement(DisguiseElement::Miller);
    const std::map<u32, u32> hat = m_patchAnim->patches();

    keld->removeGazMask();
    EXPECT_EQ(m_patchAnim->patches(), hat);

    keld->putGazMask();
    EXPECT_TRUE(keld->m_gasMask);
    EXPECT_EQ(m_patchAnim->patches().at(id("T_Head_With_Hat")), id("T_Head_With_GasMask"));
    EXPECT_EQ(m_patchAnim->patches().at(id("T_Hat")), StringID().getId());
    keld->removeGazMask();
    EXPECT_FALSE(keld->m_gasMask);
    EXPECT_TRUE(m_patchAnim->patches().empty());

    LKF_EventMPCFlag flags;
    flags.removeHelmet = true;
    keld->onEvent(&flags);
    EXPECT_EQ(m_patchAnim->patches().at(id("T_Head_With_Hat")), id("T_Head_Without_Hat"));
}

TEST_F(TavishVariants, KeldDressesAsTheCheckpointSays)
{
    LKF_Keld* keld = make<LKF_Keld>();
    auto* checkpoint = new (MemoryId::mId_Component) CheckpointComponent();
    checkpoint->setGasMask(true);
    for (i32 type : {1, 3})
    {
        CheckpointComponent::DisguiseElement element;
        element.m_type = type;
        checkpoint->getDisguiseElements().push_back(element);
    }
    Actor* actor = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {checkpoint});
    keld->onCheckpointReached(actor, false);
    EXPECT_TRUE(keld->m_gasMask);
    ASSERT_EQ(keld->getDisguiseElements().size(), 2u);
    EXPECT_EQ(keld->getDisguiseElements()[0], DisguiseElement::Miller);
    EXPECT_EQ(keld->getDisguiseElements()[1], DisguiseElement::Military);
    EXPECT_EQ(m_patchAnim->patches().at(id("T_Hat")), id("T_Hat_M"));

    // A load at that checkpoint keeps its look (the character is otherwise
    // as drawn).
    manager().setCurrentCheckpoint(actor);
    keld->onCheckpointLoaded();
    EXPECT_TRUE(keld->m_gasMask);
    EXPECT_EQ(m_patchAnim->patches().at(id("T_Head_With_Hat")), id("T_Head_With_GasMask"));
    EXPECT_EQ(m_patchAnim->patches().at(id("T_Leg_Frt_01")), id("T_Leg_Frt_01_M"));

    checkpoint->setGasMask(false);
    keld->onCheckpointReached(actor, false);
    EXPECT_FALSE(keld->m_gasMask);
}

TEST_F(TavishVariants, KeldTakesAPieceOfCostume)
{
    LKF_Keld* keld = make<LKF_Keld>();
    LKF_DisguiseElement* element = placeInteractive<LKF_DisguiseElement>(1.0f, 57, 9);
    element->setElementType(DisguiseElement::OfficerFr);
    keld->m_interactionActor = element->GetActor()->getRef();
    keld->changeStateWithExit(STATE_USE);
    keld->enterDisguise();
    EXPECT_FLOAT_EQ(keld->m_disguiseTimer, 1.0f);
    EXPECT_EQ(m_patchAnim->getLastAnimSet(), StringID("IDLE"));
    // A looping animation holds the wait for the disguise's minimum time.
    m_patchAnim->looped = true;
    keld->updateDisguise(0.6f);
    EXPECT_TRUE(keld->getDisguiseElements().empty());
    keld->updateDisguise(0.6f);
    ASSERT_EQ(keld->getDisguiseElements().size(), 1u);
    EXPECT_EQ(keld->getDisguiseElements()[0], DisguiseElement::OfficerFr);
    EXPECT_EQ(m_patchAnim->patches().at(id("T_Hat")), id("T_Hat_Military"));
    EXPECT_EQ(keld->getCurrentStateId(), STATE_IDLE);
    EXPECT_TRUE(keld->m_backOnGround);

    // A gas mask is put on, and the character leaves the state too.
    LKF_InteractiveGenComponent* mask = placeInteractive(1.0f, 59, 9);
    keld->m_interactionActor = mask->GetActor()->getRef();
    keld->changeStateWithExit(STATE_USE);
    keld->enterDisguise();
    keld->updateDisguise(1.2f);
    EXPECT_TRUE(keld->m_gasMask);
    EXPECT_EQ(keld->getCurrentStateId(), STATE_IDLE);
}

// An item in hand when a disguise screen switches the character goes to
// the new character: the switch hands it to the game manager.
TEST_F(TavishVariants, KeldsHandItemGoesThroughTheDisguiseScreen)
{
    LKF_Keld* keld = make<LKF_Keld>();
    LKF_InteractiveGenComponent* item = placeInteractive(0.5f, 3, 8);
    keld->m_carriedItem = item->GetActor()->getRef();
    keld->m_carriedInHand = true;
    LKF_DisguiseScreen* screen = placeInteractive<LKF_DisguiseScreen>(1.0f, 56, 9);
    keld->m_interactionActor = screen->GetActor()->getRef();
    keld->changeStateWithExit(STATE_USE);
    keld->enterDisguise();
    EXPECT_FALSE(keld->m_carriedItem.isValid());
    m_patchAnim->looped = true;
    keld->updateDisguise(1.2f);
    EXPECT_EQ(keld->getCurrentStateId(), STATE_IDLE);
    EXPECT_EQ(manager().getItemToForce(), item->GetActor()->getRef());
}

// ---- Daska's approach

TEST_F(TavishVariants, DaskaApproachOffsets)
{
    struct Case
    {
        const char* name;
        f32 characterX;
        u32 itemType;
        u32 side;
        f32 expectedX;
    };
    // The interactive stands at x = 0 with interaction distance 0.8.
    const Case cases[] = {
        {"generic, from the left", -3.0f, 26, 0, 0.8f},
        {"generic, from the right", 3.0f, 26, 0, -1.07f * 0.8f},
        {"generic, from the right, side 2", 3.0f, 26, 2, 1.07f * 0.8f},
        {"generic, from the left, side 1", -3.0f, 26, 1, -0.8f},
        {"other type, from the right", 3.0f, 40, 0, -0.8f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LKF_Daska* daska = make<LKF_Daska>(Vec3d(c.characterX, 0.0f, 0.0f));
        LKF_InteractiveGenComponent* interactive = placeInteractive(0.0f, c.itemType, 9);
        interactive->setInteractionDistance(0.8f);
        interactive->setSide(c.side);
        const Vec2d offset = daska->getInteractionOffset(interactive->GetActor()->getRef(), false);
        EXPECT_NEAR(offset.x, c.expectedX, 1e-5f);
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
    }

    // A target at her side (0.2 away, nearer than the near-side distance
    // 0.5) while she faces right: the base takes the facing as the approach
    // side, she keeps where she stands (left of it).
    LKF_Daska* daska = make<LKF_Daska>(Vec3d(-0.2f, 0.0f, 0.0f));
    LKF_InteractiveGenComponent* interactive = placeInteractive(0.0f, 26, 9);
    interactive->setInteractionDistance(0.8f);
    daska->getInteractionOffset(interactive->GetActor()->getRef(), true);
    EXPECT_TRUE(daska->m_approachFromLeft);
}
} // namespace
} // namespace ZOR::TavishTest
