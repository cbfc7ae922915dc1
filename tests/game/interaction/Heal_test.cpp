// The healing mini-game: a scripted game with a seeded generator and
// injected touches (life, perfect flag, states, gauge segments, audio
// values), pad chords and decoys, the speed event and its bad values, time
// terms of zero, the perfect-heal flags, the display's hiding reasons and
// the sequence labels the end of a game jumps to.

#include "ArchiveBytes.h"
#include "CombatWorld.h"
#include "LogLineCapture.h"

#include "../../support/NullAudioMiddleware.h"

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/GPE/Heal.h"
#include "core/archive/ArchiveMemory.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"
#include "gameplay/PersistentGameData.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ZOR;
using namespace ZOR::CombatWorldTest;

namespace
{
const StringID HealInputA(0xA11CE001u);
const StringID HealInputB(0xB0B0B002u);
const StringID HealRtpc("heal_gauge");
constexpr f32 HealDt = 0.1f;

class HealAudio : public NullAudioMiddleware
{
public:
    void setRtpc(u32 rtpc, f32 value, ObjectRef object) override
    {
        if (rtpc == HealRtpc.getId() && object == ObjectRef::InvalidRef)
            values.push_back(value);
    }
    std::vector<f32> values;
};

// An animation component that records the animations asked of it.
class HealAnimRecorder : public AnimLightComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HealAnimRecorder, AnimLightComponent)

public:
    bool setAnim(const StringID& name, u32, bool, u32) override
    {
        requests.push_back(name);
        return true;
    }
    std::vector<StringID> requests;
};

class HealPad : public InputAdapter
{
public:
    bool isGamePadConnected() override { return connected; }
    bool connected = false;
};

struct KeldHealedLog : IEventListener
{
    void onEvent(Event* event) override
    {
        const auto* healed = static_cast<const LKF_EventKeldHealed*>(event);
        missing.push_back(healed->getMissedCount());
        flags.push_back(healed->getHealed());
    }
    std::vector<u32> missing;
    std::vector<bool> flags;
};

// The alphas of the EventShow an actor receives.
struct ShowLog : IEventListener
{
    void onEvent(Event* event) override { alphas.push_back(static_cast<const EventShow*>(event)->getAlpha()); }
    std::vector<f32> alphas;
};

class HealTest : public CombatWorld
{
protected:
    void SetUp() override
    {
        CombatWorld::SetUp();
        registerItemEvents<LKF_EventGeneric, EventSequenceControl>();
        m_previousBroadcasts = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_broadcasts;
        m_previousAudio = Singletons::get().m_audioAdapter;
        Singletons::get().m_audioAdapter = &m_audio;
        LKF_Heal_Template::InputDisplay a;
        a.inputId = HealInputA;
        a.sequenceKey = 1.0f;
        LKF_Heal_Template::InputDisplay decoy;
        decoy.inputId = StringID(LKF_Heal::DecoyInputId);
        decoy.sequenceKey = 2.0f;
        LKF_Heal_Template::InputDisplay b;
        b.inputId = HealInputB;
        b.sequenceKey = 3.0f;
        m_template.m_inputs.push_back(a);
        m_template.m_inputs.push_back(decoy);
        m_template.m_inputs.push_back(b);
        m_template.m_gaugeRtpc = HealRtpc;
    }
    void TearDown() override
    {
        CombatWorld::TearDown();
        if (m_pad.connected)
            Singletons::get().m_inputAdapter = m_previousInput;
        Singletons::get().m_audioAdapter = m_previousAudio;
        Singletons::get().m_eventManager = m_previousBroadcasts;
    }

