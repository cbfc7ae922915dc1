#include "../../support/BigEndianBytes.h"
#include "AnimRigTestSupport.h"
#include "ComponentTestSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/AnimatedWithSubstitionTemplatesComponent.h"
#include "engine/actors/components/IUpdateAnimInputCriteria.h"
#include "engine/animation/AnimMeshScene.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/blendTree/AnimTree/AnimTreeLoadResource.h"
#include "engine/blendTree/AnimTree/AnimTreeNodePlayAnim.h"
#include "engine/blendTree/BlendTreeFactories.h"
#include "engine/blendTree/BlendTreeNodeBlendBranches.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
u32 id(const char* name)
{
    return StringID(name).getId();
}

struct AnimFactories
{
    ObjectFactory templates{"AnimTreeNode"};
    ObjectFactory nodes{"AnimTreeNodeInstance"};
    AnimFactories() { registerAnimTreeNodes(templates, nodes); }
};

AnimFactories& animFactories()
{
    static AnimFactories s_factories;
    return s_factories;
}

// A play-anim node as cooked: no inputs, weight 1, patches and events.
void playAnim(BigEndianBytes& bytes, const char* name, const char* anim)
{
    bytes.u32be(AnimTreeNodePlayAnim_Template::GetClassCRCStatic()).u32be(id(name)).u32be(id(anim));
    bytes.u32be(1).u32be(1);
    for (int input = 0; input < 2; ++input)
    {
        bytes.u32be(0xFFFFFFFFu).f32be(0.0f).f32be(1.0f).f32be(0.0f).f32be(1.0f);
        bytes.u32be(0).u32be(0).u32be(0).u32be(0);
        bytes.u32be(0).u32be(0).f32be(0.0f);
    }
    bytes.f32be(1.0f);
}

// Nodes "idle" (walk), "running" (run), "pull" (lever); no transitions.
std::string cookedTree()
{
    BigEndianBytes bytes;
    bytes.u32be(1);
    bytes.u32be(3);
    playAnim(bytes, "idle", "walk");
    playAnim(bytes, "running", "run");
    playAnim(bytes, "pull", "lever");
    bytes.u32be(0).u32be(0); // transitions, layers
    return bytes.data;
}

u32 bitsOf(f32 value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// Records the EventAnimChanged names its actor receives.
class AnimChangedLog : public ActorComponent
{
public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventAnimChanged::GetClassCRCStatic()))
            names.push_back(static_cast<EventAnimChanged*>(event)->getAnim());
    }
    std::vector<StringID> names;
};

// The engine's event classes, which actors need to register listeners.
struct EventClasses
{
    EventClasses()
    {
        registerEngineEventClasses(factory);
        previous = getEventFactory();
        setEventFactory(&factory);
    }
    ~EventClasses() { setEventFactory(previous); }
    ObjectFactory factory{"testEvents"};
    ObjectFactory* previous = nullptr;
};

class CountingUpdater : public IUpdateAnimInputCriteria
{
public:
    void updateAnimInput() override { ++calls; }
    u32 calls = 0;
};

AnimTreeNodePlayAnim_Template* playAnimNode(const char* anim)
{
    AnimTreeNodePlayAnim_Template* node = new AnimTreeNodePlayAnim_Template();
    node->m_animName = StringID(anim);
    return node;
}

