// The dialogue: participants from the links, the start on a trigger, lines
// sent to each speaker in turn and advanced by their finish reports, the
// hurry input, timed pauses with the shared generator, stops, breaks and the
// activator as the only speaker; the instruction list read from a cooked
// template.

#include "../../engine/components/ComponentTestSupport.h"

#include "core/random/Seeder.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Dialog/DialogActorComponent.h"
#include "gameplay/Components/Dialog/DialogComponent.h"
#include "gameplay/Components/Dialog/DialogInstructions.h"
#include "gameplay/Components/Dialog/DialogSoundDescriptorComponent.h"
#include "gameplay/Components/Dialog/MonologComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameplayEvents.h"

#include <memory>
#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::componentstest;

namespace
{
// Notes what the dialogue sends to a speaker.
class DialogEventLog : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogEventLog, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventInstructionDialog::GetClassCRCStatic()))
            m_lines.push_back(static_cast<EventInstructionDialog*>(event)->getText().m_literalText.cStr());
        if (event->IsClassCRC(EventInstructionDialog::GetClassCRCStatic()))
        {
            auto* line = static_cast<EventInstructionDialog*>(event);
            m_lastLine.mood = line->getMood();
            m_lastLine.textSize = line->getTextSize();
            m_lastLine.offset = line->getOffset();
            m_lastLine.maxWidth = line->getMaxWidth();
            m_lastLine.scale = line->getScale();
            m_lastLine.isNewLine = line->getIsNewLine();
            m_lastLine.literal = line->getText().m_useLiteral;
            m_lastLine.sender = line->getSender();
        }
        else if (event->IsClassCRC(EventAccelDialog::GetClassCRCStatic()))
        {
            auto* accel = static_cast<EventAccelDialog*>(event);
            m_accels.push_back(accel->getHurry());
            m_delays.push_back({accel->getLetterDelay(), accel->getHoldTime()});
        }
        else if (event->IsClassCRC(EventEndDialog::GetClassCRCStatic()))
            ++m_ends;
        else if (event->IsClassCRC(EventBreakDialog::GetClassCRCStatic()))
            ++m_breaks;
    }
    void listen(Actor* actor)
    {
        for (u32 id : {EventInstructionDialog::GetClassCRCStatic(), EventAccelDialog::GetClassCRCStatic(),
                       EventEndDialog::GetClassCRCStatic(), EventBreakDialog::GetClassCRCStatic()})
            actor->registerEvent(id, this);
    }

    DialogActorComponent* m_speaker = nullptr;
    std::vector<std::string> m_lines;
    std::vector<bool> m_accels;
    // Letter delay and hold time of each speed change.
    std::vector<std::pair<f32, f32>> m_delays;
    // The other fields of the last line.
    struct
    {
        u32 mood = 0;
        f32 textSize = 0.0f, maxWidth = 0.0f, scale = 0.0f;
        Vec2d offset;
        bool isNewLine = true, literal = false;
        ObjectRef sender;
    } m_lastLine;
    u32 m_ends = 0;
    u32 m_breaks = 0;
};

InstructionDialogText* line(const char* speaker, const char* text)
{
    auto* instruction = new InstructionDialogText();
    instruction->m_speaker = StringID(speaker);
    instruction->m_text = String8(text);
    return instruction;
}

InstructionDialogWait* wait(f32 duration, f32 minDuration, f32 maxDuration)
{
    auto* instruction = new InstructionDialogWait();
    instruction->m_duration = duration;
    instruction->m_minDuration = minDuration;
    instruction->m_maxDuration = maxDuration;
    return instruction;
}

class DialogTest : public ComponentWorld
{
protected:
    DialogTest()
    {
        registerDialogComponents(m_components, m_componentTemplates);
        m_components.RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        registerGameplayEventClasses(m_events);
        // No camera unless a case makes one.
        CameraControllerManager::destroy();
        m_hero = speaker("hero");
        m_dog = speaker("dog");
    }

    ~DialogTest() override { CameraControllerManager::destroy(); }

    // A speaking actor without a balloon, and the log of what it is sent.
    DialogEventLog* speaker(const char* name)
    {
        auto* actor = new TestActor();
        m_actors.push_back(actor);
        actor->setUserFriendly(String8(name));
        actor->setScene(&m_scene);
        m_scene.registerPickable(actor);
        auto* speaking = new DialogActorComponent();
        speaking->m_dialogEnabled = true;
        speaking->setActor(actor);
        actor->addComponent(speaking);
        speaking->onActorLoaded(Pickable::HotReloadType_None);
        auto* log = new DialogEventLog();
        log->setActor(actor);
        actor->addComponent(log);
        log->listen(actor);
        log->m_speaker = speaking;
        m_speakerActors.push_back(actor);
        return log;
    }