    // A heal on the injured actor, linked to a sequence player under "HEAL"
    // (with the labels given from frame 100 on, and one far away that keeps
    // the sequence playing), loaded and active.
    LKF_Heal* heal(std::initializer_list<const char*> labels = {})
    {
        Actor* actor = placed("heal", Vec3d(0.0f, 0.0f, 0.0f));
        add<FXControllerComponent>(actor);
        m_heal = add<LKF_Heal>(actor, &m_template);
        Actor* sequence = addLinkedChild(actor, "sequence", m_sequenceEvents, {}, StringID("HEAL"));
        i32 frame = 100;
        for (const char* label : labels)
            m_sequenceTemplate.m_events.push_back(labelAt(label, frame++));
        m_sequenceTemplate.m_events.push_back(labelAt("hold", 100000));
        m_sequence = add<SequencePlayerComponent>(sequence);
        m_sequence->setTemplate(&m_sequenceTemplate);
        m_sequence->onActorLoaded(Pickable::HotReloadType_None);
        m_heal->onFinalizeLoad();
        m_heal->onBecomeActive();
        m_destroyOnExit.push_back(m_heal);
        return m_heal;
    }
    void sequenceCommand(f32 key, const StringID& id = StringID("HEAL"))
    {
        LKF_EventGeneric event;
        event.setId(id);
        event.setFloatValue(key);
        m_heal->getActor()->onEvent(&event);
    }
    void touch(const Vec2d& at = Vec2d(10.0f, 10.0f))
    {
        TouchDataList touches;
        TouchData data;
        data.state = TouchData::State_Began;
        data.screenPos = at;
        touches.push_back(data);
        m_heal->Receive(touches);
    }
    // Runs updates, recording each state change.
    static Label_evtTemplate* labelAt(const char* name, i32 frame)
    {
        auto* label = new Label_evtTemplate();
        label->m_labelName = String8(name);
        label->m_startFrame = frame;
        return label;
    }
    void run(u32 updates, f32 dt = HealDt)
    {
        for (u32 i = 0; i < updates; ++i)
        {
            m_heal->Update(dt);
            if (m_sequence != nullptr)
                m_sequence->Update(dt);
            if (m_trace.empty() || m_trace.back() != m_heal->getState())
                m_trace.push_back(m_heal->getState());
        }
    }
    void usePad()
    {
        m_previousInput = Singletons::get().m_inputAdapter;
        Singletons::get().m_inputAdapter = &m_pad;
        m_pad.connected = true;
    }
    // An actor with a texture component, for a gauge segment.
    Actor* segment(u32 index)
    {
        Actor* actor = placed(("segment" + std::to_string(index)).c_str(), Vec3d(0.0f, 0.0f, 0.0f));
        add<TextureGraphicComponent>(actor);
        return actor;
    }
    static f32 alphaOf(const Actor* actor) { return actor->GetComponent<TextureGraphicComponent>()->getAlpha(); }

    LKF_Heal_Template m_template;
    LKF_Heal* m_heal = nullptr;
    SequencePlayerComponent* m_sequence = nullptr;
    Recorder m_sequenceEvents;
    SequencePlayerComponent_Template m_sequenceTemplate;
    EventManager m_broadcasts;
    EventManager* m_previousBroadcasts = nullptr;
    HealAudio m_audio;
    Adapter_AudioMiddleware* m_previousAudio = nullptr;
    HealPad m_pad;
    InputAdapter* m_previousInput = nullptr;
    std::vector<u32> m_trace;
};

// Below the start ratio the audio value runs on the line from (0.05, 0) to
// (0.5, 0.5); at or above it, on the line from (0.5, 0.5) to (1, 1).
f32 expectedRtpc(f32 shown)
{
    return shown < 0.5f ? 0.5f * (shown - 0.05f) / 0.45f : 0.5f + 0.5f * (shown - 0.5f) / 0.5f;
}