// A character with a tree of three one-second sub-animations and two
// inputs, "speed" (float) and "mode" (unsigned), built in memory; the tree
// adds a fourth node "move" that blends walk (speed 0) into run (speed 1).
// Its skeleton is "root" -> "arm", posed by the sub-animations with the arm
// at 0 (walk), 1 (run) and -1 (lever) radian.
template <class C, class T>
struct TreeCharacter
{
    // With transitionFlags set (not ~0), a transition from "idle" to
    // "running" asks for a 6-frame blend with those flags.
    explicit TreeCharacter(u32 transitionFlags = ~0u)
    {
        for (const char* name : {"walk", "run", "lever"})
        {
            SubAnim_Template* s = tpl.m_subAnimSetTemplate.m_subAnims.emplace_back();
            s->m_name = StringID(name);
            s->m_loop = StringID(name) == StringID("run");
        }
        tpl.m_inputDescs.push_back(InputDesc(StringID("speed"), InputType_Float));
        tpl.m_inputDescs.push_back(InputDesc(StringID("mode"), InputType_U32));
        const std::string tree = cookedTree();
        ArchiveMemory archive(reinterpret_cast<const u8*>(tree.data()), static_cast<i32>(tree.size()));
        CSerializerObjectBinary reader(&archive, false);
        tpl.m_treeTemplate.m_nodeFactory = &animFactories().templates;
        tpl.m_treeTemplate.m_nodeInstanceFactory = &animFactories().nodes;
        tpl.m_treeTemplate.Serialize(&reader, ESerialize_Data_Load);
        EXPECT_FALSE(reader.hasFailed());
        using Branches = BlendTreeNodeBlendBranches_Template<AnimTreeResult>;
        Branches* move = new Branches();
        move->m_nodeName = StringID("move");
        move->m_inputName = StringID("speed");
        move->m_children.push_back(playAnimNode("walk"));
        move->m_children.push_back(playAnimNode("run"));
        move->m_leaves.resize(2);
        move->m_leaves[0].m_position = 0.0f;
        move->m_leaves[1].m_position = 1.0f;
        tpl.m_treeTemplate.m_nodeTemplates.push_back(move);
        if (transitionFlags != ~0u)
        {
            BlendTreeTransition_Template<AnimTreeResult>* t = tpl.m_treeTemplate.m_transitions.emplace_back();
            t->m_fromNodes.push_back(StringID("idle"));
            t->m_toNodes.push_back(StringID("running"));
            t->m_blendFrames = 6;
            t->m_transitionFlags = transitionFlags;
        }
        tpl.onTemplateLoaded(false);
        EXPECT_TRUE(tpl.isTreeLinked());
        rig.skeleton.setSkeleton(animrigtest::makeChain({"root", "arm"}));
        const i16 armAngles[] = {0, 1000, -1000};
        u32 track = 0;
        for (SubAnim_Template& s : tpl.m_subAnimSetTemplate.m_subAnims)
        {
            s.m_startTime = 0.0f;
            s.m_stopTime = 1.0f;
            s.m_trackResource = rig.addTrack(animrigtest::makeTrack({{0, 0, 0}, {0, 0, armAngles[track++]}}));
        }

        log = new AnimChangedLog();
        log->setActor(&actor);
        actor.addComponent(log);
        actor.registerEvent(EventAnimChanged::GetClassCRCStatic(), log);
        anim = new C();
        anim->setTemplate(&tpl);
        anim->setActor(&actor);
        actor.addComponent(anim);
        anim->getSubAnimSet().m_localPackage.m_skeletonResource = ResourceID(&rig.skeleton);
        anim->onActorLoaded(Pickable::HotReloadType_None);
        anim->createAnimMeshScene();
        AnimTreeLoadResource load;
        load.m_subAnimSet = &anim->getSubAnimSet();
        if (anim->getTree() != nullptr)
            anim->getTree()->onLoadResource(&load);
    }
    ~TreeCharacter() { actor.unregisterEvent(EventAnimChanged::GetClassCRCStatic(), log); }

    // The frame steps of the base's update.
    void frame(f32 dt)
    {
        anim->updateData(dt);
        anim->processAnim();
        anim->updateAnimTime(dt);
    }
    // Names of the sub-animations handed to the base.
    std::vector<StringID> played() const
    {
        std::vector<StringID> names;
        for (const AnimLightFrameInfo& entry : anim->getSubAnimsToPlay())
        {
            const SubAnim* s = entry.m_subAnimFrameInfo.getSubAnim();
            names.push_back(s != nullptr && s->getTemplate() != nullptr ? s->getTemplate()->m_name : StringID());
        }
        return names;
    }
    u32 input(const char* name) const { return anim->getInputs()[anim->findInputIndex(StringID(name))].getValueU32(); }

    EventClasses events;
    animrigtest::RigResources rig;
    T tpl;
    Actor actor;
    AnimChangedLog* log = nullptr; // both owned by the actor
    C* anim = nullptr;
};

