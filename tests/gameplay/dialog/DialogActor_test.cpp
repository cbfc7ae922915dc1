// The speaking actor: its balloon taken from the pools and put in the
// speaker's scene, the reveal of a line one character per letter delay, the
// hold after the last one, the minimum line time without the frames the
// balloon refused, the change of state one update later, the finish report
// re-sent until accepted, the hurry, the break, the counted characters, the
// balloon's side and offset, and a dialogue played by two such speakers.

#include "../../engine/components/ComponentTestSupport.h"
#include "FxPlayRecorder.h"

#include "engine/events/TriggerEvents.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Dialog/DialogActorComponent.h"
#include "gameplay/Components/Dialog/DialogComponent.h"
#include "gameplay/Components/Dialog/DialogInstructions.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/CinematicManager.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
const char* const k_balloonPath = "world/speech_balloon.tpl";

// Stands for the balloon: notes the messages of its speaker and answers
// them, refusing the reveals of the frames it is told to.
class BalloonStandIn : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BalloonStandIn, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventInstructionDialog::GetClassCRCStatic()))
        {
            auto* line = static_cast<EventInstructionDialog*>(event);
            const std::string text = line->getText().m_literalText.cStr();
            if (line->getIsNewLine())
                m_newLines.push_back(text);
            else if (!m_refuse)
                m_reveals.push_back(text);
            line->setHandled(line->getIsNewLine() || !m_refuse);
        }
        else if (event->IsClassCRC(EventInstructionDialogIsFinish::GetClassCRCStatic()))
            ++m_finishes;
        else if (event->IsClassCRC(EventBreakDialog::GetClassCRCStatic()))
            ++m_breaks;
    }

    bool m_refuse = false;
    std::vector<std::string> m_newLines;
    std::vector<std::string> m_reveals;
    u32 m_finishes = 0;
    u32 m_breaks = 0;
};

// Notes the finish reports reaching an actor; clears `accepted` of the
// first ones it is told to refuse.
class FinishListener : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FinishListener, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (!event->IsClassCRC(EventInstructionDialogIsFinish::GetClassCRCStatic()))
            return;
        auto* finish = static_cast<EventInstructionDialogIsFinish*>(event);
        if (m_refusals > 0)
        {
            --m_refusals;
            finish->setAccepted(false);
        }
        m_interrupted.push_back(finish->getInterrupted());
        m_lineTimes.push_back(finish->getLineTime());
    }

    u32 m_refusals = 0;
    std::vector<bool> m_interrupted;
    std::vector<f32> m_lineTimes;
};

// Hands out test actors carrying a balloon stand-in, still loading.
class BalloonPools : public ActorSpawnPoolManager
{
public:
    ~BalloonPools() override { flushPools(); }
    Actor* spawnActor(SpawnActorInfo&) const override
    {
        auto* actor = new TestActor();
        actor->setStatusBits(Pickable::Status_Loading, true);
        auto* balloon = new BalloonStandIn();
        balloon->setActor(actor);
        actor->addComponent(balloon);
        for (u32 id : {EventInstructionDialog::GetClassCRCStatic(), EventInstructionDialogIsFinish::GetClassCRCStatic(),
                       EventBreakDialog::GetClassCRCStatic()})
            actor->registerEvent(id, balloon);
        m_spawned.push_back(actor);
        return actor;
    }
    void deleteActor(Actor*) const override {}

    mutable std::vector<TestActor*> m_spawned;
};

struct Speaker
{
    TestActor* actor = nullptr;
    DialogActorComponent* component = nullptr;
    BalloonStandIn* balloon = nullptr;
};

class DialogActorTest : public ComponentWorld
{
protected:
    DialogActorTest()
    {
        registerDialogComponents(m_components, m_componentTemplates);
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        registerGameplayEventClasses(m_events);
        m_dialogActor = new TestActor();
        m_actors.push_back(m_dialogActor);
        m_dialogLog = new FinishListener();
        m_dialogLog->setActor(m_dialogActor);
        m_dialogActor->addComponent(m_dialogLog);
        m_dialogActor->registerEvent(EventInstructionDialogIsFinish::GetClassCRCStatic(), m_dialogLog);
    }