// A whole game on a touch screen with the default times (a note takes 3 s
// and can be hit while 1.0 s to 0.75 s remain, i.e. in the 21st and 22nd
// updates of 0.1 s after its appearance): a wrong touch, a good touch, a
// decoy left alone, a missed note, then the sequence's end.
TEST_F(HealTest, AScriptedTouchGameGivesTheExactTrace)
{
    Seeder::getSharedSeeder().setSeed(0);
    Seeder copy(0);
    const bool decoy = 100.0f * copy.getFloat() < 25.0f;
    ASSERT_TRUE(decoy) << "the seed makes the second note a decoy";

    heal({"success"});
    Actor* segments[4];
    for (u32 i = 0; i < 4; ++i)
    {
        segments[i] = segment(i);
        m_heal->Display_SetSlotActor(LKF_Heal::Slot_Gauge0 + i, ActorRef(segments[i]->getRef()));
    }
    m_heal->changeState(LKF_Heal::Healing);
    m_trace.push_back(m_heal->getState());
    m_sequence->Update(0.0f);
    EXPECT_EQ(m_sequence->getState(), u32(SequencePlayerComponent::State_Playing));
    EXPECT_FLOAT_EQ(m_heal->getRtpcValue(), 0.5f);

    sequenceCommand(1.0f); // note 1 (to be hit)
    run(1);
    ASSERT_EQ(m_audio.values.size(), 1u);
    EXPECT_FLOAT_EQ(m_audio.values[0], 0.5f);
    // At 50 the segments 0 and 1 are clear, 2 and 3 opaque, set at once.
    const f32 at50[] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_NEAR(alphaOf(segments[i]), at50[i], 1e-5f) << i;

    run(4);
    touch(); // no note in its window
    EXPECT_EQ(m_heal->getLife(), 45u);
    EXPECT_FALSE(m_heal->isPerfect());
    EXPECT_FLOAT_EQ(m_heal->getShakeTimer(), 1.0f);
    run(1);
    // The shown gauge falls 0.01 per update towards 0.45; segment 1 moves
    // at most 0.3 per update to its target of 0.25.
    EXPECT_NEAR(m_heal->getShownLife(), 0.49f, 1e-5f);
    EXPECT_NEAR(m_audio.values.back(), expectedRtpc(0.49f), 1e-5f);
    EXPECT_NEAR(alphaOf(segments[1]), 0.25f, 1e-5f);
    run(4);
    EXPECT_NEAR(m_audio.values.back(), expectedRtpc(0.45f), 1e-5f);

    sequenceCommand(2.0f); // note 2, a decoy
    run(11);
    // Note 1 is in its window: the touch is good.
    touch();
    EXPECT_EQ(m_heal->getLife(), 50u);
    sequenceCommand(1.0f); // note 3, never touched
    run(12);
    EXPECT_EQ(m_heal->getLife(), 55u) << "the decoy left alone counted as good";
    run(11);
    EXPECT_EQ(m_heal->getLife(), 50u) << "note 3 missed";
    EXPECT_FALSE(m_heal->isPerfect());

    // The sequence ends: once every note is gone the heal succeeds and the
    // sequence plays from its success label; its end heals for good.
    m_sequence->setState(SequencePlayerComponent::State_Stopped);
    run(20);
    EXPECT_EQ(m_heal->getState(), u32(LKF_Heal::Succeeded));
    EXPECT_TRUE(m_heal->getNotes().empty());
    EXPECT_EQ(m_sequence->getState(), u32(SequencePlayerComponent::State_Playing));
    EXPECT_GE(m_sequence->getCurrentFrame(), 100) << "started from the success label";
    EXPECT_LT(m_sequence->getCurrentFrame(), 300);
    m_sequence->setState(SequencePlayerComponent::State_Stopped);
    run(1);
    const std::vector<u32> states = {LKF_Heal::Healing, LKF_Heal::Succeeded, LKF_Heal::Healed};
    EXPECT_EQ(m_trace, states);
    EXPECT_EQ(m_heal->getLife(), 50u);
}