    // A dialogue linked to the hero, the dog and "late", with the instructions
    // (taken), read back from a cooked template.
    DialogComponent* dialogue(std::vector<InstructionDialog*> instructions, bool activatorIsSpeaker = false)
    {
        auto* tpl = new DialogComponent_Template();
        tpl->m_activatorIsSpeaker = activatorIsSpeaker;
        for (InstructionDialog* instruction : instructions)
            tpl->m_instructions.push_back(instruction);
        const std::string path = freshTemplatePath("dialog");
        cookTemplate(path.c_str(), {new LinkComponent_Template(), tpl});
        auto* link = new LinkComponent();
        link->addChild(ObjectPath(String8("hero")));
        link->addChild(ObjectPath(String8("dog")));
        link->addChild(ObjectPath(String8("late"))); // made by the cases that need it
        m_owner = loadActor(path.c_str(), {link});
        auto* dialog = m_owner->GetComponent<DialogComponent>();
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr)
            dialog->onBecomeActive();
        return dialog;
    }

    // A monologue choosing the line of that text id among the lines
    // (text id, text).
    MonologComponent* monologue(std::vector<std::pair<u32, const char*>> lines, u32 selected,
                                bool activatorIsSpeaker = true)
    {
        auto* tpl = new MonologComponent_Template();
        tpl->m_activatorIsSpeaker = activatorIsSpeaker;
        for (const auto& l : lines)
        {
            MonologComponent_Template::TextData data;
            data.m_textId = LocalisationId(l.first);
            data.m_text = String8(l.second);
            tpl->m_lines.push_back(data);
        }
        const std::string path = freshTemplatePath("monolog");
        cookTemplate(path.c_str(), {tpl});
        auto* component = new MonologComponent();
        component->m_selectedLine = LocalisationId(selected);
        m_owner = loadActor(path.c_str(), {component});
        auto* monolog = m_owner->GetComponent<MonologComponent>();
        EXPECT_NE(monolog, nullptr);
        if (monolog != nullptr)
            monolog->onBecomeActive();
        return monolog;
    }

    void trigger(bool activated = true, Actor* activator = nullptr)
    {
        EventTrigger event;
        event.setActivated(activated);
        if (activator != nullptr)
            event.setActivator(activator->getRef());
        m_owner->onEvent(&event);
    }

    void finishLine()
    {
        EventInstructionDialogIsFinish finish;
        m_owner->onEvent(&finish);
    }

    DialogEventLog* m_hero = nullptr;
    DialogEventLog* m_dog = nullptr;
    std::vector<Actor*> m_speakerActors;
    TestActor* m_owner = nullptr;
};
} // namespace

TEST_F(DialogTest, TwoSpeakersSayTheirLinesInTurnAndTheDialogueEnds)
{
    DialogComponent* dialog = dialogue({line("hero", "Stay close."), line("dog", "Woof!")});
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getParticipants().size(), 2u);
    EXPECT_FALSE(dialog->isHurryAllowed());

    trigger(false); // a trigger with the flag clear starts nothing
    EXPECT_FALSE(dialog->isRunning());
    trigger();
    EXPECT_TRUE(dialog->isRunning());
    dialog->Update(0.1f);
    EXPECT_EQ(m_hero->m_lines, (std::vector<std::string>{"Stay close."}));
    EXPECT_TRUE(m_dog->m_lines.empty());
    dialog->Update(0.1f); // nothing more until the line is reported finished
    EXPECT_TRUE(m_dog->m_lines.empty());

    finishLine();
    dialog->Update(0.1f);
    EXPECT_EQ(m_dog->m_lines, (std::vector<std::string>{"Woof!"}));
    finishLine();
    dialog->Update(0.1f);
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_EQ(m_hero->m_ends, 1u);
    EXPECT_EQ(m_dog->m_ends, 1u);

    trigger(); // played once
    EXPECT_FALSE(dialog->isRunning());
}