    ~DialogActorTest() override
    {
        // The pools go before the actors: the speakers forget them.
        for (DialogActorComponent* component : m_speakerComponents)
            component->setSpawnPools(nullptr);
        for (TestActor* balloon : m_pools.m_spawned)
            if (std::find(m_actors.begin(), m_actors.end(), balloon) == m_actors.end())
                m_actors.push_back(balloon);
    }

    // A speaker read from a cooked template naming the balloon, its balloon
    // taken, loaded, put in the scene and ready.
    Speaker speaker(const char* name, bool withBalloon = true)
    {
        auto* tpl = new DialogActorComponent_Template();
        if (withBalloon)
            tpl->m_balloonPath = Path(k_balloonPath);
        const std::string path = freshTemplatePath("speaker");
        cookTemplate(path.c_str(), {tpl});
        auto* instance = new DialogActorComponent();
        instance->m_dialogEnabled = true;
        Speaker s;
        s.actor = loadActor(path.c_str(), {instance});
        s.actor->setUserFriendly(String8(name));
        m_scene.registerPickable(s.actor);
        s.component = s.actor->GetComponent<DialogActorComponent>();
        EXPECT_NE(s.component, nullptr);
        if (s.component == nullptr)
            return s;
        m_speakerComponents.push_back(s.component);
        s.component->setSpawnPools(&m_pools);
        s.component->onFinalizeLoad();
        if (!withBalloon)
            return s;
        EXPECT_FALSE(m_pools.m_spawned.empty());
        if (m_pools.m_spawned.empty())
            return s;
        TestActor* balloon = m_pools.m_spawned.back();
        m_actors.push_back(balloon);
        s.balloon = balloon->GetComponent<BalloonStandIn>();
        balloon->setStatusBits(Pickable::Status_Loading, false);
        s.component->Update(0.0f); // put in the scene
        EXPECT_EQ(balloon->getScene(), &m_scene);
        balloon->setStatusBits(Pickable::Status_Finalized, true);
        s.component->Update(0.0f); // bones looked up, placed
        EXPECT_TRUE(s.component->isBalloonReady());
        return s;
    }

    void say(Speaker& s, const char* text, f32 minLineTime = 0.0f, Vec2d offset = Vec2d(0.0f, 0.0f))
    {
        EventInstructionDialog line;
        line.setSender(m_dialogActor->getRef());
        SmartLocId literal;
        literal.m_literalText = text;
        literal.m_useLiteral = true;
        line.setText(literal);
        line.setMinLineTime(minLineTime);
        line.setOffset(offset);
        s.actor->onEvent(&line);
    }

    static void speed(Speaker& s, f32 letterDelay, f32 holdTime, bool hurry = false)
    {
        EventAccelDialog accel;
        accel.setHurry(hurry);
        accel.setLetterDelay(letterDelay);
        accel.setHoldTime(holdTime);
        s.actor->onEvent(&accel);
    }

    BalloonPools m_pools;
    TestActor* m_dialogActor = nullptr;
    FinishListener* m_dialogLog = nullptr;
    std::vector<DialogActorComponent*> m_speakerComponents;
};
} // namespace