// The gauge at a given life: segment i's alpha is clamp(1 + i - x) with
// x = (life / 100 - 0.1) / 0.8 x 4.
TEST_F(HealTest, GaugeSegmentsClearInTurnAsTheLifeRises)
{
    struct Case
    {
        u32 life;
        f32 alphas[4];
    };
    const Case cases[] = {{10, {1.0f, 1.0f, 1.0f, 1.0f}},
                          {50, {0.0f, 0.0f, 1.0f, 1.0f}},
                          {60, {0.0f, 0.0f, 0.5f, 1.0f}},
                          {70, {0.0f, 0.0f, 0.0f, 1.0f}},
                          {90, {0.0f, 0.0f, 0.0f, 0.0f}}};
    heal();
    for (const Case& c : cases)
    {
        m_heal->m_startLife = c.life;
        m_heal->changeState(LKF_Heal::Idle);
        m_heal->changeState(LKF_Heal::Healing);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_NEAR(m_heal->Display_GetGaugeTargetAlpha(i), c.alphas[i], 1e-5f) << c.life << " " << i;
    }
}

// A pad press needs each input of a chord and counts the good input once;
// a decoy on a pad is pressed like any note; a press of an action that is
// not an input is ignored; a press outside any window is wrong.
TEST_F(HealTest, PadChordsNeedEachInputAndCountOnce)
{
    usePad();
    Seeder::getSharedSeeder().setSeed(0);
    heal();
    m_heal->m_autoInputs = false;
    m_heal->changeState(LKF_Heal::Healing);
    sequenceCommand(1.0f);
    sequenceCommand(3.0f); // joins as a chord
    ASSERT_EQ(m_heal->getNotes().size(), 1u);
    ASSERT_EQ(m_heal->getNotes()[0].inputs.size(), 2u);
    run(21);
    m_heal->Receive(0, 1.0f, StringID(0x12345678u));
    EXPECT_EQ(m_heal->getLife(), 50u) << "not an input";
    m_heal->Receive(0, 1.0f, HealInputA);
    EXPECT_EQ(m_heal->getLife(), 50u) << "one input of two";
    m_heal->Receive(0, 1.0f, HealInputB);
    EXPECT_EQ(m_heal->getLife(), 55u);
    EXPECT_TRUE(m_heal->isPerfect());
    m_heal->Receive(0, 1.0f, HealInputB);
    EXPECT_EQ(m_heal->getLife(), 50u) << "nothing left to press";
    EXPECT_FALSE(m_heal->isPerfect());
}

// On a touch screen a touched chord counts one good input per input; a
// touched decoy is wrong; a touch far from the hit zone is ignored.
TEST_F(HealTest, TouchesOnChordsAndDecoys)
{
    heal();
    m_heal->m_autoInputs = true; // every roll makes a decoy
    m_heal->changeState(LKF_Heal::Healing);
    sequenceCommand(2.0f);
    ASSERT_FALSE(m_heal->getNotes()[0].mustHit);
    run(21);
    touch(Vec2d(200.0f, 0.0f));
    EXPECT_EQ(m_heal->getLife(), 50u) << "150 pixels or more away";
    touch();
    EXPECT_EQ(m_heal->getLife(), 45u) << "a touched decoy is wrong";

    m_heal->m_autoInputs = false;
    m_heal->changeState(LKF_Heal::Failed);
    m_heal->changeState(LKF_Heal::Healing);
    sequenceCommand(1.0f);
    Seeder::getSharedSeeder().setSeed(100);
    Seeder copy(100);
    ASSERT_GE(100.0f * copy.getFloat(), 25.0f) << "the seed keeps the chord to be hit";
    sequenceCommand(3.0f);
    run(21);
    touch();
    EXPECT_EQ(m_heal->getLife(), 60u);
    EXPECT_TRUE(m_heal->isPerfect());
}