TEST_F(DialogTest, ALineForNobodyAndACameraMoveWithoutCameraGoOn)
{
    auto* cam = new InstructionDialogCam();
    cam->m_cameraMode = InstructionDialogCam::CamFrameGroup;
    DialogComponent* dialog = dialogue({line("cat", "Meow."), cam, line("dog", "Woof!")});
    ASSERT_NE(dialog, nullptr);
    trigger();
    dialog->Update(0.1f); // nobody is "cat": skipped
    dialog->Update(0.1f); // no camera manager: the move does nothing but advance
    dialog->Update(0.1f);
    EXPECT_EQ(m_dog->m_lines, (std::vector<std::string>{"Woof!"}));
    EXPECT_FALSE(dialog->arePlayersLocked());
}

TEST_F(DialogTest, FramingTheGroupLocksThePlayersUntilTheCameraIsReleased)
{
    CameraControllerManager* cameras = CameraControllerManager::create<CameraControllerManager>(1);
    ASSERT_NE(cameras, nullptr);
    auto* frame = new InstructionDialogCam();
    frame->m_cameraMode = InstructionDialogCam::CamFrameGroup;
    auto* release = new InstructionDialogCam();
    release->m_cameraMode = InstructionDialogCam::CamRelease;
    DialogComponent* dialog = dialogue({frame, line("hero", "Look."), release, line("dog", "Woof!")});
    ASSERT_NE(dialog, nullptr);
    trigger();
    dialog->Update(0.1f);
    EXPECT_TRUE(dialog->arePlayersLocked());
    EXPECT_TRUE(dialog->isCameraSequenceStarted());
    EXPECT_TRUE(cameras->isCameraSequenceRunning());
    dialog->Update(0.1f);
    EXPECT_EQ(m_hero->m_lines.size(), 1u);
    finishLine();
    dialog->Update(0.1f); // the release
    EXPECT_FALSE(dialog->arePlayersLocked());
    EXPECT_FALSE(dialog->isCameraSequenceStarted());
    EXPECT_FALSE(cameras->isCameraSequenceRunning());
    dialog->Update(0.1f);
    EXPECT_EQ(m_dog->m_lines.size(), 1u);
}

TEST_F(DialogTest, HurryNeedsACameraInstructionAndTheFirstSecond)
{
    const StringID hurry(DialogBaseComponent::HurryActionId);
    const StringID normal(DialogBaseComponent::NormalSpeedActionId);
    {
        DialogComponent* dialog = dialogue({line("hero", "No camera here.")});
        ASSERT_NE(dialog, nullptr);
        trigger();
        dialog->Update(1.5f);
        m_hero->m_accels.clear();
        dialog->Receive(0, 1.0f, hurry);
        dialog->Update(0.1f);
        EXPECT_TRUE(m_hero->m_accels.empty());
    }
    m_hero->m_accels.clear();
    auto* release = new InstructionDialogCam();
    DialogComponent* dialog = dialogue({release, line("hero", "Hurry up.")});
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isHurryAllowed());
    trigger();
    m_hero->m_accels.clear();
    dialog->Receive(0, 1.0f, hurry); // too early
    dialog->Update(1.0f);
    EXPECT_TRUE(m_hero->m_accels.empty());
    dialog->Update(0.5f);
    dialog->Receive(0, 1.0f, hurry);
    dialog->Update(0.1f);
    EXPECT_EQ(m_hero->m_accels, (std::vector<bool>{true}));
    // Both in one frame: the normal speed is served last.
    m_hero->m_accels.clear();
    dialog->Receive(0, 1.0f, hurry);
    dialog->Receive(0, 1.0f, normal);
    dialog->Update(0.1f);
    EXPECT_EQ(m_hero->m_accels, (std::vector<bool>{true, false}));
}

TEST_F(DialogTest, WaitLengths)
{
    struct Case
    {
        f32 duration, minDuration, maxDuration;
        bool random;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 2.5f, true},   {0.75f, 1.0f, 1.0f, false}, {0.75f, -1.0f, 2.0f, false},
        {0.75f, 0.0f, 0.0f, false}, {0.75f, 2.0f, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        DialogComponent* dialog = dialogue({wait(c.duration, c.minDuration, c.maxDuration), line("hero", "Done.")});
        ASSERT_NE(dialog, nullptr);
        Seeder::getSharedSeeder().setSeed(1234u);
        Seeder expected(1234u);
        trigger();
        dialog->Update(0.0f);
        ASSERT_TRUE(dialog->isWaiting());
        const f32 length =
            c.random ? c.minDuration + (c.maxDuration - c.minDuration) * expected.getFloat() : c.duration;
        EXPECT_FLOAT_EQ(dialog->getWaitTimer(), length) << c.minDuration << " " << c.maxDuration;
    }
}

