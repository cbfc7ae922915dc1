// The classic AI on cooked actors: a simple AI component whose default
// behaviour plays three scripted actions, with a death behaviour and the
// default hit reaction; the call chain from the component down to the
// actions and back, the action and behaviour switch rules, hits, death,
// health in persistent data, the end of an extern behaviour through the
// additional behaviours component, and the waypoint registration.

#include "../../engine/components/ComponentTestSupport.h"

#include "SkeletalRig.h"
#include "core/random/Seeder.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/Actions/AIAction.h"
#include "gameplay/AI/Actions/AIFollowCollideActorAction.h"
#include "gameplay/AI/Actions/AIUTurnAction.h"
#include "gameplay/AI/Actions/AIWalkInDirAction.h"
#include "gameplay/AI/Behaviors/AIDeathBehavior.h"
#include "gameplay/AI/Behaviors/AIPlayActionsBehavior.h"
#include "gameplay/AI/Behaviors/AIReceiveHitBehavior.h"
#include "gameplay/AI/Behaviors/AIReplicateParentAnimBehavior.h"
#include "gameplay/AI/Behaviors/AIRoamingBehavior.h"
#include "gameplay/Components/AI/AdditionalBehaviorsComponent.h"
#include "gameplay/Components/AI/SimpleAIComponent.h"
#include "gameplay/Components/AI/WaypointComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Physic/MovementComponentsRegistration.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/AIManager.h"
#include "gameplay/WaypointsManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
const StringID ClassicAIDefaultName("roam");
const StringID ClassicAIDeathName("death");
const StringID ClassicAIExternName("cutscene");

// An action driven by the test: it counts its calls and, when asked, reports
// finished from inside its next update and then goes on with that update.
class ClassicAIScriptedAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ClassicAIScriptedAction, AIAction)

public:
    void update(f32 dt) override
    {
        AIAction::update(dt);
        ++m_updates;
        if (m_finishNext)
        {
            m_finishNext = false;
            finishAction();
            m_ranAfterFinish = true;
        }
    }
    void onActivate() override
    {
        AIAction::onActivate();
        ++m_activations;
    }
    void onDeactivate() override
    {
        AIAction::onDeactivate();
        ++m_deactivations;
    }

    int m_updates = 0;
    int m_activations = 0;
    int m_deactivations = 0;
    bool m_finishNext = false;
    bool m_ranAfterFinish = false;
};

// The template bases leave creation to each concrete template: one that does
// not say what it creates is not a class that can be made.
static_assert(std::is_abstract_v<TemplateAIBehavior> && std::is_abstract_v<AIAction_Template>);

class ClassicAIScriptedAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ClassicAIScriptedAction_Template, AIAction_Template)
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(ClassicAIScriptedAction)
};

AIPlayActionsBehavior_Template* classicAIPlayActions(AIPlayActionsBehavior_Template* tpl, StringID name, u32 count,
                                                     StringID anim = StringID(StringID::InvalidId))
{
    tpl->m_name = name;
    for (u32 i = 0; i < count; ++i)
    {
        auto* action = new ClassicAIScriptedAction_Template();
        action->m_animation = anim;
        tpl->m_actions.push_back(action);
    }
    return tpl;
}

class ClassicAITest : public ComponentWorld
{
protected:
    ClassicAITest() : m_behaviorTemplates("aiBehaviors"), m_actionTemplates("aiActions")
    {
        registerClassicAIComponents(m_components, m_componentTemplates);
        if (m_componentTemplates.getClassInfo(AnimLightComponent_Template::GetClassCRCStatic()) == nullptr)
            m_componentTemplates.RegisterObject<AnimLightComponent_Template>(
                AnimLightComponent_Template::GetClassCRCStatic());
        registerGameplayEventClasses(m_events);
        registerAIBehaviorTemplates(m_behaviorTemplates);
        m_behaviorTemplates.RegisterObject<DefaultCSharpClass_AIReceiveHitBehavior_Template>(
            DefaultCSharpClass_AIReceiveHitBehavior_Template::GetClassCRCStatic());
        registerAIActionTemplates(m_actionTemplates);
        m_actionTemplates.RegisterObject<ClassicAIScriptedAction_Template>(
            ClassicAIScriptedAction_Template::GetClassCRCStatic());
        setAIBehaviorTemplateFactory(&m_behaviorTemplates);
        setAIActionTemplateFactory(&m_actionTemplates);
        Seeder::getSharedSeeder().setSeed(79);
    }
    ~ClassicAITest() override
    {
        for (Actor* actor : m_actors)
            actor->onStartDestroy(false);
        setAIBehaviorTemplateFactory(nullptr);
        setAIActionTemplateFactory(nullptr);
    }

    // A cooked actor with a simple AI (default: three scripted actions;
    // death: one; the default hit reaction), an animation component and the
    // extra component templates given.
    // death: the death behaviour's template (its actions are added), the
    // defaults when null.
    Actor* loadSimpleAI(std::vector<ActorComponent_Template*> extra = {}, bool withDamageTable = true,
                        StringID anim = StringID(StringID::InvalidId), AIDeathBehavior_Template* death = nullptr)
    {
        auto* ai = new SimpleAIComponent_Template();
        ai->m_defaultBehavior =
            classicAIPlayActions(new AIPlayActionsBehavior_Template(), ClassicAIDefaultName, 3, anim);
        ai->m_deathBehavior =
            classicAIPlayActions(death != nullptr ? death : new AIDeathBehavior_Template(), ClassicAIDeathName, 1);
        ai->m_receiveHitBehavior = new DefaultCSharpClass_AIReceiveHitBehavior_Template();
        if (!withDamageTable)
            ai->m_damageLevels.clear();
        std::vector<ActorComponent_Template*> entries = {ai, new AnimLightComponent_Template()};
        entries.insert(entries.end(), extra.begin(), extra.end());
        const std::string path = freshTemplatePath("critter");
        cookTemplate(path.c_str(), entries);
        return loadActor(path.c_str());
    }

    static SimpleAIComponent* aiOf(const Actor* actor) { return actor->GetComponent<SimpleAIComponent>(); }
    static ClassicAIScriptedAction* actionOf(const AIBehavior* behavior, u32 index)
    {
        return static_cast<ClassicAIScriptedAction*>(behavior->getActions()[index]);
    }

    ObjectFactory m_behaviorTemplates;
    ObjectFactory m_actionTemplates;
};