// The speed event scales the three times by 1 / value; a value of zero or
// below is ignored; with all time terms zero a note resolves at once.
TEST_F(HealTest, SpeedEventsAndTimeTermsOfZero)
{
    heal();
    m_heal->changeState(LKF_Heal::Healing);
    const StringID speed("MULTIPLYSPEED");
    for (f32 bad : {0.0f, -2.0f})
    {
        sequenceCommand(bad, speed);
        EXPECT_FLOAT_EQ(m_heal->getTotalTime(), 3.0f) << bad;
    }
    sequenceCommand(2.0f, speed);
    EXPECT_FLOAT_EQ(m_heal->getTimeCoef(), 0.5f);
    EXPECT_FLOAT_EQ(m_heal->getTravelTime(), 1.0f);
    EXPECT_FLOAT_EQ(m_heal->getHitWindow(), 0.125f);
    EXPECT_FLOAT_EQ(m_heal->getLateTime(), 0.375f);
    m_heal->changeState(LKF_Heal::Failed);
    m_heal->changeState(LKF_Heal::Healing);
    EXPECT_FLOAT_EQ(m_heal->getTotalTime(), 3.0f) << "a new game starts from the base times";

    m_heal->changeState(LKF_Heal::Failed);
    m_heal->m_travelTime = 0.0f;
    m_heal->m_hitWindow = 0.0f;
    m_heal->m_lateTime = 0.0f;
    m_heal->changeState(LKF_Heal::Healing);
    sequenceCommand(1.0f);
    run(1);
    EXPECT_TRUE(m_heal->getNotes().empty());
    EXPECT_EQ(m_heal->getLife(), 45u) << "missed at once";
}

// A perfect success sets the heal's flag; the event goes out when every
// flag is set, or always from the third heal, with the flags still clear.
TEST_F(HealTest, PerfectHealsSetTheirFlagAndReportTheMissingOnes)
{
    ObjectFactory factory{"healPersistent"};
    registerPersistentGameDataClasses(factory);
    setPersistentGameDataFactory(&factory);
    LKF_GameDataManager::create();
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    ASSERT_NE(data, nullptr);
    data->init();
    KeldHealedLog log;
    m_broadcasts.registerEvent(LKF_EventKeldHealed::GetClassCRCStatic(), &log);
    struct Case
    {
        u32 index;
        bool perfect;
        std::vector<u32> sent;
    };
    // Flag 0 set beforehand.
    const Case cases[] = {{1, true, {}}, {2, false, {1}}, {2, true, {1, 0}}};
    data->setPerfectHealDone(0);
    heal();
    for (const Case& c : cases)
    {
        m_heal->m_perfectIndex = c.index;
        m_heal->changeState(LKF_Heal::Healing);
        if (!c.perfect)
            touch();
        m_heal->changeState(LKF_Heal::Succeeded);
        m_heal->changeState(LKF_Heal::Idle);
        EXPECT_EQ(log.missing, c.sent) << c.index;
    }
    EXPECT_EQ(log.flags, std::vector<bool>({true, true}));
    m_broadcasts.unregisterEvent(LKF_EventKeldHealed::GetClassCRCStatic(), &log);
    delete GameDataManager::s_instance;
    GameDataManager::s_instance = nullptr;
    setPersistentGameDataFactory(nullptr);
}

// Pausing the sequence hides the display, resuming shows it; a hidden
// display takes no input; the sequence's toggle flips its own reason.
TEST_F(HealTest, PauseHidesTheDisplayAndStopsInput)
{
    heal();
    m_heal->changeState(LKF_Heal::Healing);
    EXPECT_TRUE(m_heal->Display_IsVisible());
    LKF_EventPauseSequence pause;
    m_broadcasts.broadcastEvent(&pause);
    EXPECT_EQ(m_heal->getDisplayMask(), LKF_Heal::Hide_Pause);
    touch();
    EXPECT_EQ(m_heal->getLife(), 50u);
    LKF_EventResumeSequence resume;
    m_broadcasts.broadcastEvent(&resume);
    EXPECT_TRUE(m_heal->Display_IsVisible());
    // The toggle event flips the sequence's reason.
    sequenceCommand(0.0f, StringID("PAUSERESUME"));
    EXPECT_EQ(m_heal->getDisplayMask(), LKF_Heal::Hide_Sequence);
    sequenceCommand(0.0f, StringID("PAUSERESUME"));
    EXPECT_EQ(m_heal->getDisplayMask(), 0u);
}

