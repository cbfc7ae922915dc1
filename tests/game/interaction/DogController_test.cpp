// What the player asks of the dog controller: whether the dog takes an order
// now or waits at one, the interactive under an order button, the order
// cancel, the item in its mouth and the activity switch.

#include "ItemWorld.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;

namespace
{
// The dog's actor: notes the obey orders it hears.
class DogActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(LKF_EventObey::GetClassCRCStatic()))
        {
            const auto* obey = static_cast<LKF_EventObey*>(event);
            orders.push_back({obey->getOrderKind(), obey->getSender(), obey->getActivator()});
        }
        Actor::onEvent(event);
    }
    struct Order
    {
        u32 kind;
        ObjectRef sender;
        ObjectRef activator;
    };
    std::vector<Order> orders;
};

class DogControllerTest : public ItemWorldTest::ItemWorld
{
protected:
    void SetUp() override
    {
        ItemWorld::SetUp();
        m_dogActor = addActor<DogActor>(0.0f, 0.0f);
        m_dog = add<DOGController>(m_dogActor);
    }

    DogActor* m_dogActor = nullptr;
    DOGController* m_dog = nullptr;
};

TEST_F(DogControllerTest, OrdersAreRefusedOnlyWhileTheDogIsBusy)
{
    const struct
    {
        u32 activity;
        bool accepts;
    } cases[] = {
        {DOG_Activity_Waiting, true},        {DOG_Activity_Roaming, true},   {DOG_Activity_Obey, true},
        {DOG_Activity_PlayWithMaster, true}, {DOG_Activity_Grabbing, false}, {DOG_Activity_GoDepth, false},
        {DOG_Activity_Pulling, false},       {DOG_Activity_Locked, false},   {DOG_Activity_Activate, false},
        {DOG_Activity_Exchange, false},
    };
    for (const auto& c : cases)
    {
        m_dog->SetActivity(c.activity);
        EXPECT_EQ(m_dog->CanAcceptOrder(), c.accepts) << "activity " << c.activity;
    }
    m_dog->SetActivity(DOG_Activity_Slave);
    EXPECT_TRUE(m_dog->CanAcceptOrder());
    m_dog->m_canBeSlaved = false;
    EXPECT_FALSE(m_dog->CanAcceptOrder());

    // Waiting at its target, the dog stays at a ladder but takes a new order
    // at an ordinary item.
    LKF_InteractiveGenComponent* ladder = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 9);
    LKF_InteractiveGenComponent* crate = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    m_dog->SetActivity(DOG_Activity_Obey);
    m_dog->setObeyTarget(refOf(ladder));
    m_dog->m_currentState = &m_dog->m_stateWaitOrder;
    m_dog->m_stateWaitOrder.m_phase = 4;
    EXPECT_FALSE(m_dog->CanAcceptOrder());
    EXPECT_FALSE(m_dog->IsInWaitingOrder()) << "at the target, no longer waiting";
    m_dog->setObeyTarget(refOf(crate));
    EXPECT_TRUE(m_dog->CanAcceptOrder());
    m_dog->m_stateWaitOrder.m_phase = 2;
    EXPECT_TRUE(m_dog->IsInWaitingOrder());
    m_dog->m_currentState = &m_dog->m_stateWait;
    EXPECT_FALSE(m_dog->IsInWaitingOrder());
}

TEST_F(DogControllerTest, SwitchingTheActivityRestartsItsTimeAndMayForgetTheOrder)
{
    LKF_InteractiveGenComponent* target = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    m_dog->SetActivity(DOG_Activity_Obey);
    m_dog->setObeyTarget(refOf(target));
    m_dog->m_activityTime = 3.0f;
    m_dog->SetActivity(DOG_Activity_Obey, true);
    EXPECT_FLOAT_EQ(m_dog->m_activityTime, 3.0f) << "the same activity changes nothing";
    m_dog->SetActivity(DOG_Activity_Roaming, false);
    EXPECT_FLOAT_EQ(m_dog->m_activityTime, 0.0f);
    EXPECT_EQ(m_dog->getObeyTarget(), refOf(target));
    m_dog->SetActivity(DOG_Activity_Obey);
    m_dog->SetActivity(DOG_Activity_Waiting, true);
    EXPECT_EQ(m_dog->getObeyTarget(), ActorRef());
}

TEST_F(DogControllerTest, AnOrderButtonGivesItsInteractiveAndTheCancelEndsOrderMode)
{
    LKF_InteractiveGenComponent* target = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 2);
    Actor* button = addActor(0.0f, 0.0f);
    button->setAABB(AABB(Vec2d(100.0f, 100.0f), Vec2d(164.0f, 164.0f)));
    m_dog->m_boutons.resize(3);
    m_dog->m_boutons[2].m_button = ActorRef(button->getRef());
    m_dog->m_boutons[2].m_interaction = refOf(target);
    EXPECT_EQ(m_dog->BoutonDetectAtPos(Vec2d(120.0f, 150.0f)), refOf(target));
    EXPECT_EQ(m_dog->BoutonDetectAtPos(Vec2d(90.0f, 150.0f)), ActorRef());

    Actor* master = addActor(0.0f, 0.0f);
    m_dog->m_master = ActorRef(master->getRef());
    m_dog->CancelObeyOrder(Vec2d(0.0f, 0.0f));
    EXPECT_TRUE(m_dogActor->orders.empty()) << "outside order mode";
    m_dog->setOrderVisionActive(true);
    m_dog->CancelObeyOrder(Vec2d(0.0f, 0.0f));
    ASSERT_EQ(m_dogActor->orders.size(), 1u);
    EXPECT_EQ(m_dogActor->orders[0].kind, u32(LKF_EventObey::hideTargets));
    EXPECT_EQ(m_dogActor->orders[0].sender, master->getRef());
    EXPECT_EQ(m_dogActor->orders[0].activator, master->getRef());

    // The button of a vanished interactive answers nothing.
    destroyActor(target->getActor());
    EXPECT_EQ(m_dog->BoutonDetectAtPos(Vec2d(120.0f, 150.0f)), ActorRef());
}

TEST_F(DogControllerTest, TheDogCarriesLightItemsAndRefusesHeavyOnes)
{
    auto* own = add<LKF_InteractiveGenComponent>(m_dogActor);
    LKF_InteractiveGenComponent* bone = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 3);
    LKF_InteractiveGenComponent* crate = addItem<LKF_InteractiveGenComponent>(0.0f, 0.0f, 4);
    crate->setHeavy(true);

    bone->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    m_dog->SetItemInMouth(true, refOf(bone));
    EXPECT_TRUE(m_dog->hasItemInMouth());
    EXPECT_TRUE(bone->isGrabbed());
    EXPECT_TRUE(bone->isFree()) << "free for the master to take";
    EXPECT_EQ(own->getStatus(), LKF_InteractiveGenComponent::Status_Taken);

    m_dog->SetItemInMouth(true, refOf(crate));
    EXPECT_FALSE(bone->isGrabbed()) << "the previous item is let go";
    EXPECT_FALSE(m_dog->hasItemInMouth());
    EXPECT_EQ(m_dog->getItemInMouth(), ActorRef());
    EXPECT_TRUE(own->isFree());
}
} // namespace