TEST_F(DialogTest, StopFreezesUntilTheNextActivation)
{
    DialogComponent* dialog = dialogue({new InstructionDialogStop(), line("hero", "Again.")});
    ASSERT_NE(dialog, nullptr);
    trigger();
    dialog->Update(0.1f);
    EXPECT_TRUE(dialog->isStopped());
    const f32 elapsed = dialog->getElapsed();
    dialog->Update(5.0f);
    EXPECT_FLOAT_EQ(dialog->getElapsed(), elapsed);
    EXPECT_TRUE(m_hero->m_lines.empty());
    trigger();
    dialog->Update(0.1f);
    EXPECT_EQ(m_hero->m_lines, (std::vector<std::string>{"Again."}));
}

TEST_F(DialogTest, ABreakIsForGood)
{
    DialogComponent* dialog = dialogue({line("hero", "One."), line("dog", "Two.")});
    ASSERT_NE(dialog, nullptr);
    trigger();
    dialog->Update(0.1f);
    EventBreakDialog breakEvent;
    m_owner->onEvent(&breakEvent);
    EXPECT_EQ(m_hero->m_breaks, 1u);
    EXPECT_EQ(m_dog->m_breaks, 1u);
    finishLine();
    dialog->Update(0.1f);
    EXPECT_TRUE(dialog->isBroken());
    EXPECT_TRUE(m_dog->m_lines.empty());
}

TEST_F(DialogTest, NotReadyParticipantsKeepTheDialogueFromStarting)
{
    DialogComponent* dialog = dialogue({line("hero", "Hello.")});
    ASSERT_NE(dialog, nullptr);
    m_dog->m_speaker->m_dialogEnabled = false;
    trigger();
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_FALSE(dialog->isPlayed());
    m_dog->m_speaker->m_dialogEnabled = true;
    m_speakerActors[1]->setIsRunning(false); // a paused participant is not ready either
    trigger();
    EXPECT_FALSE(dialog->isRunning());
    m_speakerActors[1]->setIsRunning(true);
    trigger();
    EXPECT_TRUE(dialog->isRunning());
}

TEST_F(DialogTest, TheActivatorAsSpeakerSaysEveryLineAndCanBeRebound)
{
    DialogComponent* dialog = dialogue({line("whoever", "Mine."), line("whoever", "Still mine.")}, true);
    ASSERT_NE(dialog, nullptr);
    trigger(true, nullptr); // no activator: ignored
    EXPECT_FALSE(dialog->isRunning());
    trigger(true, m_speakerActors[1]);
    ASSERT_TRUE(dialog->isRunning());
    ASSERT_EQ(dialog->getParticipants().size(), 1u);
    dialog->Update(0.1f);
    EXPECT_EQ(m_dog->m_lines, (std::vector<std::string>{"Mine."}));
    m_hero->m_accels.clear();
    trigger(true, m_speakerActors[1]); // the same actor: nothing
    EXPECT_TRUE(m_hero->m_accels.empty());
    trigger(true, m_speakerActors[0]); // another one takes over
    EXPECT_EQ(m_hero->m_accels, (std::vector<bool>{false}));
    finishLine();
    dialog->Update(0.1f);
    EXPECT_EQ(m_hero->m_lines, (std::vector<std::string>{"Still mine."}));
}

TEST_F(DialogTest, AMonologueSaysTheChosenLineOnceByItsActivator)
{
    MonologComponent* monolog = monologue({{7, "Other."}, {12, "First twelve."}, {12, "Second twelve."}}, 12);
    ASSERT_NE(monolog, nullptr);
    EXPECT_FALSE(monolog->isHurryAllowed());
    trigger(true, m_speakerActors[1]);
    ASSERT_TRUE(monolog->isRunning());
    monolog->Update(0.1f);
    monolog->Update(0.1f);
    EXPECT_EQ(m_dog->m_lines, (std::vector<std::string>{"First twelve."}));
    finishLine();
    monolog->Update(0.1f);
    EXPECT_FALSE(monolog->isRunning());
    EXPECT_EQ(m_dog->m_ends, 1u);
    trigger(true, m_speakerActors[1]); // played once
    EXPECT_FALSE(monolog->isRunning());
    EXPECT_EQ(m_dog->m_lines.size(), 1u);
}