// The track: a note halfway through its window stands at the hit-zone
// centre. A pad connected during the game swaps the markers and brings up
// the buttons around the hit zone, the expected one at full scale; a pad
// disconnected takes them away.
TEST_F(HealTest, TheDisplayPlacesNotesAndFollowsThePad)
{
    m_template.m_buttonPath = Path("actors/heal_button.act");
    m_template.m_buttonFeedbackPath = Path("actors/heal_buttonfeedback.act");
    m_template.m_noteBasePath = Path("actors/heal_notebase.act");
    m_template.m_noteIconPath = Path("actors/heal_noteicon.act");
    m_template.m_inputs[0].buttonPos = Vec2d(0.0f, 1.0f);
    usePad();
    m_pad.connected = false;
    heal();
    Actor* frame = placed("frame", Vec3d(0.0f, 0.0f, 0.0f));
    frame->setAABB(AABB(Vec2d(0.0f, 0.0f), Vec2d(300.0f, 40.0f)));
    m_heal->Display_SetSlotActor(LKF_Heal::Slot_Frame, ActorRef(frame->getRef()));
    ShowLog touchShows;
    ShowLog padShows;
    Actor* touchMarker = placed("touchMarker", Vec3d(0.0f, 0.0f, 0.0f));
    Actor* padMarker = placed("padMarker", Vec3d(0.0f, 0.0f, 0.0f));
    touchMarker->registerEvent(EventShow::GetClassCRCStatic(), &touchShows);
    padMarker->registerEvent(EventShow::GetClassCRCStatic(), &padShows);
    m_heal->Display_SetSlotActor(LKF_Heal::Slot_TouchMarker, ActorRef(touchMarker->getRef()));
    m_heal->Display_SetSlotActor(LKF_Heal::Slot_PadMarker, ActorRef(padMarker->getRef()));

    m_heal->changeState(LKF_Heal::Healing);
    sequenceCommand(1.0f);
    ASSERT_TRUE(m_heal->getNotes()[0].iconActor.isValid());
    run(17, 0.125f); // 2.125 s: 0.875 s remain
    EXPECT_EQ(m_heal->Display_GetFrameSize(), Vec2d(300.0f, 40.0f));
    const Vec2d centre = m_heal->Display_GetHitZoneCentre();
    EXPECT_NEAR(centre.x - m_heal->Display_GetTrackOrigin().x, 300.0f * 2.125f / 3.0f, 1e-3f);
    const Actor* icon = m_heal->getNotes()[0].iconActor.getActor();
    ASSERT_TRUE(m_heal->getNotes()[0].iconPlaced);
    EXPECT_NEAR(icon->getPos().x, centre.x, 1e-2f);
    EXPECT_FLOAT_EQ(icon->getPos().z, 7.5f);
    EXPECT_EQ(touchShows.alphas.back(), 1.0f);
    EXPECT_EQ(padShows.alphas.back(), 0.0f);

    const std::vector<Actor*> buttons = pools().spawnedOf("heal_button.act");
    ASSERT_EQ(buttons.size(), 3u);
    for (const Actor* button : buttons)
        EXPECT_FALSE(button->isEnabled()) << "no pad, no buttons";
    m_pad.connected = true;
    run(1, 0.0f);
    EXPECT_EQ(touchShows.alphas.back(), 0.0f);
    EXPECT_EQ(padShows.alphas.back(), 1.0f);
    for (const Actor* button : buttons)
        EXPECT_TRUE(button->isEnabled());
    // Input 0 is expected: full scale, a frame height above the centre.
    EXPECT_EQ(buttons[0]->getScale(), Vec2d(4.0f, 4.0f));
    EXPECT_NEAR(buttons[0]->getPos().y, centre.y + 40.0f, 1e-3f);
    EXPECT_FLOAT_EQ(buttons[0]->getPos().z, 11.5f);
    EXPECT_NEAR(buttons[1]->getScale().x, 4.0f * 0.33333f, 1e-5f);
    m_pad.connected = false;
    run(1, 0.0f);
    for (const Actor* button : buttons)
        EXPECT_FALSE(button->isEnabled());
}