TEST_F(DialogActorTest, ALineIsRevealedHeldAndReportedAfterItsMinimumTime)
{
    struct Case
    {
        f32 minLineTime;
        std::set<u32> refusedFrames; // frames whose reveal the balloon refuses
        u32 finishFrame;
    };
    // Frames of 0.25 s, one character per 0.25 s, held 0.5 s. Frame 1 only
    // takes the line in; frames 2 to 4 reveal "a", "ab", "abc"; the hold
    // runs out at frame 6. A refused frame adds a frame without adding time.
    const Case cases[] = {
        {0.0f, {}, 6},
        {2.0f, {}, 9},
        {0.0f, {3}, 7},
        {2.0f, {2, 4}, 11},
    };
    for (const Case& c : cases)
    {
        Speaker hero = speaker("hero");
        ASSERT_NE(hero.balloon, nullptr);
        speed(hero, 0.25f, 0.5f);
        m_dialogLog->m_lineTimes.clear();
        say(hero, "abc", c.minLineTime);
        EXPECT_EQ(hero.balloon->m_newLines, (std::vector<std::string>{"abc"}));
        EXPECT_TRUE(hero.component->isStatePending());
        u32 frame = 0;
        while (m_dialogLog->m_lineTimes.empty() && frame < 20)
        {
            ++frame;
            hero.balloon->m_refuse = c.refusedFrames.count(frame) != 0;
            hero.component->Update(0.25f);
            if (frame == 1)
            {
                EXPECT_EQ(hero.component->getState(), u32(DialogActorComponent::State_Talking));
                EXPECT_TRUE(hero.balloon->m_reveals.empty());
            }
        }
        EXPECT_EQ(frame, c.finishFrame) << c.minLineTime << " " << c.refusedFrames.size();
        EXPECT_EQ(hero.balloon->m_reveals, (std::vector<std::string>{"a", "ab", "abc"}));
        ASSERT_EQ(m_dialogLog->m_lineTimes.size(), 1u);
        EXPECT_FLOAT_EQ(m_dialogLog->m_lineTimes[0], 0.25f * (c.finishFrame - 1 - c.refusedFrames.size()));
        EXPECT_EQ(hero.balloon->m_finishes, 1u);
        EXPECT_EQ(hero.component->getState(), u32(DialogActorComponent::State_Idle));
        EXPECT_TRUE(hero.component->getFullText().isEmpty());
    }
}

TEST_F(DialogActorTest, AHurryShowsTheNextCharacterAtOnceAndUsesTheNewDelays)
{
    Speaker hero = speaker("hero");
    ASSERT_NE(hero.balloon, nullptr);
    speed(hero, 1.0f, 1.0f);
    say(hero, "abcd");
    hero.component->Update(0.25f);
    hero.component->Update(0.25f);
    EXPECT_EQ(hero.balloon->m_reveals.size(), 1u);
    hero.component->Update(0.25f); // still waiting for the next character
    EXPECT_EQ(hero.balloon->m_reveals.size(), 1u);
    speed(hero, 0.5f, 0.25f, true);
    hero.component->Update(0.25f);
    EXPECT_EQ(hero.balloon->m_reveals.size(), 2u);
    hero.component->Update(0.25f);
    EXPECT_EQ(hero.balloon->m_reveals.size(), 2u);
    hero.component->Update(0.25f);
    EXPECT_EQ(hero.balloon->m_reveals, (std::vector<std::string>{"a", "ab", "abc"}));
}

TEST_F(DialogActorTest, ARefusedFinishIsSentAgainEveryFrame)
{
    Speaker hero = speaker("hero");
    ASSERT_NE(hero.balloon, nullptr);
    // A component of the speaker that refuses the first two reports.
    auto* refuser = new FinishListener();
    refuser->m_refusals = 2;
    refuser->setActor(hero.actor);
    hero.actor->addComponent(refuser);
    const u32 finishId = EventInstructionDialogIsFinish::GetClassCRCStatic();
    hero.actor->unregisterEvent(finishId, hero.component);
    hero.actor->registerEvent(finishId, refuser);
    hero.actor->registerEvent(finishId, hero.component);

    speed(hero, 0.25f, 0.25f);
    say(hero, "a");
    for (int frame = 0; frame < 3; ++frame) // taken in, "a" and its hold, first report
        hero.component->Update(0.25f);
    EXPECT_EQ(refuser->m_interrupted.size(), 1u);
    EXPECT_TRUE(m_dialogLog->m_interrupted.empty());
    EXPECT_EQ(hero.component->getState(), u32(DialogActorComponent::State_Talking));
    hero.component->Update(0.25f);
    EXPECT_EQ(refuser->m_interrupted.size(), 2u);
    EXPECT_TRUE(m_dialogLog->m_interrupted.empty());
    hero.component->Update(0.25f);
    EXPECT_EQ(refuser->m_interrupted.size(), 3u);
    EXPECT_EQ(m_dialogLog->m_interrupted, (std::vector<bool>{false}));
    EXPECT_EQ(hero.component->getState(), u32(DialogActorComponent::State_Idle));
    EXPECT_EQ(hero.balloon->m_finishes, 1u);
}