using Character = TreeCharacter<AnimatedComponent, AnimatedComponent_Template>;
using SubstCharacter =
    TreeCharacter<AnimatedWithSubstitionTemplatesComponent, AnimatedWithSubstitionTemplatesComponent_Template>;
} // namespace

TEST(AnimatedComponent, InputsAreSetByNamePositionAndEventsBitForBit)
{
    Character c;
    ASSERT_EQ(c.anim->getInputs().size(), 2u);
    EXPECT_EQ(c.anim->findInputIndex(StringID("mode")), 1u);
    EXPECT_EQ(c.tpl.findInputIndex(StringID("speed")), 0u);
    EXPECT_EQ(c.anim->findInputIndex(StringID("missing")), AnimatedComponent::NoInput);

    c.anim->setInput(StringID("speed"), 2.5f);
    c.anim->setInputFromIndex(1u, 7u);
    EXPECT_EQ(c.input("speed"), bitsOf(2.5f));
    EXPECT_EQ(c.input("mode"), 7u);

    // A float event aimed at the unsigned input stores the float's bits.
    EventSetFloatInput setFloat;
    setFloat.setInputId(StringID("mode"));
    setFloat.setValue(1.0f);
    c.actor.onEvent(&setFloat);
    EXPECT_EQ(c.input("mode"), 0x3F800000u);
    EventSetUintInput setUint;
    setUint.setInputId(StringID("speed"));
    setUint.setValue(3u);
    c.actor.onEvent(&setUint);
    EXPECT_EQ(c.input("speed"), 3u);

    // Indices at or past the count, as gameplay keeps for a missing name,
    // and unknown names change nothing.
    for (u32 index : {2u, 3u, 1000u, AnimatedComponent::NoInput})
    {
        c.anim->setInputFromIndex(index, 9.0f);
        c.anim->setInputFromIndex(index, 9u);
    }
    c.anim->setInput(StringID("missing"), 9u);
    setUint.setInputId(StringID("missing"));
    c.actor.onEvent(&setUint);
    EXPECT_EQ(c.input("speed"), 3u);
    EXPECT_EQ(c.input("mode"), 0x3F800000u);
    EXPECT_EQ(c.anim->getInputs().size(), 2u);
}

TEST(AnimatedComponent, RequestsSelectTreeNodesAndLeavingSubAnimsAreAnnounced)
{
    Character c;
    // The first node is requested at load and plays at the first update,
    // even with a zero step.
    EXPECT_EQ(c.anim->getLastAnimSet(), StringID("idle"));
    c.frame(0.0f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("walk")});
    EXPECT_EQ(c.anim->getNumAnimsPlaying(), 1u);
    EXPECT_EQ(c.anim->getAnimsPlayingName(0), StringID("idle"));
    EXPECT_FALSE(c.anim->getAnimsPlayingName(1).isValid());
    EXPECT_EQ(c.anim->getNumAnims(), 4u);
    EXPECT_EQ(c.anim->getAnimsName(2), StringID("pull"));
    EXPECT_FALSE(c.anim->getAnimsName(4).isValid());

    // Two requests before one update: only the second reaches the tree.
    c.anim->setAnim(StringID("pull"));
    c.anim->setAnim(StringID("running"));
    EXPECT_EQ(c.anim->getLastAnimSet(), StringID("running"));
    EXPECT_FALSE(c.anim->isMainNodeFinished()); // a request waits
    c.frame(0.1f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("run")});
    // "walk" left the result: announced once, under its own name.
    EXPECT_EQ(c.log->names, std::vector<StringID>{StringID("walk")});
    c.frame(0.1f);
    EXPECT_EQ(c.log->names.size(), 1u);

    // A paused actor keeps its pose: a request is passed on but takes
    // effect at the first non-zero step.
    c.anim->setAnim(StringID("pull"));
    c.frame(0.0f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("run")});
    c.frame(0.1f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("lever")});
    EXPECT_EQ(c.log->names.back(), StringID("run"));

    // Playing "pull" (a one-second sub-animation that does not loop) to
    // its end finishes the main node.
    EXPECT_FALSE(c.anim->isAnimToPlayFinished());
    for (int i = 0; i < 12; ++i)
        c.frame(0.1f);
    EXPECT_TRUE(c.anim->isAnimToPlayFinished());
    EXPECT_TRUE(c.anim->isNodeValid(StringID("pull")));
    EXPECT_FALSE(c.anim->isNodeValid(StringID("lever")));
    EXPECT_NEAR(c.anim->getAnimDuration(StringID("run")), 1.0f, 1e-6f);
}

