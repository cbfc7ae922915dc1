#include "AnimTreeTestSupport.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnimInterpolateCursor.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnimProceduralSmooth.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayOnOff.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZOR
{
namespace
{
using Result = AnimTreeResult;
using AnimTreeTest::OneSecondSet;

// The input "c" read as it is (over -10..10).
void identityInput(ProceduralInputData& data, const char* name = "c")
{
    data.setInputName(StringID(name));
    data.setInputRange(-10.0f, 10.0f);
    data.setOutputRange(-10.0f, 10.0f);
}

template <class TemplateClass = AnimTreeNodePlayAnim_Template>
struct LeafRig
{
    explicit LeafRig(const char* anim, bool withCursorInput = false)
    {
        nodeTemplate.m_animName = StringID(anim);
        if (withCursorInput)
            identityInput(nodeTemplate.m_cursorInput);
        inputs.push_back(Input(StringID("c"), 0.0f));
    }
    // Makes, binds, loads and activates the leaf.
    void start()
    {
        node.reset(static_cast<AnimTreeNodePlayAnim*>(nodeTemplate.createNode()));
        node->createFromTemplate(&nodeTemplate);
        BlendTreeInitData<Result> data;
        data.m_inputs = &inputs;
        node->init(&data, &nodeTemplate);
        node->onLoadResource(&set.load);
        node->onBecomeActive(inputs);
    }
    const Result& update(f32 dt)
    {
        result.clear();
        node->updateResult(dt, inputs, &result);
        return result;
    }
    f32 cursor() const { return node->m_frameInfo.m_cursor; }

    OneSecondSet set;
    TemplateClass nodeTemplate;
    InputList inputs;
    std::unique_ptr<AnimTreeNodePlayAnim> node;
    Result result;
};

TEST(AnimTreeNodePlayAnim, ShowsTheFirstFrameThenAdvancesAndReportsTheEnd)
{
    LeafRig<> rig("walk");
    rig.start();
    EXPECT_TRUE(rig.node->validate());
    const Result& first = rig.update(0.25f);
    ASSERT_EQ(first.m_resultLeaves.size(), 1u);
    EXPECT_EQ(first.m_resultLeaves[0].m_frameInfo, &rig.node->m_frameInfo);
    EXPECT_EQ(first.m_resultLeaves[0].m_weight, 1.0f);
    EXPECT_TRUE(first.m_resultLeaves[0].m_usePatches);
    EXPECT_EQ(rig.node->m_frameInfo.m_curTime, 0.0f);
    EXPECT_EQ(rig.update(0.25f).m_cursor, 0.25f);
    EXPECT_FALSE(rig.result.m_isFinished);
    EXPECT_FALSE(rig.result.m_isLooped);
    rig.update(0.5f);
    EXPECT_TRUE(rig.update(0.5f).m_isFinished);

    // A looping sub-animation never reports finished.
    LeafRig<> loop("run");
    loop.start();
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(loop.update(0.3f).m_isFinished);
    EXPECT_TRUE(loop.result.m_isLooped);

    // With a cursor input the first update already follows it.
    LeafRig<> driven("walk", true);
    driven.inputs[0].setValue(0.5f);
    driven.start();
    EXPECT_TRUE(driven.node->m_frameInfo.m_procedural);
    EXPECT_NEAR(driven.update(0.1f).m_cursor, 0.5f, 1e-6f);
}

TEST(AnimTreeNodePlayAnim, CursorInputsClampOrWrap)
{
    struct Case
    {
        const char* anim;
        f32 input;
        f32 cursor;
    };
    const Case cases[] = {
        {"walk", 1.3f, 1.0f}, {"walk", -0.2f, 0.0f}, {"walk", 0.4f, 0.4f}, {"run", 1.3f, 0.3f}, {"run", -0.25f, -0.25f},
    };
    for (const Case& c : cases)
    {
        LeafRig<> rig(c.anim, true);
        rig.inputs[0].setValue(c.input);
        rig.start();
        rig.update(0.1f);
        EXPECT_NEAR(rig.cursor(), c.cursor, 1e-5f) << c.anim << " " << c.input;
    }
}

TEST(AnimTreeNodePlayAnim, RateInputsIntegrateOverTheStep)
{
    // Input 0.25 over 0..1 maps to 0.5 over 0..2; as a rate it adds 0.5 per
    // second to the cursor it starts from.
    LeafRig<> speed("walk");
    ProceduralInputData& cursor = speed.nodeTemplate.m_cursorInput;
    cursor.setInputName(StringID("c"));
    cursor.setOutputRange(0.0f, 2.0f);
    cursor.setFlags(ProceduralInputData::Flag_IsRate);
    speed.inputs[0].setValue(0.25f);
    speed.start();
    EXPECT_NEAR(speed.update(0.1f).m_cursor, 0.05f, 1e-6f);
    EXPECT_NEAR(speed.update(0.1f).m_cursor, 0.1f, 1e-6f);

    // The play rate: set from the input (0.5 over 0..1 gives 2), or, as a
    // rate, grown from the current rate (1 + 2 x 0.1, then + 0.2 again).
    struct Case
    {
        u8 flags;
        f32 firstRate;
        f32 secondRate;
        f32 curTime; // after the first frame is shown and one step of 0.1 s
    };
    const Case cases[] = {{0, 2.0f, 2.0f, 0.2f}, {ProceduralInputData::Flag_IsRate, 1.2f, 1.4f, 0.14f}};
    for (const Case& c : cases)
    {
        LeafRig<> rig("walk");
        ProceduralInputData& rate = rig.nodeTemplate.m_playRateInput;
        rate.setInputName(StringID("c"));
        rate.setOutputRange(0.0f, 4.0f);
        rate.setFlags(c.flags);
        rig.inputs[0].setValue(0.5f);
        rig.start();
        rig.update(0.1f);
        EXPECT_NEAR(rig.node->m_frameInfo.m_playRate, c.firstRate, 1e-6f) << int(c.flags);
        EXPECT_EQ(rig.node->m_frameInfo.m_curTime, 0.0f);
        rig.update(0.1f);
        EXPECT_NEAR(rig.node->m_frameInfo.m_playRate, c.secondRate, 1e-6f) << int(c.flags);
        EXPECT_NEAR(rig.node->m_frameInfo.m_curTime, c.curTime, 1e-6f) << int(c.flags);
    }
}

TEST(AnimTreeNodePlayAnim, UnboundLeavesAppendNothingAndReloadsKeepTheReverseFlag)
{
    LeafRig<> unbound("nowhere");
    unbound.start();
    EXPECT_FALSE(unbound.node->validate());
    unbound.result.m_cursor = 0.7f;
    unbound.result.m_isFinished = true;
    unbound.node->updateResult(0.1f, unbound.inputs, &unbound.result);
    EXPECT_TRUE(unbound.result.m_resultLeaves.empty());
    EXPECT_EQ(unbound.result.m_cursor, 0.7f);
    EXPECT_TRUE(unbound.result.m_isFinished);

    LeafRig<> rig("walk");
    rig.start();
    rig.node->setReverse(true);
    rig.node->onLoadResource(&rig.set.load);
    EXPECT_TRUE(rig.node->getIsReversed());
}

TEST(AnimTreeNodePlayAnimVariants, InterpolateAndSmoothTheCursor)
{
    // Eased from 0.5 to the input over 0.2 s.
    LeafRig<AnimTreeNodePlayAnimInterpolateCursor_Template> ease("walk", true);
    ease.inputs[0].setValue(1.0f);
    ease.start();
    ease.update(0.1f);
    EXPECT_NEAR(ease.cursor(), 0.75f, 1e-5f);
    ease.update(0.1f);
    EXPECT_NEAR(ease.cursor(), 1.0f, 1e-5f);
    ease.node->onBecomeActive(ease.inputs);
    ease.update(0.3f);
    EXPECT_NEAR(ease.cursor(), 1.0f, 1e-5f);
    // Without interpolation time it is the plain leaf's cursor, input read
    // even without a name (the unnamed mapping gives its minimum output).
    LeafRig<AnimTreeNodePlayAnimInterpolateCursor_Template> direct("walk");
    direct.nodeTemplate.m_interpolationTime = 0.0f;
    direct.start();
    direct.node->m_frameInfo.m_cursor = 0.9f;
    direct.update(0.1f);
    EXPECT_EQ(direct.cursor(), 0.0f);

    // The spring: snaps to the input first (even outside 0..1), then
    // follows it within 0..1.
    LeafRig<AnimTreeNodePlayAnimProceduralSmooth_Template> spring("run", true);
    spring.inputs[0].setValue(1.5f);
    spring.start();
    spring.update(0.1f);
    EXPECT_EQ(spring.cursor(), 1.5f);
    spring.inputs[0].setValue(0.0f);
    auto* smooth = static_cast<AnimTreeNodePlayAnimProceduralSmooth*>(spring.node.get());
    spring.update(0.1f); // v = -180 * 0.1 = -18: far past 0
    EXPECT_EQ(spring.cursor(), 0.0f);
    EXPECT_NEAR(smooth->m_velocity, -18.0f, 1e-4f);
    // From a start inside 0..1 a step of 0 changes nothing.
    LeafRig<AnimTreeNodePlayAnimProceduralSmooth_Template> still("walk", true);
    still.nodeTemplate.m_startPosition = 0.25f;
    still.inputs[0].setValue(1.0f);
    still.start();
    still.update(0.0f);
    auto* stillNode = static_cast<AnimTreeNodePlayAnimProceduralSmooth*>(still.node.get());
    EXPECT_EQ(stillNode->m_position, 0.25f);
    EXPECT_EQ(stillNode->m_velocity, 0.0f);
}

// A lever: "on" plays "run", "off" plays "walk", switching through "lever".
struct LeverRig
{
    LeverRig(bool startOn)
    {
        auto* on = new AnimTreeNodePlayAnim_Template();
        on->m_animName = StringID("run");
        auto* off = new AnimTreeNodePlayAnim_Template();
        off->m_animName = StringID("walk");
        nodeTemplate.m_onNode = on;
        nodeTemplate.m_offNode = off;
        nodeTemplate.m_switchOnAnim.m_animName = StringID("lever");
        nodeTemplate.m_switchOffAnim.m_animName = StringID("lever");
        CriteriaDesc desc;
        desc.m_inputName = StringID("on");
        desc.m_op = CriteriaOperator_Equals;
        desc.m_referenceValue = 1.0f;
        nodeTemplate.m_criteria.push_back(desc);
        inputs.push_back(Input(StringID("on"), startOn ? 1.0f : 0.0f));
        node.reset(static_cast<AnimTreeNodePlayOnOff*>(nodeTemplate.createNode()));
        node->createFromTemplate(&nodeTemplate);
        BlendTreeInitData<Result> data;
        data.m_inputs = &inputs;
        data.m_loadedInPlace = false;
        node->init(&data, &nodeTemplate);
        node->onLoadResource(&set.load);
        node->onBecomeActive(inputs);
    }
    ~LeverRig() { node->free(); }
    void setOn(bool on) { inputs[0].setValue(on ? 1.0f : 0.0f); }
    const Result& update(f32 dt = 0.25f)
    {
        result.clear();
        node->updateResult(dt, inputs, &result);
        return result;
    }

    OneSecondSet set;
    AnimTreeNodePlayOnOff_Template nodeTemplate;
    InputList inputs;
    std::unique_ptr<AnimTreeNodePlayOnOff> node;
    Result result;
};

TEST(AnimTreeNodePlayOnOff, SwitchesThroughItsAnimationsAndPlaysThemBack)
{
    LeverRig rig(true);
    EXPECT_EQ(rig.node->m_state, PlayOnOffState_On);
    rig.update();
    ASSERT_EQ(rig.result.m_resultLeaves.size(), 1u);
    EXPECT_EQ(rig.result.m_resultLeaves[0].m_frameInfo->m_subAnimIndex, 1); // run

    // Off: the switch-off animation from its start to its end, then "off".
    rig.setOn(false);
    rig.update(); // first frame
    EXPECT_EQ(rig.node->m_state, PlayOnOffState_TurningOff);
    rig.update();
    rig.update();
    rig.update();
    rig.update(); // reaches the end: last frame shown, "off" activated
    EXPECT_EQ(rig.node->m_state, PlayOnOffState_Off);
    rig.update();
    EXPECT_EQ(rig.result.m_resultLeaves[0].m_frameInfo->m_subAnimIndex, 0); // walk

    // On then off again half way: the switch-on animation goes back.
    rig.setOn(true);
    rig.update();
    rig.update();
    rig.update(); // at 0.5
    EXPECT_EQ(rig.node->m_state, PlayOnOffState_TurningOn);
    rig.setOn(false);
    rig.update();
    EXPECT_TRUE(rig.node->m_switchOnAnim.getIsReversed());
    EXPECT_EQ(rig.node->m_state, PlayOnOffState_TurningOn);
    rig.update(); // back at its start
    EXPECT_EQ(rig.node->m_state, PlayOnOffState_Off);
    rig.update(); // "off" again, from its first frame
    EXPECT_EQ(rig.result.m_resultLeaves[0].m_frameInfo->m_subAnimIndex, 0);
    EXPECT_FALSE(rig.result.m_isFinished);

    // Off then on again half way: the switch-off animation goes back to
    // "on" without the switch-on animation.
    LeverRig back(true);
    back.update();
    back.setOn(false);
    back.update();
    back.update();
    back.update(); // at 0.5
    back.setOn(true);
    back.update();
    EXPECT_TRUE(back.node->m_switchOffAnim.getIsReversed());
    EXPECT_EQ(back.node->m_state, PlayOnOffState_TurningOff);
    EXPECT_NEAR(back.node->m_switchOffAnim.m_frameInfo.m_curTime, 0.25f, 1e-6f);
    back.update(); // back at its start
    EXPECT_EQ(back.node->m_state, PlayOnOffState_On);
    back.update();
    EXPECT_EQ(back.result.m_resultLeaves[0].m_frameInfo->m_subAnimIndex, 1); // run
}
} // namespace
} // namespace ZOR