TEST_F(ClassicAITest, LoadStartsTheDefaultBehaviourWithBehavioursInOrder)
{
    Actor* actor = loadSimpleAI();
    SimpleAIComponent* ai = aiOf(actor);
    ASSERT_NE(ai, nullptr);
    ASSERT_EQ(ai->getBehaviors().size(), 3u);
    // Death, hit reaction, default.
    EXPECT_EQ(ai->getBehaviors()[0], ai->getDeathBehavior());
    EXPECT_EQ(ai->getBehaviors()[1], ai->getReceiveHitBehavior());
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDefaultBehavior());
    EXPECT_EQ(ai->getBehaviorFromName(ClassicAIDeathName), ai->getDeathBehavior());
    EXPECT_EQ(ai->getBehaviorFromName(StringID(StringID::InvalidId)), nullptr);
    AIBehavior* roam = ai->getDefaultBehavior();
    ASSERT_EQ(roam->getActions().size(), 3u);
    EXPECT_EQ(roam->getCurrentAction(), roam->getActions()[0]);
    EXPECT_EQ(actionOf(roam, 0)->m_activations, 1);
    EXPECT_EQ(ai->getHealth(), 100);
}

TEST_F(ClassicAITest, TheAIFeedsTheInputsOfItsSoundAndEffectBankUntilItsDestruction)
{
    Actor* actor = loadSimpleAI({new SoundComponent_Template(), new FxBankComponent_Template()});
    SimpleAIComponent* ai = aiOf(actor);
    FxBankComponent* bank = actor->GetComponent<FxBankComponent>();
    SoundComponent* sound = actor->GetComponent<SoundComponent>();
    ASSERT_NE(bank, nullptr);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(bank->getInputUpdater(), static_cast<IUpdateFxInputCriteria*>(ai));
    bank->Update(0.1f); // the AI writes no effect input: nothing changes
    ai->onStartDestroy(false);
    EXPECT_EQ(bank->getInputUpdater(), nullptr);
}

TEST_F(ClassicAITest, ActionsFinishFromTheirUpdateAndTheLastStaysCurrent)
{
    Actor* actor = loadSimpleAI();
    SimpleAIComponent* ai = aiOf(actor);
    auto* roam = static_cast<AIPlayActionsBehavior*>(ai->getDefaultBehavior());
    ai->Update(0.1f);
    EXPECT_EQ(actionOf(roam, 0)->m_updates, 1);

    for (u32 i = 0; i < 3; ++i)
    {
        ClassicAIScriptedAction* action = actionOf(roam, i);
        action->m_finishNext = true;
        ai->Update(0.1f);
        // The update went on after the finish report.
        EXPECT_TRUE(action->m_ranAfterFinish) << i;
    }
    EXPECT_EQ(actionOf(roam, 1)->m_deactivations, 1);
    // The third action's end finished the behaviour: it stays current, and
    // its action keeps being updated.
    EXPECT_TRUE(roam->isAtEnd());
    EXPECT_EQ(ai->getCurrentBehavior(), roam);
    EXPECT_EQ(roam->getCurrentAction(), roam->getActions()[2]);
    ai->Update(0.1f);
    EXPECT_EQ(actionOf(roam, 2)->m_updates, 2);
    EXPECT_EQ(actionOf(roam, 2)->m_deactivations, 0);
}

TEST_F(ClassicAITest, EventResetRewindsTheIndexWithoutChangingTheAction)
{
    Actor* actor = loadSimpleAI();
    SimpleAIComponent* ai = aiOf(actor);
    auto* roam = static_cast<AIPlayActionsBehavior*>(ai->getDefaultBehavior());
    actionOf(roam, 0)->m_finishNext = true;
    ai->Update(0.1f);
    ASSERT_EQ(roam->getCurrentAction(), roam->getActions()[1]);

    // Reset during the second action: its end brings the index back to 1,
    // which is the running action, so nothing new starts.
    EventReset reset;
    actor->onEvent(&reset);
    EXPECT_EQ(roam->getCurrentAction(), roam->getActions()[1]);
    EXPECT_EQ(roam->getActionIndex(), 0u);
    actionOf(roam, 1)->m_finishNext = true;
    ai->Update(0.1f);
    EXPECT_EQ(roam->getCurrentAction(), roam->getActions()[1]);
    EXPECT_EQ(actionOf(roam, 1)->m_activations, 1);
    actionOf(roam, 1)->m_finishNext = true;
    ai->Update(0.1f);
    EXPECT_EQ(roam->getCurrentAction(), roam->getActions()[2]);
}

TEST_F(ClassicAITest, SwitchesToTheCurrentOneWithoutRestartDoNothing)
{
    Actor* actor = loadSimpleAI();
    SimpleAIComponent* ai = aiOf(actor);
    AIBehavior* roam = ai->getDefaultBehavior();
    ClassicAIScriptedAction* first = actionOf(roam, 0);
    const f32 random = ai->getRandomAnimNumber();
    Seeder before = Seeder::getSharedSeeder();

    roam->setAction(first, false);
    ai->setBehavior(roam, false);
    EventChangeBehaviourQuery same;
    same.setBehaviorName(ClassicAIDefaultName);
    actor->onEvent(&same);
    EXPECT_TRUE(same.getChanged());
    EXPECT_EQ(first->m_activations, 1);
    EXPECT_EQ(first->m_deactivations, 0);
    EXPECT_EQ(ai->getRandomAnimNumber(), random);
    // No random number was drawn.
    EXPECT_EQ(before.getU32(), Seeder::getSharedSeeder().getU32());

    // With restart the action, and through the query the behaviour, start again.
    roam->setAction(first, true);
    EXPECT_EQ(first->m_deactivations, 1);
    EXPECT_EQ(first->m_activations, 2);
    EventChangeBehaviourQuery restart;
    restart.setBehaviorName(ClassicAIDefaultName);
    restart.setForceRestart(true);
    actor->onEvent(&restart);
    EXPECT_TRUE(restart.getChanged());
    EXPECT_EQ(first->m_deactivations, 2);
    EXPECT_EQ(first->m_activations, 3);

    // A name no behaviour carries changes nothing and leaves the answer.
    EventChangeBehaviourQuery unknown;
    unknown.setBehaviorName(StringID("nobody"));
    actor->onEvent(&unknown);
    EXPECT_FALSE(unknown.getChanged());
    EXPECT_EQ(ai->getCurrentBehavior(), roam);
}