TEST_F(DialogActorTest, TaggedTextIsNotCountedAsSpoken)
{
    const std::pair<const char*, i32> cases[] = {{"ab[x]c", 5}, {"abc", 4}, {"[x]", 2}, {"", 1}, {"a[open", 1}};
    for (const auto& c : cases)
    {
        bool inTag = false;
        EXPECT_EQ(DialogActorComponent::countSpokenPositions(String8(c.first), inTag), c.second) << c.first;
    }
    bool inTag = true; // a tag left open by the previous count
    EXPECT_EQ(DialogActorComponent::countSpokenPositions(String8("x]y"), inTag), 3);
    EXPECT_FALSE(inTag);
}

// Each line plays its start effect on the balloon and the talk effect,
// which stops once as many reveal steps have passed as the line has spoken
// positions (the end included, a tag's brackets and inside not): for
// "abcde" 6, after its last character; for "a[xy]" 3, two characters early.
TEST_F(DialogActorTest, TheTalkEffectLastsForTheSpokenCharacters)
{
    static FXControllerComponent_Template* const fxTemplate = []
    {
        auto* tpl = new FXControllerComponent_Template();
        FxPlayRecorder::addControls(
            *tpl, {StringID(DialogActorComponent::LineStartFxId), StringID(DialogActorComponent::TalkFxId)});
        return tpl;
    }();
    const std::pair<const char*, u32> cases[] = {{"abcde", 7}, {"a[xy]", 5}};
    for (const auto& c : cases)
    {
        FxPlayRecorder audio;
        Speaker hero = speaker("hero");
        ASSERT_NE(hero.balloon, nullptr);
        Actor* balloon = m_pools.m_spawned.back();
        audio.addSoundComponent(
            *balloon, {StringID(DialogActorComponent::LineStartFxId), StringID(DialogActorComponent::TalkFxId)});
        auto* fx = new FXControllerComponent();
        fx->setTemplate(fxTemplate);
        fx->setActor(balloon);
        balloon->addComponent(fx);
        fx->onActorLoaded(Pickable::HotReloadType_None);

        speed(hero, 0.25f, 0.5f);
        say(hero, c.first);
        EXPECT_EQ(FxPlayRecorder::playing(*fx), (std::vector<StringID>{StringID(DialogActorComponent::LineStartFxId),
                                                                       StringID(DialogActorComponent::TalkFxId)}))
            << c.first;
        u32 frame = 0;
        while (hero.component->getTalkFxHandle() != DialogActorComponent::NoIndex && frame < 20)
        {
            ++frame;
            hero.component->Update(0.25f);
        }
        EXPECT_EQ(frame, c.second) << c.first;
        EXPECT_TRUE(FxPlayRecorder::playing(*fx).empty()) << c.first;
        hero.actor->onStartDestroy(false);
    }
}

