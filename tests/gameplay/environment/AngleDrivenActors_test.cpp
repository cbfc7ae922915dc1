// Actors whose angle drives or is driven: the animation cursor chosen by the
// actor's rotation.

#include "../trigger/TriggerTestSupport.h"
#include "SkeletalRig.h"

#include "engine/animation/AnimLightComponent.h"
#include "engine/physics/PhysWorld.h"
#include "gameplay/Components/Environment/AngleAnimatedComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"

#include <cmath>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
// The physics world outlives the fixture's actors (a base made first).
struct AngleDrivenWorldHolder
{
    PhysWorld m_world;
};

class AngleDrivenTest : public AngleDrivenWorldHolder, public TriggerWorld
{
protected:
    AngleDrivenTest()
    {
        registerPlatformComponents(m_components, m_componentTemplates);
        if (m_components.getClassInfo(AnimLightComponent::GetClassCRCStatic()) == nullptr)
            m_components.RegisterObject<AnimLightComponent>(AnimLightComponent::GetClassCRCStatic());
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        m_rig = std::make_unique<test::SkeletalRig>(std::vector<const char*>{"root"});
        test::RigTrackDesc turn;
        turn.name = "turn";
        turn.bones = {{{0, 0, 0, 0}}};
        turn.lastFrame = 10;
        m_rig->addTrack(turn);
    }

    // An actor of the cursor component, with an animation playing or none.
    AngleAnimatedComponent* cursor(bool forward, bool animated)
    {
        auto* tpl = new AngleAnimatedComponent_Template();
        tpl->m_forward = forward;
        auto* component = new AngleAnimatedComponent();
        if (!animated)
        {
            m_owner = owner("turned", {tpl}, {component});
            return component;
        }
        m_owner = owner("turned", {new AnimLightComponent_Template(), tpl}, {new AnimLightComponent(), component});
        m_anim = m_owner->GetComponent<AnimLightComponent>();
        m_rig->attach(*m_anim);
        m_anim->setFlag(AnimLightComponent::Flag_ForceSync, true);
        m_anim->Update(0.0f);
        return component;
    }

    std::unique_ptr<test::SkeletalRig> m_rig;
    Recorder* m_owner = nullptr;
    AnimLightComponent* m_anim = nullptr;
};

TEST_F(AngleDrivenTest, TheActorsAngleAroundOneTurnIsTheCursorOfItsAnimations)
{
    struct Case
    {
        f32 angle;
        f32 forward;
        f32 backward;
    };
    const f32 turn = 6.2831855f;
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},           {-turn, 1.0f, 0.0f}, // fmod gives 0 (or -0), plus a turn
        {turn * 1.25f, 0.25f, 0.75f}, {-turn * 0.25f, 0.75f, 0.25f}, {turn * 0.5f, 0.5f, 0.5f},
    };
    AngleAnimatedComponent* forward = cursor(true, false);
    AngleAnimatedComponent* backward = cursor(false, false);
    for (const Case& c : cases)
    {
        EXPECT_NEAR(forward->getFrameRatio(c.angle), c.forward, 1e-5f) << c.angle;
        EXPECT_NEAR(backward->getFrameRatio(c.angle), c.backward, 1e-5f) << c.angle;
    }
    // Without an animation the update has nothing to drive.
    backward->Update(0.1f);

    AngleAnimatedComponent* driven = cursor(true, true);
    ASSERT_GT(m_anim->getSubAnimsToPlay().size(), 0u);
    m_owner->setAngle(turn * 1.25f);
    driven->Update(0.1f);
    for (const auto& playing : m_anim->getSubAnimsToPlay())
        EXPECT_NEAR(playing.m_subAnimFrameInfo.m_cursor, 0.25f, 1e-5f);
}
} // namespace