TEST_F(ClassicAITest, KeepAnimationIdPlaysNothingNew)
{
    const StringID walk("walk");
    const StringID keep(AIAction_Template::KeepAnimationId);
    EXPECT_EQ(StringID("-"), keep);
    Actor* actor = loadSimpleAI({}, true, walk);
    AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->getLastAnimSet(), walk);
    AIBehavior* roam = aiOf(actor)->getDefaultBehavior();
    ClassicAIScriptedAction* action = actionOf(roam, 1);
    for (const StringID& id : {keep, StringID(StringID::InvalidId)})
    {
        const_cast<AIAction_Template*>(action->getTemplate())->m_animation = id;
        action->playAction(id);
        EXPECT_EQ(anim->getLastAnimSet(), walk);
    }
}

TEST_F(ClassicAITest, HitsTakeTheLevelDamageAndNeverGoBelowZero)
{
    struct Case
    {
        bool damageTable;
        i32 health;
        u32 level;
        bool useLevel;
        u32 damage;
        i32 expected;
    };
    // Level 7 clamps to the last entry (100); an empty table does no level
    // damage; an amount beyond the i32 range kills rather than heals.
    const Case cases[] = {
        {true, 100, 7, true, 0, 0},    {true, 100, 1, true, 0, 75},    {true, 20, 0, false, 30, 0},
        {false, 100, 2, true, 0, 100}, {false, 100, 2, false, 40, 60}, {true, 100, 0, false, 0xFFFFFFFFu, 0},
    };
    for (const Case& c : cases)
    {
        Actor* actor = loadSimpleAI({}, c.damageTable);
        SimpleAIComponent* ai = aiOf(actor);
        ai->setHealth(c.health);
        ai->receiveHit(ActorRef(), c.level, Vec2d(1.0f, 0.0f), Vec3d(1.0f, 2.0f, 0.0f), c.useLevel, c.damage);
        EXPECT_EQ(ai->getHealth(), c.expected) << c.level << " " << c.damage;
        if (c.damageTable)
        {
            EXPECT_EQ(ai->getLastHitLevel(), std::min(c.level, 3u));
        }
    }
}

TEST_F(ClassicAITest, DeathIsSelectedOnTheUpdateAfterHealthRunsOutEvenWhilePaused)
{
    Actor* actor = loadSimpleAI();
    SimpleAIComponent* ai = aiOf(actor);
    EventQueryIsDead alive;
    actor->onEvent(&alive);
    EXPECT_FALSE(alive.getIsDead());

    EventSequenceActorActivate hold;
    hold.setControlled(true);
    actor->onEvent(&hold);
    ai->receiveHit(ActorRef(), 7, Vec2d(1.0f, 0.0f), Vec3d(0.0f, 0.0f, 0.0f), true, 0);
    EXPECT_EQ(ai->getHealth(), 0);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDefaultBehavior());
    ai->Update(0.1f);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDeathBehavior());
    EventQueryIsDead dead;
    actor->onEvent(&dead);
    EXPECT_TRUE(dead.getIsDead());

    // A reset brings the default back for one update; death follows again.
    EventReset reset;
    actor->onEvent(&reset);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDefaultBehavior());
    ai->Update(0.1f);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDeathBehavior());
}

TEST_F(ClassicAITest, DeathWithDefaultsStopsTheActorAfterItsLastAction)
{
    Actor* actor = loadSimpleAI();
    SimpleAIComponent* ai = aiOf(actor);
    ai->setHealth(0);
    ai->Update(0.1f);
    ASSERT_EQ(ai->getCurrentBehavior(), ai->getDeathBehavior());
    EXPECT_TRUE(actor->isRunning());
    actionOf(ai->getDeathBehavior(), 0)->m_finishNext = true;
    ai->Update(0.1f);
    EXPECT_FALSE(actor->isRunning());
    EXPECT_FALSE(ai->isPaused());
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDeathBehavior());
}

TEST_F(ClassicAITest, HitStimsAreIgnoredAndHealthRoundTripsThroughPersistentData)
{
    Actor* actor = loadSimpleAI();
    SimpleAIComponent* ai = aiOf(actor);
    Actor* other = loadSimpleAI();
    // No faction pair answers a hit: the stim changes neither behaviour nor
    // health.
    HitStim stim;
    stim.setSender(other->getRef());
    stim.setHitLevel(3);
    actor->onEvent(&stim);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDefaultBehavior());
    EXPECT_EQ(ai->getHealth(), 100);

    ai->setHealth(42);
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        ai->SerializePersistent(&writer, ESerialize_Persistent | ESerialize_Data_Save);
    }
    ai->setHealth(7);
    archive.rewindForReading();
    {
        CSerializerObjectBinary reader(&archive, false);
        ai->SerializePersistent(&reader, ESerialize_Persistent | ESerialize_Data_Load);
        ASSERT_FALSE(reader.hasFailed());
    }
    EXPECT_EQ(ai->getHealth(), 42);
    // The checkpoint load restarts the default behaviour.
    ai->setBehavior(ai->getDeathBehavior());
    ai->onCheckpointLoaded();
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDefaultBehavior());
}

// Faction 3 hits faction 0 (the simple AI's own); nothing else interacts.
struct ClassicAIHitFactions : public FactionManager_Template
{
    u32 interactionsOf(u32 a, u32 b) const override { return a == 0 && b == 3 ? 0x2u : 0u; }
};

struct ClassicAIHitSuccessProbe : public IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventHitSuccessful::GetClassCRCStatic()))
            senders.push_back(event->getSender());
    }
    std::vector<ObjectRef> senders;
};

// An accepted hit starts the reaction and thanks its sender; the actor's own
// stim, a hit during the reaction and a hit while dead are ignored; a stim
// carrying its own faction from a gone sender still starts the reaction.
TEST_F(ClassicAITest, AcceptedHitsStartTheReactionAndThankTheirSender)
{
    ClassicAIHitFactions factions;
    FactionManager_Template* previous = FactionManager::s_template;
    FactionManager::s_template = &factions;
    Actor* actor = loadSimpleAI();
    SimpleAIComponent* ai = aiOf(actor);
    Actor* other = loadSimpleAI();
    ClassicAIHitSuccessProbe probe;
    other->registerEvent(EventHitSuccessful::GetClassCRCStatic(), &probe);

    HitStim own;
    own.setSender(actor->getRef());
    own.setFaction(3);
    actor->onEvent(&own);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDefaultBehavior());

    HitStim stranger;
    stranger.setSender(other->getRef());
    stranger.setFaction(3);
    actor->onEvent(&stranger);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getReceiveHitBehavior());
    actor->onEvent(&stranger);
    ASSERT_EQ(probe.senders.size(), 1u);
    EXPECT_EQ(probe.senders[0], actor->getRef());
    ai->onBehaviorFinished();
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDefaultBehavior());

    HitStim orphan;
    orphan.setSender(ObjectRef());
    orphan.setFaction(3);
    actor->onEvent(&orphan);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getReceiveHitBehavior());
    EXPECT_EQ(probe.senders.size(), 1u);

    // A frieze that hits is told too (it passes the news to its listeners).
    ai->onBehaviorFinished();
    Frise* frieze = new Frise();
    m_scene.registerPickable(frieze); // the scene owns it
    frieze->addEventListener(ActorRef(other->getRef()));
    HitStim ground;
    ground.setSender(frieze->getRef());
    ground.setFaction(3);
    actor->onEvent(&ground);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getReceiveHitBehavior());
    EXPECT_EQ(probe.senders.size(), 2u);

    ai->setHealth(0);
    ai->Update(0.1f);
    ASSERT_EQ(ai->getCurrentBehavior(), ai->getDeathBehavior());
    actor->onEvent(&stranger);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDeathBehavior());
    EXPECT_EQ(probe.senders.size(), 2u);
    other->unregisterEvent(EventHitSuccessful::GetClassCRCStatic(), &probe);
    FactionManager::s_template = previous;
}