// The played index of a sub-animation is found among the played cursors by
// their sub-animations' names, whatever the tree nodes that play them are
// called.
TEST(AnimatedComponent, CurSubAnimIndexLooksUpPlayedSubAnimsNotTreeNodes)
{
    Character c;
    c.frame(0.0f);
    EXPECT_EQ(c.anim->getCurSubAnimIndex(StringID("walk")), 0);
    EXPECT_EQ(c.anim->getCurSubAnimIndex(StringID("idle")), -1) << "a node, not a sub-animation";

    c.anim->setAnim(StringID("move"));
    c.anim->setInput(StringID("speed"), 0.5f);
    c.frame(0.1f);
    const std::vector<StringID> played = c.played();
    ASSERT_EQ(played.size(), 2u);
    for (u32 i = 0; i < played.size(); ++i)
        EXPECT_EQ(c.anim->getCurSubAnimIndex(played[i]), static_cast<i32>(i));
    EXPECT_EQ(c.anim->getCurSubAnimIndex(StringID("move")), -1);
    EXPECT_EQ(c.anim->getCurSubAnimIndex(StringID("lever")), -1);
}

TEST(AnimatedComponent, BlendWeightsFollowTheInputAndPoseTheBones)
{
    Character c;
    c.anim->setFlag(AnimLightComponent::Flag_ForceSync, true); // frames built in Update
    c.anim->setAnim(StringID("move"));
    struct Case
    {
        f32 speed;
        f32 armAngle;
    };
    for (const Case& k : {Case{0.25f, 0.25f}, Case{0.75f, 0.75f}, Case{0.0f, 0.0f}})
    {
        c.anim->setInput(StringID("speed"), k.speed);
        c.anim->Update(0.1f);
        f32 walk = 0.0f;
        f32 run = 0.0f;
        for (const AnimLightFrameInfo& entry : c.anim->getSubAnimsToPlay())
        {
            const StringID name = entry.m_subAnimFrameInfo.getSubAnim()->getTemplate()->m_name;
            (name == StringID("walk") ? walk : run) += entry.m_weight;
        }
        EXPECT_NEAR(walk, 1.0f - k.speed, 1e-5f) << k.speed;
        EXPECT_NEAR(run, k.speed, 1e-5f) << k.speed;
        const AnimFrameData& frame = c.anim->getMeshScene()->m_info.getCurrentFrame();
        ASSERT_EQ(frame.m_bones.size(), 2u);
        EXPECT_NEAR(frame.m_bones[1].m_angle, k.armAngle, 1e-3f) << k.speed;
        EXPECT_NEAR(frame.m_bones[0].m_pos.x, 0.0f, 1e-5f);
        EXPECT_NEAR(frame.m_bones[0].m_pos.y, 0.0f, 1e-5f);
    }
}

TEST(AnimatedComponent, DirectPlayBypassesTheTreeWhichResumesAfterwards)
{
    Character c;
    c.frame(0.1f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("walk")});
    // A cinematic sequence names sub-animations of the set directly.
    c.anim->m_directPlay = 1;
    EXPECT_TRUE(c.anim->setAnim(StringID("lever"), 0, false, 0));
    c.frame(0.1f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("lever")});
    EXPECT_EQ(c.anim->getTree()->m_requestedNode, StringID()); // the tree was not asked
    c.anim->m_directPlay = 0;
    c.frame(0.1f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("walk")});
}