TEST_F(DialogActorTest, TheBalloonSideAndOffset)
{
    const std::pair<Vec2d, u32> sides[] = {
        {Vec2d(1.0f, 0.0f), DialogActorComponent::Side_Right}, {Vec2d(0.0f, 1.0f), DialogActorComponent::Side_Above},
        {Vec2d(1.0f, 1.0f), DialogActorComponent::Side_Above}, {Vec2d(-1.0f, -2.0f), DialogActorComponent::Side_Below},
        {Vec2d(-1.0f, 0.0f), DialogActorComponent::Side_Left},
    };
    for (const auto& s : sides)
        EXPECT_EQ(DialogActorComponent::sideForOffset(s.first), s.second) << s.first.x << " " << s.first.y;

    Speaker hero = speaker("hero");
    ASSERT_NE(hero.balloon, nullptr);
    hero.actor->setPos(Vec3d(2.0f, 3.0f, 0.0f));
    hero.component->m_lineOffsetShift = Vec2d(0.0f, -0.5f);
    struct Case
    {
        Vec2d lineOffset;
        Vec3d target;
    };
    const Case cases[] = {
        {Vec2d(0.0f, 0.5f), Vec3d(2.0f, 4.4f, 0.0f)},   // sums to (0, 0): the balloon offset
        {Vec2d(0.0f, 0.51f), Vec3d(2.0f, 3.01f, 0.0f)}, // used as it is
        {Vec2d(-2.0f, 0.5f), Vec3d(0.0f, 3.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        say(hero, "Hi.", 0.0f, c.lineOffset);
        const Vec3d target = hero.component->getBalloonTargetPos();
        EXPECT_NEAR(target.x, c.target.x, 1e-5f);
        EXPECT_NEAR(target.y, c.target.y, 1e-5f);
    }
    hero.component->Update(0.0f);
    EXPECT_EQ(hero.component->getBalloonSide(), u32(DialogActorComponent::Side_Left));
    // Screen-space balloon without a view: placed at the target, depth 0.
    EXPECT_NEAR(m_pools.m_spawned.back()->getPos().x, 0.0f, 1e-5f);
}

// The balloon is masked while the menus mask the scene, and otherwise
// while the cinematic manager counts a sequence lock; a plain player lock
// leaves it shown.
TEST_F(DialogActorTest, TheBalloonIsMaskedByTheMenusAndBySequenceLocks)
{
    Speaker hero = speaker("hero");
    ASSERT_NE(hero.balloon, nullptr);
    Actor* balloon = m_pools.m_spawned.back();
    auto* ui = new UIComponent();
    ui->setActor(balloon);
    balloon->addComponent(ui);
    CinematicManager* const previous = CinematicManager::s_instance;
    CinematicManager cinematics;
    CinematicManager::s_instance = &cinematics;
    const auto lock = [&cinematics](bool on, bool sequence)
    {
        EventLockPlayers event;
        event.setLock(on);
        event.setLockInputs(false);
        event.setCountSeparately(sequence);
        cinematics.onEvent(&event);
    };
    const auto menus = [&hero](bool masked)
    {
        EventUiMask event;
        event.setMasked(masked);
        hero.component->onEvent(&event); // a broadcast
    };
    hero.component->processMask();
    EXPECT_FALSE(ui->getIsMasked());
    lock(true, false); // a player lock, not a sequence's
    hero.component->processMask();
    EXPECT_FALSE(ui->getIsMasked());
    lock(true, true);
    hero.component->processMask();
    EXPECT_TRUE(ui->getIsMasked());
    lock(false, true);
    hero.component->processMask();
    EXPECT_FALSE(ui->getIsMasked());
    menus(true);
    EXPECT_TRUE(ui->getIsMasked());
    menus(false);
    EXPECT_FALSE(ui->getIsMasked());
    CinematicManager::s_instance = previous;
}

TEST_F(DialogActorTest, ABreakIsForGoodAndLeavingReportsAnInterruptedLine)
{
    Speaker hero = speaker("hero");
    ASSERT_NE(hero.balloon, nullptr);
    say(hero, "Wait.");
    hero.component->Update(0.1f);
    hero.component->onBecomeInactive();
    EXPECT_EQ(m_dialogLog->m_interrupted, (std::vector<bool>{true}));
    EXPECT_EQ(hero.component->getState(), u32(DialogActorComponent::State_Idle));

    EventQueryReadyForDialog query;
    hero.actor->onEvent(&query);
    EXPECT_TRUE(query.getReady());
    EventBreakDialog breakEvent;
    breakEvent.setSender(m_dialogActor->getRef());
    hero.actor->onEvent(&breakEvent);
    EXPECT_TRUE(hero.component->isBroken());
    EXPECT_EQ(hero.balloon->m_breaks, 1u);
    query.setReady(false);
    hero.actor->onEvent(&query);
    EXPECT_FALSE(query.getReady());
    say(hero, "Again?");
    hero.component->Update(0.1f);
    hero.component->Update(0.1f);
    EXPECT_TRUE(hero.balloon->m_reveals.empty());
}

// Dialogues are off unless the actor's data turns them on: a speaker left at
// its defaults is never ready, takes no balloon and ignores its lines.
TEST_F(DialogActorTest, ASpeakerAtItsDefaultsTakesNoPartInDialogues)
{
    auto* tpl = new DialogActorComponent_Template();
    tpl->m_balloonPath = Path(k_balloonPath);
    const std::string path = freshTemplatePath("speaker");
    cookTemplate(path.c_str(), {tpl});
    TestActor* actor = loadActor(path.c_str());
    m_scene.registerPickable(actor);
    auto* component = actor->GetComponent<DialogActorComponent>();
    ASSERT_NE(component, nullptr);
    EXPECT_FALSE(component->m_dialogEnabled);
    m_speakerComponents.push_back(component);
    component->setSpawnPools(&m_pools);
    component->onFinalizeLoad();
    EXPECT_TRUE(m_pools.m_spawned.empty());

    EventQueryReadyForDialog query;
    query.setReady(true);
    actor->onEvent(&query);
    EXPECT_FALSE(query.getReady());
    Speaker s;
    s.actor = actor;
    s.component = component;
    say(s, "Hello.");
    component->Update(0.1f);
    component->Update(0.1f);
    EXPECT_EQ(component->getRevealCount(), 1u);
    EXPECT_TRUE(component->getShownText().isEmpty());
    EXPECT_TRUE(m_dialogLog->m_interrupted.empty());
}

TEST_F(DialogActorTest, TwoSpeakersPlayADialogueToItsEnd)
{
    Speaker hero = speaker("hero");
    Speaker dog = speaker("dog");
    ASSERT_NE(dog.balloon, nullptr);
    auto* tpl = new DialogComponent_Template();
    for (const auto& l : {std::pair<const char*, const char*>{"hero", "Go."}, {"dog", "Woof"}})
    {
        auto* instruction = new InstructionDialogText();
        instruction->m_speaker = StringID(l.first);
        instruction->m_text = String8(l.second);
        tpl->m_instructions.push_back(instruction);
    }
    const std::string path = freshTemplatePath("dialog");
    cookTemplate(path.c_str(), {new LinkComponent_Template(), tpl});
    auto* link = new LinkComponent();
    link->addChild(ObjectPath(String8("hero")));
    link->addChild(ObjectPath(String8("dog")));
    TestActor* owner = loadActor(path.c_str(), {link});
    auto* dialog = owner->GetComponent<DialogComponent>();
    ASSERT_NE(dialog, nullptr);
    dialog->onBecomeActive();
    ASSERT_EQ(dialog->getParticipants().size(), 2u);
    EventTrigger trigger;
    trigger.setActivated(true);
    owner->onEvent(&trigger);
    ASSERT_TRUE(dialog->isRunning());

    // Normal speed: 0.05 s per character, held 1 s.
    u32 frames = 0;
    while (dialog->isRunning() && frames < 200)
    {
        ++frames;
        dialog->Update(0.05f);
        hero.component->Update(0.05f);
        dog.component->Update(0.05f);
    }
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_EQ(hero.balloon->m_reveals, (std::vector<std::string>{"G", "Go", "Go."}));
    EXPECT_EQ(dog.balloon->m_reveals, (std::vector<std::string>{"W", "Wo", "Woo", "Woof"}));
    // Each line: a frame to take it in, its characters, a 1 s hold.
    EXPECT_GE(frames, 2u * 20u + 7u);
    EXPECT_LE(frames, 2u * 22u + 11u);
}

TEST_F(DialogActorTest, ItsSettingsTravelWithPlacedDataAndCheckpointsAlike)
{
    DialogActorComponent written;
    written.m_dialogEnabled = true; // off by default
    written.m_balloonOffset = Vec2d(1.0f, 2.0f);
    written.m_use3DBalloon = true;
    written.m_balloonMaxWidth = 7.5f;
    written.m_spareOffset = Vec2d(3.0f, 4.0f);
    written.m_lineOffsetShift = Vec2d(-1.0f, 0.5f);
    const std::pair<u32, u32> passes[] = {{ESerialize_Data_Save, ESerialize_Data_Load},
                                          {ESerialize_Checkpoint_Save, ESerialize_Checkpoint_Load}};
    for (const auto& pass : passes)
    {
        DialogActorComponent read;
        ASSERT_TRUE(readFields(read, writeFields(written, pass.first), pass.second)) << pass.first;
        EXPECT_TRUE(read.m_dialogEnabled);
        EXPECT_EQ(read.m_balloonOffset, written.m_balloonOffset);
        EXPECT_TRUE(read.m_use3DBalloon);
        EXPECT_FLOAT_EQ(read.m_balloonMaxWidth, 7.5f);
        EXPECT_EQ(read.m_spareOffset, written.m_spareOffset);
        EXPECT_EQ(read.m_lineOffsetShift, written.m_lineOffsetShift) << pass.first;
    }
}