TEST_F(ClassicAITest, ExternBehaviourIsLeftOnlyByItsRules)
{
    auto* additional = new AdditionalBehaviorsComponent_Template();
    additional->m_externBehaviors.resize(1);
    ExternBehaviorData_Template& entry = additional->m_externBehaviors[0];
    entry.m_behavior = classicAIPlayActions(new AIPlayActionsBehavior_Template(), ClassicAIExternName, 1);
    entry.m_cuttableBy.push_back(ClassicAIDeathName);
    entry.m_nextBehaviors.resize(1);
    entry.m_nextBehaviors[0].m_previous = ClassicAIDefaultName;
    entry.m_nextBehaviors[0].m_next = ClassicAIDeathName;
    additional->m_triggerOnBehavior = ClassicAIExternName;
    Actor* actor = loadSimpleAI({additional});
    SimpleAIComponent* ai = aiOf(actor);
    AIBehavior* cutscene = ai->getBehaviorFromName(ClassicAIExternName);
    ASSERT_NE(cutscene, nullptr);
    EXPECT_TRUE(cutscene->isExtern());
    EXPECT_TRUE(ai->areBehaviorsInitialized());
    ASSERT_EQ(cutscene->getActor(), actor);

    EventTrigger trigger;
    trigger.setActivated(true);
    actor->onEvent(&trigger);
    ASSERT_EQ(ai->getCurrentBehavior(), cutscene);
    // Not cuttable by the default behaviour.
    ai->setBehavior(ai->getDefaultBehavior());
    EXPECT_EQ(ai->getCurrentBehavior(), cutscene);
    // Its end follows the next table: the behaviour it interrupted leads to
    // death, and the AI does not return to the interrupted one.
    actionOf(cutscene, 0)->m_finishNext = true;
    ai->Update(0.1f);
    EXPECT_EQ(ai->getCurrentBehavior(), ai->getDeathBehavior());
}

// A replicating actor bound to a parent plays the animation of the parent's
// current AI action when its set has it, else its default (also for the
// ignored ones); a run-time bind gives no parent and changes nothing.
TEST_F(ClassicAITest, ReplicaPlaysItsParentsAnimationOrItsDefault)
{
    struct Case
    {
        const char* parentAnim;
        bool runtimeBind;
        const char* played;
    };
    const Case cases[] = {
        {"run", false, "run"},    // in the set: copied
        {"jump", false, "stand"}, // ignored: the default
        {"swim", false, "stand"}, // not in the set: the default
        {"run", true, "idle"},    // a run-time bind is not followed
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.parentAnim) + (c.runtimeBind ? " (run-time bind)" : ""));
        Actor* parent = loadSimpleAI({}, true, StringID(c.parentAnim));

        auto* replicate = new AIReplicateParentAnimBehavior_Template();
        replicate->m_name = ClassicAIDefaultName;
        replicate->m_useBindParent = true;
        replicate->m_defaultAnimation = StringID("stand");
        replicate->m_ignoredAnimations.push_back(StringID("jump"));
        auto* ai = new SimpleAIComponent_Template();
        ai->m_defaultBehavior = replicate;
        const std::string path = freshTemplatePath("replica");
        cookTemplate(path.c_str(), {ai, new AnimLightComponent_Template()});
        Actor* child = loadActor(path.c_str());
        test::SkeletalRig rig({"root"});
        for (const char* name : {"idle", "stand", "run", "jump"})
        {
            test::RigTrackDesc track;
            track.name = name;
            track.bones = {{{0, 0, 0, 0}}};
            track.lastFrame = 30;
            rig.addTrack(track);
        }
        AnimLightComponent* anim = child->GetComponent<AnimLightComponent>();
        ASSERT_NE(anim, nullptr);
        rig.attach(*anim);
        child->createParentBind(c.runtimeBind, parent, Bind::Type_Root, Bind::InvalidBoneId, false, false, false,
                                false);
        ASSERT_NE(child->getParentBind(), nullptr);

        aiOf(child)->Update(0.1f);
        anim->Update(0.1f);
        EXPECT_EQ(anim->getAnimsPlayingName(0), StringID(c.played));
        child->unbindFromParent();
    }
}

TEST_F(ClassicAITest, WaypointRegistersOnceWhileActive)
{
    WaypointsManager manager;
    WaypointsManager* previous = Singletons::m_this->m_waypointsManager;
    Singletons::m_this->m_waypointsManager = &manager;
    auto* waypoint = new WaypointComponent_Template();
    waypoint->m_waypointId = StringID("door");
    const std::string path = freshTemplatePath("waypoint");
    cookTemplate(path.c_str(), {waypoint});
    Actor* actor = loadActor(path.c_str());
    auto* component = actor->GetComponent<WaypointComponent>();
    ASSERT_NE(component, nullptr);
    component->onBecomeActive();
    component->onBecomeActive();
    EXPECT_TRUE(component->isRegistered());
    EXPECT_EQ(manager.getWaypointCount(), 1u);
    component->onBecomeInactive();
    EXPECT_FALSE(component->isRegistered());
    EXPECT_EQ(manager.getWaypointCount(), 0u);
    Singletons::m_this->m_waypointsManager = previous;
}

// A simple AI roaming a polyline from x = 0 to x = 10 that ends in a drop at
// both ends: it idles (a walk without force, a third of a second), walks one
// way, idles, walks back, and turns to idle before each ledge.
class ClassicAIRoamTest : public ClassicAITest
{
protected:
    static constexpr f32 Step = 1.0f / 30.0f;