TEST(AnimatedComponent, TransitionsBlendThePoseAndMayCarryThePhaseOver)
{
    for (u32 flags : {0u, 1u})
    {
        Character c(flags);
        for (int i = 0; i < 4; ++i)
            c.frame(0.1f);
        EXPECT_EQ(c.anim->getBlendFrames(), 0.0f);
        c.anim->setAnim(StringID("running"));
        c.frame(0.1f);
        ASSERT_EQ(c.played(), std::vector<StringID>{StringID("run")});
        EXPECT_EQ(c.anim->getBlendFrames(), 6.0f) << flags;
        const f32 runTime = c.anim->getSubAnimsToPlay()[0].m_subAnimFrameInfo.m_curTime;
        const f32 saved = c.anim->getTree()->m_savedCursor;
        EXPECT_GT(saved, 0.25f);
        if (flags == 1u)
            EXPECT_NEAR(runTime, saved, 1e-5f); // run goes on at walk's phase
        else
            EXPECT_LT(runTime, 0.15f); // run starts from its beginning
    }
}

// A paused frame does not run the tree, so it does not take up the last
// blend decision again: the blend the transition started goes on as it was.
TEST(AnimatedComponent, APausedFrameLeavesTheRunningBlendAlone)
{
    Character c(1u);
    for (int i = 0; i < 4; ++i)
        c.frame(0.1f);
    c.anim->setAnim(StringID("running"));
    c.frame(0.1f);
    ASSERT_NE(c.anim->getMeshScene(), nullptr);
    AnimInfo& info = c.anim->getMeshScene()->m_info;
    // Where the blend had got to when the game paused.
    info.m_prevFactor = 0.5f;
    c.frame(0.0f);
    EXPECT_EQ(info.m_prevFactor, 0.5f);
}

TEST(AnimatedComponent, InputUpdaterIsAskedOnlyOnRealSteps)
{
    Character c;
    CountingUpdater first;
    CountingUpdater second;
    c.anim->setInputUpdater(&first);
    c.anim->setInputUpdater(&second); // the last one installed is called
    c.frame(0.0f);
    c.frame(0.1f);
    c.frame(0.1f);
    EXPECT_EQ(first.calls, 0u);
    EXPECT_EQ(second.calls, 2u);
}

TEST(AnimatedWithSubstitionTemplatesComponent, SelectedListSubstitutesRequestedNames)
{
    SubstCharacter c;
    // List 0 maps idle -> pull (twice: the first entry wins), list 1 maps
    // idle -> running.
    auto& lists = c.anim->getSubstLists();
    lists.resize(2);
    for (const auto& [list, from, to] :
         {std::tuple{0u, "idle", "pull"}, std::tuple{0u, "idle", "running"}, std::tuple{1u, "idle", "running"}})
    {
        AnimSubst* s = lists[list].m_substs.emplace_back();
        s->m_untemplated = StringID(from);
        s->m_templated = StringID(to);
    }
    auto select = [&c](bool enable, u32 index)
    {
        EventChangeSubstitutionTemplateAnim event;
        event.setEnable(enable);
        event.setTemplateIndex(index);
        c.actor.onEvent(&event);
    };
    c.frame(0.0f);

    select(true, 0);
    c.anim->setAnim(StringID("idle"));
    c.frame(0.1f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("lever")});
    EXPECT_EQ(c.anim->getLastAnimSet(), StringID("idle")); // the caller's name
    // Another list changes the answer, not the node playing.
    select(true, 1);
    EXPECT_EQ(c.anim->getLastAnimSet(), StringID("pull"));
    EXPECT_EQ(c.anim->AnimSubstsTemplates_GetUntemplated(StringID("running")), StringID("idle"));
    c.frame(0.1f);
    EXPECT_EQ(c.played(), std::vector<StringID>{StringID("lever")});

    // No list, or an index past the lists: names go through unchanged.
    for (auto [enable, index] : {std::pair{false, 0u}, std::pair{true, 2u}, std::pair{true, 0xFFFFFFFEu}})
    {
        select(enable, index);
        EXPECT_EQ(c.anim->AnimSubstsTemplates_GetTemplated(StringID("idle")), StringID("idle")) << index;
        c.anim->setAnim(StringID("idle"));
        c.frame(0.1f);
        EXPECT_EQ(c.played(), std::vector<StringID>{StringID("walk")}) << index;
        EXPECT_EQ(c.anim->getLastAnimSet(), StringID("idle")) << index;
        c.anim->setAnim(StringID("running"));
        c.frame(0.1f);
    }
}
} // namespace ZOR