TEST_F(DialogTest, AMonologueWithNothingToSayEndsAtOnce)
{
    struct Case
    {
        u32 selected;
        bool activatorIsSpeaker;
    };
    for (const Case c : {Case{5, true}, Case{7, false}})
    {
        MonologComponent* monolog = monologue({{7, "Seven."}}, c.selected, c.activatorIsSpeaker);
        ASSERT_NE(monolog, nullptr);
        m_dog->m_lines.clear();
        trigger(true, m_speakerActors[1]);
        monolog->Update(0.1f);
        EXPECT_FALSE(monolog->isRunning()) << c.selected;
        EXPECT_TRUE(m_dog->m_lines.empty()) << c.selected;
    }
}

TEST_F(DialogTest, SoundDescriptorsGiveTheFirstEntryOfAMoodElseTheDefault)
{
    auto* tpl = new DialogSoundDescriptorComponent_Template();
    for (const auto& e : {std::pair<u32, f32>{2, 0.5f}, {4, 2.0f}, {2, 3.0f}})
    {
        DialogSoundDescriptorElement element;
        element.m_mood = e.first;
        element.m_sound = StringID("voice");
        element.m_duration = e.second;
        tpl->m_elements.push_back(element);
    }
    const std::string path = freshTemplatePath("voices");
    cookTemplate(path.c_str(), {tpl, new DialogSoundDescriptorComponent_Template()});
    TestActor* actor = loadActor(path.c_str());
    ASSERT_EQ(actor->getComponents().size(), 2u);
    auto* filled = static_cast<DialogSoundDescriptorComponent*>(actor->getComponents()[0]);
    auto* empty = static_cast<DialogSoundDescriptorComponent*>(actor->getComponents()[1]);
    EXPECT_FLOAT_EQ(filled->getElement(2)->m_duration, 0.5f);
    EXPECT_FLOAT_EQ(filled->getElement(4)->m_duration, 2.0f);
    EXPECT_EQ(filled->getElement(4)->m_sound, StringID("voice"));
    for (const DialogSoundDescriptorComponent* component : {filled, empty})
    {
        const DialogSoundDescriptorElement* fallback = component->getElement(9);
        EXPECT_EQ(fallback, &s_defaultDialogSoundDescriptorElement);
        EXPECT_FALSE(fallback->m_sound.isValid());
        EXPECT_FLOAT_EQ(fallback->m_duration, 1.0f);
    }
}

TEST_F(DialogTest, SpeakersWithoutABalloonFinishTheirLinesAtOnce)
{
    DialogComponent* dialog = dialogue({line("hero", "Stay close."), line("dog", "Woof!")});
    ASSERT_NE(dialog, nullptr);
    trigger();
    for (int frame = 0; frame < 10 && dialog->isRunning(); ++frame)
    {
        dialog->Update(0.1f);
        m_hero->m_speaker->Update(0.1f);
        m_dog->m_speaker->Update(0.1f);
    }
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_EQ(m_hero->m_lines, (std::vector<std::string>{"Stay close."}));
    EXPECT_EQ(m_dog->m_lines, (std::vector<std::string>{"Woof!"}));
}

TEST_F(DialogTest, ALinkedSpeakerThatArrivesLaterJoinsAtTheStart)
{
    DialogComponent* dialog = dialogue({line("late", "Sorry I am late."), line("hero", "Finally.")});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParticipants().size(), 2u);
    DialogEventLog* late = speaker("late");
    trigger();
    ASSERT_TRUE(dialog->isRunning());
    EXPECT_EQ(dialog->getParticipants().size(), 3u);
    dialog->Update(0.1f);
    EXPECT_EQ(late->m_lines, (std::vector<std::string>{"Sorry I am late."}));
}

// A looping dialogue wraps to its first instruction and ignores activations
// while it runs, except that one resumes it from a stop.
TEST_F(DialogTest, ALoopWrapsAndOnlyAStopHeedsAnActivation)
{
    DialogComponent* dialog = dialogue({line("hero", "A"), new InstructionDialogStop(), line("dog", "B")});
    ASSERT_NE(dialog, nullptr);
    dialog->m_loop = true;
    trigger();
    dialog->Update(0.1f);
    EXPECT_EQ(m_hero->m_lines, (std::vector<std::string>{"A"}));
    m_hero->m_accels.clear();
    trigger(); // running: nothing, not even the normal speed
    EXPECT_TRUE(m_hero->m_accels.empty());
    finishLine();
    dialog->Update(0.1f);
    ASSERT_TRUE(dialog->isStopped());
    trigger();
    EXPECT_FALSE(dialog->isStopped());
    dialog->Update(0.1f);
    EXPECT_EQ(m_dog->m_lines, (std::vector<std::string>{"B"}));
    finishLine();
    dialog->Update(0.1f);
    EXPECT_EQ(m_hero->m_lines, (std::vector<std::string>{"A", "A"}));
    EXPECT_TRUE(dialog->isRunning());
}