    ClassicAIRoamTest()
    {
        registerMovementComponents(m_components, m_componentTemplates);
        m_previousLogicStep = Singletons::m_this->m_logicDT;
        Singletons::m_this->m_logicDT = Step;
        m_world = std::make_unique<PhysWorld>();
        m_ground = std::make_unique<PolyLine>();
        m_ground->addPoint(Vec2d(0.0f, 0.0f));
        m_ground->addPoint(Vec2d(10.0f, 0.0f));
        m_ground->executeRecomputeData();
        m_world->insertEnvironmentPolyLine(m_ground.get(), 2, 0.0f);
    }
    ~ClassicAIRoamTest() override
    {
        for (Actor* actor : m_actors)
            actor->onStartDestroy(false);
        m_world->removeEnvironmentPolyLine(m_ground.get());
        for (Actor* actor : m_actors)
        {
            actor->onDestroy(false);
            delete actor;
        }
        m_actors.clear();
        m_world.reset();
        m_ground.reset();
        Singletons::m_this->m_logicDT = m_previousLogicStep;
    }

    Actor* loadRoamer(const Vec3d& pos)
    {
        auto* roam = new AIRoamingBehavior_Template();
        roam->m_name = ClassicAIDefaultName;
        auto* idle = new AIWalkInDirAction_Template();
        idle->m_walkForce = 0.0f;
        idle->m_minDuration = 0.3f;
        idle->m_maxDuration = 0.3f;
        roam->m_idleAction = idle;
        roam->m_walkAction = new AIWalkInDirAction_Template();
        roam->m_walkAction->m_walkSpeed = 3.0f;
        auto* ai = new SimpleAIComponent_Template();
        ai->m_defaultBehavior = roam;
        auto* physics = new StickToPolylinePhysComponent_Template();
        physics->m_radius = 0.5f;
        const std::string path = freshTemplatePath("roamer");
        cookTemplate(path.c_str(), {ai, physics});
        Actor* actor = loadActor(path.c_str());
        actor->setPos(pos);
        actor->onFinalizeLoad(false);
        actor->onBecomeActive();
        return actor;
    }

    f32 m_previousLogicStep = 0.0f;
    std::unique_ptr<PhysWorld> m_world;
    std::unique_ptr<PolyLine> m_ground;
};

TEST_F(ClassicAIRoamTest, RoamerTurnsToIdleBeforeEachLedgeAndWalksBack)
{
    Actor* actor = loadRoamer(Vec3d(5.0f, 0.5f, 0.0f));
    auto* roam = static_cast<AIRoamingBehavior*>(aiOf(actor)->getCurrentBehavior());
    ASSERT_NE(roam, nullptr);
    ASSERT_EQ(roam->getCurrentAction(), roam->getIdleAction());
    std::vector<f32> turns;
    bool wasWalking = false;
    f32 lowest = 5.0f;
    for (int frame = 0; frame < 30 * 40 && turns.size() < 2; ++frame)
    {
        actor->update(Step);
        const Vec3d pos = actor->getPos();
        ASSERT_GT(pos.y, 0.3f) << "fell at frame " << frame;
        lowest = std::min(lowest, pos.x);
        const bool walking = roam->isWalking();
        if (wasWalking && !walking)
            turns.push_back(pos.x);
        wasWalking = walking;
    }
    // The first walk goes against the ground's direction (the idle's end
    // turns the walker) and stops short of x = 0 (by about a second of its
    // speed, some 3.5 units), the next short of x = 10; it never reaches a
    // ledge.
    ASSERT_GE(turns.size(), 2u);
    EXPECT_GT(turns[0], 2.0f);
    EXPECT_LT(turns[0], 4.5f);
    EXPECT_GT(turns[1], 5.5f);
    EXPECT_LT(turns[1], 8.0f);
    EXPECT_GT(lowest, 2.0f);
}