// Level data reads back whole; the item option is present only for a heal
// that needs an item; a cut stream fails to read.
TEST_F(HealTest, DataReadsBackWholeWithTheOptionOnlyWhenAnItemIsNeeded)
{
    const auto bytesOf = [](IRTTIObject& object, u32 flags)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary serializer(&archive, false);
        object.Serialize(&serializer, flags);
        EXPECT_FALSE(serializer.hasFailed());
        return std::vector<u8>(archive.getData(), archive.getData() + archive.getLength());
    };
    const auto read = [](const std::vector<u8>& bytes, IRTTIObject& object)
    {
        ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
        CSerializerObjectBinary serializer(&archive, false);
        object.Serialize(&serializer, ESerialize_Data_Load);
        return !serializer.hasFailed() && serializer.getBytesLeft() == 0;
    };

    LKF_Heal plain;
    plain.m_lateTime = 0.5f;
    plain.m_perfectIndex = 2;
    LKF_Heal needing;
    needing.m_requiredItemType = 7;
    needing.m_requiredItemOption = 2;
    const std::vector<u8> plainBytes = bytesOf(plain, ESerialize_Data_Save);
    const std::vector<u8> needingBytes = bytesOf(needing, ESerialize_Data_Save);
    EXPECT_EQ(needingBytes.size(), plainBytes.size() + 4);
    LKF_Heal back;
    ASSERT_TRUE(read(plainBytes, back));
    EXPECT_FLOAT_EQ(back.m_lateTime, 0.5f);
    EXPECT_EQ(back.m_perfectIndex, 2u);
    ASSERT_TRUE(read(needingBytes, back));
    EXPECT_EQ(back.m_requiredItemOption, 2u);

    m_template.m_shakeCurveX.m_points.resize(2);
    m_template.m_shakeCurveX.m_points[1].x = 1.0f;
    const std::vector<u8> templateBytes = bytesOf(m_template, ESerialize_Data_Save);
    LKF_Heal_Template readTemplate;
    ASSERT_TRUE(read(templateBytes, readTemplate));
    ASSERT_EQ(readTemplate.m_inputs.size(), 3u);
    EXPECT_EQ(readTemplate.m_inputs[1].inputId, StringID(LKF_Heal::DecoyInputId));
    EXPECT_FLOAT_EQ(readTemplate.m_inputs[2].sequenceKey, 3.0f);
    EXPECT_EQ(readTemplate.m_gaugeRtpc, HealRtpc);
    EXPECT_EQ(readTemplate.m_shakeCurveX.m_points.size(), 2u);

    std::vector<u8> cut = templateBytes;
    cut.resize(cut.size() - 3);
    LKF_Heal_Template broken;
    EXPECT_FALSE(read(cut, broken));
}