namespace ZOR
{
TEST(AnimatedWithSubstitionTemplatesComponent, CurSubAnimAnswersTheCursorOfTheSubstitute)
{
    SubstCharacter c;
    AnimSubst* s = c.anim->getSubstLists().emplace_back()->m_substs.emplace_back();
    s->m_untemplated = StringID("walk");
    s->m_templated = StringID("run");
    c.anim->setAnim(StringID("move"));
    c.anim->setInput(StringID("speed"), 0.5f);
    c.frame(0.1f);
    ASSERT_EQ(c.played(), (std::vector<StringID>{StringID("walk"), StringID("run")}));
    auto name = [&c](u32 i)
    {
        const SubAnim* sub = c.anim->getCurSubAnim(i);
        return sub != nullptr ? sub->getTemplate()->m_name : StringID();
    };
    EXPECT_EQ(name(0), StringID("walk"));
    EXPECT_EQ(name(1), StringID("run"));
    EXPECT_FALSE(name(2).isValid());

    EventChangeSubstitutionTemplateAnim select;
    select.setEnable(true);
    select.setTemplateIndex(0);
    c.actor.onEvent(&select);
    EXPECT_EQ(name(0), StringID("run")); // walk's substitute is played by cursor 1
    EXPECT_EQ(name(1), StringID("run"));
}
} // namespace ZOR

namespace ZOR::componentstest
{
namespace
{
// The tree registries the game interface would install.
struct TreeFactoriesInstalled
{
    TreeFactoriesInstalled() : previous(getBlendTreeFactories())
    {
        BlendTreeFactories mine;
        mine.m_animTreeNode = &animFactories().templates;
        mine.m_animTreeNodeInstance = &animFactories().nodes;
        setBlendTreeFactories(mine);
    }
    ~TreeFactoriesInstalled() { setBlendTreeFactories(previous); }
    BlendTreeFactories previous;
};
} // namespace

class AnimatedComponentCooked : public ComponentWorld
{
protected:
    TreeFactoriesInstalled m_treeFactories;
};

// The template read from a cooked actor template builds its tree image;
// each actor gets its own tree from it, with the declared inputs.
TEST_F(AnimatedComponentCooked, CookedTemplateGivesEachActorItsOwnTree)
{
    auto* source = new AnimatedComponent_Template();
    source->m_inputDescs.push_back(InputDesc(StringID("speed"), InputType_Float));
    source->m_inputDescs.push_back(InputDesc(StringID("mode"), InputType_U32));
    for (const char* name : {"idle", "running"})
    {
        AnimTreeNodePlayAnim_Template* node = playAnimNode(name);
        node->m_nodeName = StringID(name);
        source->m_treeTemplate.m_nodeTemplates.push_back(node);
    }
    const std::string path = freshTemplatePath("animated");
    cookTemplate(path.c_str(), {source});

    Actor* first = loadActor(path.c_str());
    Actor* second = loadActor(path.c_str());
    AnimatedComponent* a = first->GetComponent<AnimatedComponent>();
    AnimatedComponent* b = second->GetComponent<AnimatedComponent>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const auto* tpl = static_cast<const AnimatedComponent_Template*>(a->getTemplate());
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTreeLinked());
    EXPECT_TRUE(tpl->m_useBase);
    ASSERT_NE(a->getTree(), nullptr);
    ASSERT_NE(b->getTree(), nullptr);
    EXPECT_NE(a->getTree(), b->getTree());
    EXPECT_EQ(a->getNumAnims(), 2u);
    EXPECT_EQ(a->getAnimsName(1), StringID("running"));
    EXPECT_EQ(a->findInputIndex(StringID("mode")), 1u);
    EXPECT_EQ(a->getInputs()[1].getType(), InputType_U32);
    // The first node is requested at load.
    EXPECT_EQ(a->getLastAnimSet(), StringID("idle"));
    EXPECT_TRUE(a->isNodeValid(StringID("running")));
    EXPECT_TRUE(m_errors.empty());
}
} // namespace ZOR::componentstest