// The death options: what happens to the AI, the actor and its physics once
// the last death action ends (a placed actor is only stopped where a spawned
// one is destroyed).
TEST_F(ClassicAIRoamTest, DeathOptionsActOnceTheLastDeathActionEnds)
{
    struct Case
    {
        const char* name;
        bool pauseAI, pauseActor, destroy, disablePhysics, clearWeight, placed;
        bool aiPaused, running;
        u32 destructions;
    };
    const Case cases[] = {
        {"pause the AI only", true, false, false, false, false, true, true, true, 0},
        {"nothing at the end", false, false, false, false, false, true, false, true, 0},
        {"destroy a placed actor", false, false, true, false, false, true, false, false, 0},
        {"destroy a spawned actor", false, false, true, false, false, false, false, true, 1},
        {"everything, spawned", true, true, true, true, true, false, true, false, 1},
        {"physics off and weightless", false, true, false, true, true, true, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* death = new AIDeathBehavior_Template();
        death->m_pauseAIAtEnd = c.pauseAI;
        death->m_pauseActorAtEnd = c.pauseActor;
        death->m_destroyActorAtEnd = c.destroy;
        death->m_disablePhysics = c.disablePhysics;
        death->m_clearWeight = c.clearWeight;
        Actor* actor =
            loadSimpleAI({new StickToPolylinePhysComponent_Template()}, true, StringID(StringID::InvalidId), death);
        actor->setStatusBits(Pickable::Status_LevelData, c.placed);
        auto* physics = actor->GetComponent<StickToPolylinePhysComponent>();
        ASSERT_NE(physics, nullptr);
        SimpleAIComponent* ai = aiOf(actor);
        ai->setHealth(0);
        ai->Update(0.1f);
        ASSERT_EQ(ai->getCurrentBehavior(), ai->getDeathBehavior());
        // The physics options act on activation.
        EXPECT_EQ(physics->hasFlag(StickToPolylinePhysComponent::Flag_CollisionEnabled), !c.disablePhysics);
        EXPECT_EQ(physics->getDisabled(), c.disablePhysics);
        EXPECT_EQ(physics->m_weightMultiplier, c.clearWeight ? 0.0f : 1.0f);
        EXPECT_FALSE(ai->isPaused());
        EXPECT_TRUE(actor->isRunning());

        actionOf(ai->getDeathBehavior(), 0)->m_finishNext = true;
        ai->Update(0.1f);
        EXPECT_EQ(ai->isPaused(), c.aiPaused);
        EXPECT_EQ(actor->isRunning(), c.running);
        EXPECT_EQ(static_cast<TestActor*>(actor)->m_destructionRequests, c.destructions);
    }
}

// An actor of the roam fixture whose generic AI plays the given actions in
// order and then a scripted one, standing on the ground (its physics has
// stuck it there; no force left).
class ClassicAIActionTest : public ClassicAIRoamTest
{
protected:
    // With physicsFirst the physics component loads before the AI (whose
    // load starts the first action).
    Actor* loadActions(std::vector<AIAction_Template*> actions, const Vec3d& pos = Vec3d(5.0f, 0.5f, 0.0f),
                       bool physicsFirst = false)
    {
        auto* play = new AIPlayActionsBehavior_Template();
        play->m_name = ClassicAIDefaultName;
        for (AIAction_Template* action : actions)
            play->m_actions.push_back(action);
        play->m_actions.push_back(new ClassicAIScriptedAction_Template());
        auto* ai = new GenericAIComponent_Template();
        ai->m_defaultBehavior = play;
        auto* physics = new StickToPolylinePhysComponent_Template();
        physics->m_radius = 0.5f;
        const std::string path = freshTemplatePath("actor");
        if (physicsFirst)
            cookTemplate(path.c_str(), {physics, ai});
        else
            cookTemplate(path.c_str(), {ai, physics});
        Actor* actor = loadActor(path.c_str());
        actor->setPos(pos);
        actor->onFinalizeLoad(false);
        actor->onBecomeActive();
        if (!physicsOf(actor)->getDisabled())
            physicsOf(actor)->Update(Step);
        physicsOf(actor)->resetForces();
        return actor;
    }
    static StickToPolylinePhysComponent* physicsOf(const Actor* actor)
    {
        return actor->GetComponent<StickToPolylinePhysComponent>();
    }
    static GenericAIComponent* genericOf(const Actor* actor) { return actor->GetComponent<GenericAIComponent>(); }
    static AIAction* currentOf(const Actor* actor)
    {
        return genericOf(actor)->getCurrentBehavior()->getCurrentAction();
    }
};

TEST_F(ClassicAIActionTest, WalkPushesOnlyOnTheGroundAndATimedWalkEndsWithoutForce)
{
    auto* walk = new AIWalkInDirAction_Template();
    walk->m_walkForceRandomFactor = 0.0f;
    walk->m_moveMultiplierRampTime = 0.0f;
    walk->m_minDuration = 0.1f;
    walk->m_maxDuration = 0.1f;
    Actor* actor = loadActions({walk});
    StickToPolylinePhysComponent* physics = physicsOf(actor);
    ASSERT_TRUE(physics->isSticked());
    auto* walker = static_cast<AIWalkInDirAction*>(currentOf(actor));
    EXPECT_EQ(walker->getWalkForce(), 500.0f);
    genericOf(actor)->Update(0.05f);
    EXPECT_GT(physics->getForce().x, 0.0f);
    EXPECT_EQ(physics->getForce().y, 0.0f);
    physics->resetForces();
    // The accumulated time passes the duration: the walk ends, pushing
    // nothing more.
    genericOf(actor)->Update(0.06f);
    EXPECT_EQ(physics->getForce().x, 0.0f);
    EXPECT_NE(currentOf(actor), walker);

    // In the air it pushes nothing.
    auto* air = new AIWalkInDirAction_Template();
    Actor* falling = loadActions({air}, Vec3d(5.0f, 4.0f, 0.0f));
    ASSERT_FALSE(physicsOf(falling)->isSticked());
    genericOf(falling)->Update(Step);
    EXPECT_EQ(physicsOf(falling)->getForce().x, 0.0f);
}

TEST_F(ClassicAIActionTest, RootPositionTemplatesHoldThePhysicsOffUntilTheActionEnds)
{
    // A walk whose template moves by the root position takes the physics off
    // while it runs and gives it back when it ends; a U-turn without
    // animation ends on its second update, never its first.
    auto* walk = new AIWalkInDirAction_Template();
    walk->m_useRootPosition = true;
    walk->m_minDuration = 0.05f;
    walk->m_maxDuration = 0.05f;
    auto* turn = new AIUTurnAction_Template();
    turn->m_animation = StringID(StringID::InvalidId);
    Actor* actor = loadActions({walk, turn}, Vec3d(5.0f, 0.5f, 0.0f), true);
    StickToPolylinePhysComponent* physics = physicsOf(actor);
    EXPECT_TRUE(physics->getDisabled());
    EXPECT_TRUE(currentOf(actor)->isRootPositionActive());
    genericOf(actor)->Update(0.1f);
    EXPECT_FALSE(physics->getDisabled());
    AIAction* uturn = currentOf(actor);
    ASSERT_TRUE(uturn->IsClassCRC(AIUTurnAction::GetClassCRCStatic()));
    genericOf(actor)->Update(Step);
    EXPECT_EQ(currentOf(actor), uturn);
    genericOf(actor)->Update(Step);
    EXPECT_NE(currentOf(actor), uturn);

    // Entering the mode from code, without the template's flag, leaves the
    // physics alone.
    uturn->activateRootPos(true);
    EXPECT_TRUE(uturn->isRootPositionActive());
    EXPECT_FALSE(physics->getDisabled());
}

TEST_F(ClassicAIActionTest, FollowersActOnlyWithSomethingToFollow)
{
    auto* follow = new AIFollowActorAction_Template();
    follow->m_followOffset = Vec3d(1.0f, 0.0f, 0.0f);
    follow->m_stiffness = 10.0f;
    Actor* actor = loadActions({follow});
    Actor* target = loadActions({});
    target->setPos(Vec3d(8.0f, 0.5f, 0.0f));
    target->setIsFlipped(true);
    auto* follower = static_cast<AIFollowActorAction*>(currentOf(actor));
    StickToPolylinePhysComponent* physics = physicsOf(actor);
    genericOf(actor)->Update(Step);
    EXPECT_EQ(physics->getForce().x, 0.0f);
    EXPECT_EQ(physics->getForce().y, 0.0f);

    // The flipped target's offset is mirrored: the spring pulls towards
    // x = 7, two units right, against the weight.
    follower->setFollowActor(ActorRef(target->getRef()));
    genericOf(actor)->Update(Step);
    EXPECT_NEAR(physics->getForce().x, 20.0f, 1e-4f);
    const f32 expectedY = -physics->getWeight() * genericOf(actor)->getGravity().y;
    EXPECT_NEAR(physics->getForce().y, expectedY, 1e-3f);
    EXPECT_FALSE(actor->isFlipped());
}

TEST_F(ClassicAIActionTest, HopperPushesUpAndAlternatelySidewaysOnTheGround)
{
    Actor* actor = loadActions({new AIFollowCollideActorAction_Template()});
    Actor* target = loadActions({});
    auto* hopper = static_cast<AIFollowCollideActorAction*>(currentOf(actor));
    ASSERT_TRUE(hopper->IsClassCRC(AIAction::GetClassCRCStatic()));
    EXPECT_FALSE(hopper->IsClassCRC(AIFollowActorAction::GetClassCRCStatic()));
    StickToPolylinePhysComponent* physics = physicsOf(actor);
    genericOf(actor)->Update(Step);
    EXPECT_EQ(physics->getForce().y, 0.0f);

    hopper->setFollowActor(ActorRef(target->getRef()));
    const f32 fade = (0.5f - Step) / 0.5f;
    for (const f32 side : {300.0f, -300.0f})
    {
        physics->resetForces();
        genericOf(actor)->Update(Step);
        EXPECT_NEAR(physics->getForce().x, side * fade, 1e-3f);
        EXPECT_NEAR(physics->getForce().y, 300.0f * fade, 1e-3f);
    }
}

TEST_F(ClassicAIActionTest, BehavioursWithoutTheirActionsStartNothing)
{
    // A play-actions behaviour without actions and a roamer without its
    // walk: nothing starts, and finishing changes nothing.
    auto* roam = new AIRoamingBehavior_Template();
    roam->m_name = ClassicAIDefaultName;
    auto* ai = new SimpleAIComponent_Template();
    ai->m_defaultBehavior = roam;
    ai->m_deathBehavior = new AIDeathBehavior_Template();
    const std::string path = freshTemplatePath("empty");
    cookTemplate(path.c_str(), {ai});
    Actor* actor = loadActor(path.c_str());
    SimpleAIComponent* simple = aiOf(actor);
    EXPECT_EQ(simple->getCurrentBehavior(), simple->getDefaultBehavior());
    EXPECT_EQ(simple->getCurrentBehavior()->getCurrentAction(), nullptr);
    simple->Update(Step);
    simple->setHealth(0);
    simple->Update(Step);
    ASSERT_EQ(simple->getCurrentBehavior(), simple->getDeathBehavior());
    EXPECT_EQ(simple->getDeathBehavior()->getCurrentAction(), nullptr);
    simple->Update(Step);
}

TEST_F(ClassicAIActionTest, ExternBehaviourGivesBackThePhysicsStateItFound)
{
    for (const bool disabledBefore : {false, true})
    {
        auto* additional = new AdditionalBehaviorsComponent_Template();
        additional->m_externBehaviors.resize(1);
        ExternBehaviorData_Template& entry = additional->m_externBehaviors[0];
        entry.m_behavior = classicAIPlayActions(new AIPlayActionsBehavior_Template(), ClassicAIExternName, 1);
        entry.m_disablePhysics = true;
        additional->m_triggerOnBehavior = ClassicAIExternName;
        additional->m_triggerOffBehavior = ClassicAIDefaultName;
        auto* physics = new StickToPolylinePhysComponent_Template();
        Actor* actor = loadSimpleAI({additional, physics});
        SimpleAIComponent* ai = aiOf(actor);
        physicsOf(actor)->setDisabled(disabledBefore);

        EventTrigger on;
        on.setActivated(true);
        actor->onEvent(&on);
        ASSERT_EQ(ai->getCurrentBehavior()->getName(), ClassicAIExternName) << disabledBefore;
        EXPECT_TRUE(physicsOf(actor)->getDisabled());
        // Any behaviour may cut it (empty list); leaving it restores the
        // state it found.
        EventTrigger off;
        off.setActivated(false);
        actor->onEvent(&off);
        EXPECT_EQ(ai->getCurrentBehavior(), ai->getDefaultBehavior()) << disabledBefore;
        EXPECT_EQ(physicsOf(actor)->getDisabled(), disabledBefore);
    }
}

// Root motion, driven by a track whose root moves by a fixed step per frame:
// without movement physics the step, turned by the actor's angle and scaled
// per axis, moves the actor; with it, a wall in the way is ignored during the
// contact delay, then stops the actor one radius short of it, or ends the
// action (the actor standing on the floor) when the template finishes on
// contact.
TEST_F(ClassicAIActionTest, RootMotionTurnsScalesAndStopsAtWallsAfterTheContactDelay)
{
    test::SkeletalRig rig({"root"});
    auto rootTrack = [](const char* name, const Vec2d& step)
    {
        test::RigTrackDesc track;
        track.name = name;
        track.bones = {{{0, 0, 0, 0}}};
        track.lastFrame = 10;
        for (u32 i = 0; i <= 10; ++i)
            track.rootPositions.push_back(step * static_cast<f32>(i));
        return track;
    };
    rig.addTrack(rootTrack("diagonal", Vec2d(1.0f, 2.0f)));
    rig.addTrack(rootTrack("forward", Vec2d(0.2f, 0.0f)));
    // The actor's first action, in root-position mode, reading the step of
    // the given track at frame 4.
    auto rooted = [&](Actor* actor, const char* anim)
    {
        AnimLightComponent* light = actor->GetComponent<AnimLightComponent>();
        rig.attach(*light);
        EXPECT_TRUE(light->setAnim(StringID(anim), 0, false, 0));
        light->Update(0.0f);
        light->setAnimLoop(false);
        light->setCurTime(4.0f / 60.0f, 0);
        light->commitSubAnimsToPlay();
        AIAction* action = actor->GetComponent<AIComponent>()->getCurrentBehavior()->getCurrentAction();
        action->activateRootPos(true);
        return action;
    };
    auto cook = [this](ClassicAIScriptedAction_Template* first, bool withPhysics)
    {
        auto* play = new AIPlayActionsBehavior_Template();
        play->m_name = ClassicAIDefaultName;
        play->m_actions.push_back(first);
        play->m_actions.push_back(new ClassicAIScriptedAction_Template());
        auto* ai = new GenericAIComponent_Template();
        ai->m_defaultBehavior = play;
        std::vector<ActorComponent_Template*> entries = {ai, new AnimLightComponent_Template()};
        if (withPhysics)
        {
            auto* physics = new StickToPolylinePhysComponent_Template();
            physics->m_radius = 0.5f;
            entries.insert(entries.begin(), physics);
        }
        const std::string path = freshTemplatePath("rooted");
        cookTemplate(path.c_str(), entries);
        return loadActor(path.c_str());
    };

    {
        SCOPED_TRACE("without movement physics");
        auto* tpl = new ClassicAIScriptedAction_Template();
        tpl->m_rootMultiplier = Vec2d(2.0f, 3.0f);
        Actor* actor = cook(tpl, false);
        actor->setPos(Vec3d(1.0f, 1.0f, 0.0f));
        actor->setAngle(1.5707963f);
        rooted(actor, "diagonal")->update(0.1f);
        // (1, 2) turned a quarter: (-2, 1); scaled: (-4, 3).
        EXPECT_NEAR(actor->getPos().x, -3.0f, 1e-4f);
        EXPECT_NEAR(actor->getPos().y, 4.0f, 1e-4f);
    }

    // A wall at x = 6 rising from the floor; the actor's circle (radius 0.5)
    // moves 0.2 from x = 5.45 into it.
    PolyLine wall;
    wall.addPoint(Vec2d(6.0f, 0.0f));
    wall.addPoint(Vec2d(6.0f, 5.0f));
    wall.executeRecomputeData();
    m_world->insertEnvironmentPolyLine(&wall, 2, 0.0f);
    for (const bool finishOnContact : {false, true})
    {
        SCOPED_TRACE(finishOnContact ? "finishing on contact" : "stopping at the wall");
        auto* tpl = new ClassicAIScriptedAction_Template();
        tpl->m_finishOnContact = finishOnContact;
        Actor* actor = cook(tpl, true);
        actor->setPos(Vec3d(5.45f, 0.5f, 0.0f));
        actor->onFinalizeLoad(false);
        actor->onBecomeActive();
        physicsOf(actor)->Update(Step);
        ASSERT_TRUE(physicsOf(actor)->isSticked());
        AIAction* action = rooted(actor, "forward");
        // Within the delay (0.05 s): the whole step, at step / dt.
        action->update(0.1f);
        EXPECT_NEAR(actor->get2DPos().x, 5.65f, 1e-4f);
        EXPECT_NEAR(physicsOf(actor)->getSpeed().x, 2.0f, 1e-3f);
        EXPECT_EQ(currentOf(actor), action);
        actor->set2DPos(Vec2d(5.45f, 0.5f));
        action->update(0.1f);
        EXPECT_NEAR(actor->get2DPos().x, finishOnContact ? 5.65f : 5.5f, 1e-4f);
        EXPECT_NEAR(actor->get2DPos().y, 0.5f, 1e-4f);
        EXPECT_EQ(currentOf(actor) != action, finishOnContact);
    }
    m_world->removeEnvironmentPolyLine(&wall);
}

// How an extern behaviour is left: a trigger with the next table goes to the
// entry for the behaviour it interrupted; an interrupted end ignores the
// default next behaviour and goes back only when the interrupted behaviour
// may cut it; a finished end takes the default.
TEST_F(ClassicAITest, ExternBehaviourEndsByItsNextTableDefaultAndCutList)
{
    enum class End
    {
        Trigger,
        Interrupted,
        Finished
    };
    struct Case
    {
        const char* name;
        End end;
        bool nextTable;
        bool cutOnlyByDeath;
        const char* after;
    };
    const Case cases[] = {
        {"trigger, next table", End::Trigger, true, false, "death"},
        {"interrupted, any may cut", End::Interrupted, false, false, "roam"},
        {"interrupted, only death may cut", End::Interrupted, false, true, "cutscene"},
        {"finished, default next", End::Finished, false, true, "death"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* additional = new AdditionalBehaviorsComponent_Template();
        additional->m_externBehaviors.resize(1);
        ExternBehaviorData_Template& entry = additional->m_externBehaviors[0];
        entry.m_behavior = classicAIPlayActions(new AIPlayActionsBehavior_Template(), ClassicAIExternName, 1);
        additional->m_triggerOnBehavior = ClassicAIExternName;
        if (c.nextTable)
        {
            additional->m_triggerUsesNextTable = true;
            entry.m_nextBehaviors.resize(1);
            entry.m_nextBehaviors[0].m_previous = ClassicAIDefaultName;
            entry.m_nextBehaviors[0].m_next = ClassicAIDeathName;
        }
        else
        {
            entry.m_defaultNextBehavior = ClassicAIDeathName;
        }
        if (c.cutOnlyByDeath)
            entry.m_cuttableBy.push_back(ClassicAIDeathName);
        Actor* actor = loadSimpleAI({additional});
        SimpleAIComponent* ai = aiOf(actor);
        EventTrigger trigger;
        trigger.setActivated(true);
        // The first trigger has no behaviour before the current one: the
        // table is not read and the extern behaviour starts.
        actor->onEvent(&trigger);
        ASSERT_EQ(ai->getCurrentBehavior()->getName(), ClassicAIExternName);
        ASSERT_EQ(ai->getPreviousBehavior(), ai->getDefaultBehavior());
        if (c.end == End::Trigger)
            actor->onEvent(&trigger);
        else
            ai->onBehaviorExternFinished(c.end == End::Interrupted);
        EXPECT_EQ(ai->getCurrentBehavior()->getName(), StringID(c.after));
    }
}

TEST_F(ClassicAITest, FirstExternBehaviourEndsThroughTheTableEntryOfTheInvalidName)
{
    // The extern behaviour that starts first has no behaviour before it: its
    // next table is looked up with the invalid id.
    const StringID after("after");
    auto* additional = new AdditionalBehaviorsComponent_Template();
    additional->m_externBehaviors.resize(2);
    additional->m_externBehaviors[0].m_behavior =
        classicAIPlayActions(new AIPlayActionsBehavior_Template(), ClassicAIExternName, 1);
    additional->m_externBehaviors[0].m_nextBehaviors.resize(1);
    additional->m_externBehaviors[0].m_nextBehaviors[0].m_next = after;
    additional->m_externBehaviors[1].m_behavior = classicAIPlayActions(new AIPlayActionsBehavior_Template(), after, 1);
    additional->m_startBehavior = ClassicAIExternName;
    const std::string path = freshTemplatePath("extern");
    cookTemplate(path.c_str(), {new GenericAIComponent_Template(), additional});
    Actor* actor = loadActor(path.c_str());
    auto* ai = actor->GetComponent<GenericAIComponent>();
    AIBehavior* cutscene = ai->getCurrentBehavior();
    ASSERT_NE(cutscene, nullptr);
    ASSERT_EQ(cutscene->getName(), ClassicAIExternName);
    EXPECT_EQ(ai->getPreviousBehavior(), nullptr);
    actionOf(cutscene, 0)->m_finishNext = true;
    ai->Update(0.1f);
    ASSERT_NE(ai->getCurrentBehavior(), nullptr);
    EXPECT_EQ(ai->getCurrentBehavior()->getName(), after);
}
} // namespace
