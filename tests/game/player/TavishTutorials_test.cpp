// The player's held-item query and the tutorial hints that read the player:
// the throwing hint beside him and the tutorial actor's idle paths.

#include "TavishFixture.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/tuto/LKFThrowTutoComponent.h"
#include "LKF/tuto/LKFTutoActorComponent.h"
#include "engine/events/EventShow.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace ZOR::TavishTest;

namespace
{
class TavishTutorials : public TavishWorld
{
protected:
    // A live item of the type, carried by the character and taken.
    Actor* carry(u32 type)
    {
        auto* interactive = new LKF_InteractiveGenComponent();
        interactive->setItemType(type);
        Actor* item = placeActor(Vec3d(0.0f, 0.0f, 0.0f), {interactive});
        m_tavish->m_carriedItem = ActorRef(item->getRef());
        m_tavish->m_carriedItemPending = false;
        return item;
    }
};

} // namespace

TEST_F(TavishTutorials, ItemAtWaistIsTypeNeedsALiveTakenItemOfTheType)
{
    makeCharacter();
    EXPECT_FALSE(m_tavish->ItemAtWaistIsType(1)); // nothing carried
    Actor* item = carry(1);
    EXPECT_TRUE(m_tavish->ItemAtWaistIsType(1));
    EXPECT_FALSE(m_tavish->ItemAtWaistIsType(2));
    m_tavish->m_carriedItemPending = true; // handed over, not taken yet
    EXPECT_FALSE(m_tavish->ItemAtWaistIsType(1));
    m_tavish->m_carriedItemPending = false;
    m_tavish->m_carriedItem = ActorRef(ObjectRef(0x7FFFFFu)); // no live actor
    EXPECT_FALSE(m_tavish->ItemAtWaistIsType(1));
    (void)item;
}

// The hint stands beside the player (mirrored when he faces left), shows
// while he holds a type-1 item standing still, hides when he moves or drops
// it, restarts when shown again, and never shows after a hit.
TEST_F(TavishTutorials, TheThrowingHintFollowsTheHeldItemAndStopsAfterAHit)
{
    makeCharacter(Vec3d(10.0f, 0.0f, 0.0f));
    manager().setMainActivePlayer(ActorRef(m_character->getRef()));
    m_templates.push_back(std::make_unique<LKFThrowTutoComponent_Template>());
    auto* tpl = static_cast<LKFThrowTutoComponent_Template*>(m_templates.back().get());
    tpl->m_hintOffset = Vec2d(2.0f, 1.0f);
    auto* hint = new LKFThrowTutoComponent();
    hint->setTemplate(tpl);
    Actor* hintActor = placeActor(Vec3d(10.0f, 0.0f, 0.0f), {hint});
    hint->onFinalizeLoad();
    hint->onBecomeActive();
    EXPECT_TRUE(hint->isShown());

    m_character->setIsFlipped(true);
    hint->Update(0.1f); // nothing held: hidden at once
    EXPECT_FLOAT_EQ(hintActor->get2DPos().x, 8.0f);
    EXPECT_FLOAT_EQ(hintActor->get2DPos().y, 1.0f);
    EXPECT_FALSE(hint->isShown());

    carry(LKFThrowTutoComponent::HintItemType);
    m_character->setIsFlipped(false);
    hint->Update(0.1f);
    EXPECT_FLOAT_EQ(hintActor->get2DPos().x, 12.0f);
    EXPECT_TRUE(hint->isShown());

    m_tavish->changeStateWithExit(TavishState::STATE_MOVE);
    m_tavish->m_moveMode = 2;
    ASSERT_TRUE(m_tavish->isMoving());
    hint->Update(0.1f);
    EXPECT_FALSE(hint->isShown());
    m_tavish->changeStateWithExit(TavishState::STATE_IDLE);
    hint->Update(0.1f);
    EXPECT_TRUE(hint->isShown());

    LKF_EventHit hit;
    hint->onEvent(&hit);
    EXPECT_TRUE(hint->isDone());
    for (u32 i = 0; i < 3; ++i)
        hint->Update(0.1f);
    EXPECT_FALSE(hint->isShown());
}

// Without a tutorial path nothing is registered or spawned.
TEST_F(TavishTutorials, ATutorialActorWithoutAPathStaysIdle)
{
    auto* tuto = new LKFTutoActorComponent();
    Actor* owner = placeActor(Vec3d(1.0f, 2.0f, 0.0f), {tuto});
    tuto->onActorLoaded(Pickable::HotReloadType_Default);
    tuto->onFinalizeLoad();
    EXPECT_FALSE(tuto->isPoolRegistered());
    tuto->Update(0.1f);
    EXPECT_FALSE(tuto->getTutoActor().isValid());
    EXPECT_FALSE(tuto->isReady());
    EventShow show(0.5f, 0.0f);
    owner->onEvent(&show); // nothing to pass it to
    tuto->onStartDestroy(false);
    EXPECT_FALSE(tuto->isPoolRegistered());
}

// While shown, the hint hides once the player is farther than its distance
// (100) in x from where the hint was placed (not from where he started), and
// takes his flip meanwhile.
TEST_F(TavishTutorials, TheThrowingHintHidesPastItsDistanceFromWhereItWasPlaced)
{
    makeCharacter(Vec3d(10.0f, 0.0f, 0.0f));
    manager().setMainActivePlayer(ActorRef(m_character->getRef()));
    m_templates.push_back(std::make_unique<LKFThrowTutoComponent_Template>());
    auto* tpl = static_cast<LKFThrowTutoComponent_Template*>(m_templates.back().get());
    auto* hint = new LKFThrowTutoComponent();
    hint->setTemplate(tpl);
    Actor* hintActor = placeActor(Vec3d(20.0f, 0.0f, 0.0f), {hint});
    hintActor->setWorldInitialPos(Vec3d(20.0f, 0.0f, 0.0f), false, nullptr, false);
    hint->onFinalizeLoad();
    hint->onBecomeActive();
    carry(LKFThrowTutoComponent::HintItemType);
    hint->Update(0.1f);
    EXPECT_TRUE(hint->isShown());
    m_character->setPos(Vec3d(119.0f, 0.0f, 0.0f)); // 99 from the hint's place
    hint->Update(0.1f);
    EXPECT_TRUE(hint->isShown());
    m_character->setIsFlipped(true);
    hint->Update(0.1f);
    EXPECT_TRUE(hintActor->isFlipped());
    m_character->setPos(Vec3d(121.0f, 0.0f, 0.0f)); // 101
    hint->Update(0.1f);
    EXPECT_FALSE(hint->isShown());
}