// Each input has its own button, two actors spawned when the game starts:
// a template read with far more inputs than a pad has buttons keeps the
// first ones, with one log line, and the game spawns the buttons of those
// only; a list at the limit reads whole and silently.
TEST_F(HealTest, AnInputListAboveTheLimitIsCutWhenRead)
{
    struct Row
    {
        u32 count;
        u32 kept;
        const char* logged; // empty: no log line
    } rows[] = {
        {LKF_Heal_Template::MaxInputCount, LKF_Heal_Template::MaxInputCount, ""},
        {20000u, LKF_Heal_Template::MaxInputCount, "\"LKF_Heal_Template\" asks inputs = 20000, above the limit of 32"},
    };
    for (const Row& row : rows)
    {
        LKF_Heal_Template source;
        source.m_inputs.resize(row.count);
        for (u32 i = 0; i < row.count; ++i)
        {
            source.m_inputs[i].inputId = StringID(0x1000u + i);
            source.m_inputs[i].sequenceKey = static_cast<f32>(i + 1);
        }
        const std::vector<u8> bytes = cookedBytesOf(source);
        ZOR::Test::LogLineCapture log;
        ASSERT_TRUE(readCookedBytes(m_template, bytes)) << row.count;
        ASSERT_EQ(m_template.m_inputs.size(), row.kept) << row.count;
        EXPECT_EQ(m_template.m_inputs.back().inputId, StringID(0x1000u + row.kept - 1));
        if (row.logged[0] != '\0')
        {
            EXPECT_NE(log.lines.find(row.logged), std::string::npos) << log.lines;
            EXPECT_EQ(log.errors, 1);
        }
        else
        {
            EXPECT_EQ(log.lines.find("asks"), std::string::npos) << log.lines;
        }
    }

    // The list cut by the last row drives the game.
    m_template.m_buttonPath = Path("actors/heal_button.act");
    m_template.m_buttonFeedbackPath = Path("actors/heal_buttonfeedback.act");
    heal();
    EXPECT_EQ(pools().spawnedOf("heal_button.act").size(), LKF_Heal_Template::MaxInputCount);
    EXPECT_EQ(pools().spawnedOf("heal_buttonfeedback.act").size(), LKF_Heal_Template::MaxInputCount);
}

// A play with a label jumps to it when stopped, or while playing only with
// the jump flag; an unknown label leaves the sequence where it stands.
TEST_F(HealTest, SequenceLabelsGiveTheFrameAPlayStartsFrom)
{
    heal({"intro", "success", "success"});
    i32 frame = -1;
    EXPECT_TRUE(m_sequence->getLabelFrame(String8("success"), frame));
    EXPECT_EQ(frame, 101) << "the first of the name";
    EXPECT_FALSE(m_sequence->getLabelFrame(String8("succes"), frame));
    EXPECT_EQ(frame, 101);
    struct Case
    {
        u32 state;
        const char* label;
        bool jump;
        i32 resume;
    };
    const Case cases[] = {{SequencePlayerComponent::State_Stopped, "intro", false, 100},
                          {SequencePlayerComponent::State_Playing, "intro", false, -1},
                          {SequencePlayerComponent::State_Playing, "intro", true, 100},
                          {SequencePlayerComponent::State_Stopped, "none", true, -1}};
    for (const Case& c : cases)
    {
        m_sequence->setState(c.state);
        EventSequenceControl play;
        play.setCommand(EventSequenceControl::Command_Play);
        play.setLabel(String8(c.label));
        play.setJumpWhilePlaying(c.jump);
        m_sequence->getActor()->onEvent(&play);
        EXPECT_EQ(m_sequence->getResumeFrame(), c.resume) << c.label << " " << c.jump;
        EXPECT_TRUE(m_sequence->isStartRequested());
    }
}
// A pad press that completes a note plays "Success" on its icon, with a pad
// connected or not (a keyboard gives the same actions).
TEST_F(HealTest, AGoodPadPressPlaysSuccessOnTheIcon)
{
    m_template.m_noteIconPath = Path("actors/heal_noteicon.act");
    heal();
    m_heal->changeState(LKF_Heal::Healing);
    sequenceCommand(1.0f);
    run(21);
    ASSERT_EQ(m_heal->getNotes().size(), 1u);
    ASSERT_TRUE(m_heal->getNotes()[0].iconPlaced);
    auto* anim = add<HealAnimRecorder>(m_heal->getNotes()[0].iconActor.getActor());
    m_heal->Receive(0, 1.0f, HealInputA);
    EXPECT_EQ(m_heal->getLife(), 55u);
    EXPECT_EQ(anim->requests, std::vector<StringID>{StringID("Success")});
}
} // namespace