// The speeds carry the placed dialogue's own delays, the line carries the
// instruction's mood, size and offset with the fixed width 2 and scale 1,
// and the start keeps the activator's depth. At exactly one second the
// hurry input is still too early.
TEST_F(DialogTest, SpeedsAndLinesCarryTheirSettings)
{
    auto* spoken = line("hero", "Hi");
    spoken->m_mood = 3;
    spoken->m_textSize = 0.7f;
    spoken->m_offset = Vec2d(1.5f, -2.0f);
    DialogComponent* dialog = dialogue({new InstructionDialogCam(), spoken});
    ASSERT_NE(dialog, nullptr);
    dialog->m_normalLetterDelay = 0.04f;
    dialog->m_normalHoldTime = 0.8f;
    dialog->m_hurryLetterDelay = 0.002f;
    dialog->m_hurryHoldTime = 0.3f;
    m_speakerActors[1]->setPos(Vec3d(0.0f, 0.0f, 2.5f));
    trigger(true, m_speakerActors[1]);
    EXPECT_FLOAT_EQ(dialog->getActivatorDepth(), 2.5f);
    ASSERT_EQ(m_hero->m_delays.size(), 1u);
    EXPECT_FLOAT_EQ(m_hero->m_delays[0].first, 0.04f);
    EXPECT_FLOAT_EQ(m_hero->m_delays[0].second, 0.8f);

    dialog->Update(0.5f);
    dialog->Update(0.5f);
    EXPECT_EQ(m_hero->m_lastLine.mood, 3u);
    EXPECT_FLOAT_EQ(m_hero->m_lastLine.textSize, 0.7f);
    EXPECT_EQ(m_hero->m_lastLine.offset, Vec2d(1.5f, -2.0f));
    EXPECT_FLOAT_EQ(m_hero->m_lastLine.maxWidth, 2.0f);
    EXPECT_FLOAT_EQ(m_hero->m_lastLine.scale, 1.0f);
    EXPECT_FALSE(m_hero->m_lastLine.isNewLine);
    EXPECT_TRUE(m_hero->m_lastLine.literal);
    EXPECT_EQ(m_hero->m_lastLine.sender, m_owner->getRef());

    const StringID hurry(DialogBaseComponent::HurryActionId);
    ASSERT_EQ(dialog->getElapsed(), 1.0f);
    dialog->Receive(0, 1.0f, hurry);
    dialog->Update(0.0f);
    EXPECT_EQ(m_hero->m_delays.size(), 1u);
    dialog->Update(0.01f);
    dialog->Receive(0, 1.0f, hurry);
    dialog->Update(0.0f);
    ASSERT_EQ(m_hero->m_delays.size(), 2u);
    EXPECT_FLOAT_EQ(m_hero->m_delays[1].first, 0.002f);
    EXPECT_FLOAT_EQ(m_hero->m_delays[1].second, 0.3f);
}

// Following the speaker moves the camera only with the next line: that line
// starts the sequence; the end of the dialogue stops it.
TEST_F(DialogTest, FollowingTheSpeakerStartsTheCameraWithTheNextLine)
{
    CameraControllerManager* cameras = CameraControllerManager::create<CameraControllerManager>(1);
    ASSERT_NE(cameras, nullptr);
    auto* follow = new InstructionDialogCam();
    follow->m_cameraMode = InstructionDialogCam::CamFollowSpeaker;
    DialogComponent* dialog = dialogue({follow, line("hero", "One"), line("dog", "Two")});
    ASSERT_NE(dialog, nullptr);
    trigger();
    dialog->Update(0.1f);
    EXPECT_FALSE(dialog->isCameraSequenceStarted());
    dialog->Update(0.1f);
    EXPECT_TRUE(dialog->isCameraSequenceStarted());
    EXPECT_TRUE(cameras->isCameraSequenceRunning());
    EXPECT_FALSE(dialog->arePlayersLocked());
    finishLine();
    dialog->Update(0.1f);
    EXPECT_EQ(m_dog->m_lines.size(), 1u);
    EXPECT_TRUE(cameras->isCameraSequenceRunning());
    finishLine();
    dialog->Update(0.1f);
    EXPECT_FALSE(dialog->isRunning());
    EXPECT_FALSE(cameras->isCameraSequenceRunning());
}
