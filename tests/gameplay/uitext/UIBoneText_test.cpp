// Text attached to a bone: the text box of an actor follows one bone of the
// actor's skeletal animation, in UI units (64 a unit, y downwards) for a UI
// text box and in world units for a world text box, which wins when the
// actor has both; writing starts one frame after the bone data is valid.

#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/UI/TextBoxAttachedToBoneComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include "EngineObjects.h"
#include "SkeletalRig.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
class UIBoneTextTest : public ::testing::Test
{
protected:
    UIBoneTextTest() { String8::createThreadsData(); }
    ~UIBoneTextTest() override
    {
        delete m_actor;
        String8::deleteThreadsData();
    }

    template <typename T>
    T* add(T* component, const ActorComponent_Template* tpl)
    {
        component->setActor(m_actor);
        component->setTemplate(tpl);
        m_actor->addComponent(component);
        return component;
    }

    // The actor with its animation, the text boxes asked for and the
    // follower of the bone named `bone`, loaded; the rig's "hook" bone lies
    // one unit right and two up of the root.
    void build(bool uiText, bool worldText, const char* bone = "hook")
    {
        m_actor = new Actor();
        m_anim = add(new AnimLightComponent(), &m_animTemplate);
        if (uiText)
            m_uiText = add(new UITextBox(), &m_uiTemplate);
        if (worldText)
            m_worldText = add(new TextBoxComponent(), &m_worldTemplate);
        m_follower = add(new TextBoxAttachedToBoneComponent(), &m_followerTemplate);
        m_followerTemplate.m_boneName = StringID(bone);
        for (ActorComponent* component : m_actor->getComponents())
            component->onActorLoaded(Pickable::HotReloadType_None);
        test::RigTrackDesc pose;
        pose.name = "pose";
        pose.bones = {{{0, 0, 0, 0}}, {{0, 1, -2, 0}}};
        pose.lastFrame = 30;
        m_rig.addTrack(pose);
        m_rig.attach(*m_anim);
        m_follower->onResourceReady();
        m_anim->Update(0.0f);
    }

    EngineObjects m_objects{false};
    test::SkeletalRig m_rig{{"root", "hook"}};
    AnimLightComponent_Template m_animTemplate;
    UITextBox_Template m_uiTemplate;
    TextBoxComponent_Template m_worldTemplate;
    TextBoxAttachedToBoneComponent_Template m_followerTemplate;
    Actor* m_actor = nullptr;
    AnimLightComponent* m_anim = nullptr;
    UITextBox* m_uiText = nullptr;
    TextBoxComponent* m_worldText = nullptr;
    TextBoxAttachedToBoneComponent* m_follower = nullptr;
};

TEST_F(UIBoneTextTest, AUITextFollowsTheBoneInUIUnitsFromTheSecondFrame)
{
    build(true, false);
    ASSERT_NE(m_follower->getBoneIndex(), TextBoxAttachedToBoneComponent::NoBone);
    Vec2d bone;
    ASSERT_TRUE(m_anim->getBonePos(static_cast<u32>(m_follower->getBoneIndex()), bone, false));
    ASSERT_NEAR(bone.x, 1.0f, 1e-4f);
    ASSERT_NEAR(bone.y, 2.0f, 1e-4f);

    m_follower->Update(0.0f); // the bone data has just become valid
    EXPECT_EQ(m_uiText->m_animOffset, Vec2d(0.0f, 0.0f));
    m_follower->Update(0.0f);
    EXPECT_NEAR(m_uiText->m_animOffset.x, 64.0f, 1e-2f);
    EXPECT_NEAR(m_uiText->m_animOffset.y, -128.0f, 1e-2f);
}

TEST_F(UIBoneTextTest, AWorldTextWinsAndFollowsInWorldUnits)
{
    build(true, true);
    m_follower->Update(0.0f);
    m_follower->Update(0.0f);
    EXPECT_NEAR(m_worldText->m_animOffset.x, 1.0f, 1e-4f);
    EXPECT_NEAR(m_worldText->m_animOffset.y, 2.0f, 1e-4f);
    EXPECT_EQ(m_uiText->m_animOffset, Vec2d(0.0f, 0.0f));
}

TEST_F(UIBoneTextTest, AnUnknownBoneLeavesTheTextAlone)
{
    build(true, false, "missing");
    EXPECT_EQ(m_follower->getBoneIndex(), TextBoxAttachedToBoneComponent::NoBone);
    m_follower->Update(0.0f);
    m_follower->Update(0.0f);
    EXPECT_EQ(m_uiText->m_animOffset, Vec2d(0.0f, 0.0f));
}
} // namespace
} // namespace ZOR
