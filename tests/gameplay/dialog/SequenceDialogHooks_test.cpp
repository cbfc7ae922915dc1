#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/events/IEventListener.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/PlayText_evt.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/CheatManager.h"
#include "gameplay/Components/Dialog/DialogActorComponent.h"
#include "gameplay/Components/Dialog/DialogSoundDescriptorComponent.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameplayEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// Notes the dialogue events an actor receives.
struct SequenceDialogRecorder : public IEventListener
{
    void onEvent(Event* event) override
    {
        if (event->IsClassCRC(EventAccelDialog::GetClassCRCStatic()))
        {
            const auto* pace = static_cast<const EventAccelDialog*>(event);
            log.push_back("pace " + std::to_string(pace->getLetterDelay()) + " " + std::to_string(pace->getHoldTime()) +
                          (pace->getHurry() ? " hurry" : ""));
        }
        else if (event->IsClassCRC(EventInstructionDialog::GetClassCRCStatic()))
        {
            const auto* line = static_cast<const EventInstructionDialog*>(event);
            log.push_back(std::string("line ") + line->getText().m_literalText.cStr() + " " +
                          std::to_string(line->getMood()) + " " + std::to_string(line->getTextSize()) +
                          (line->getText().m_useLiteral ? " literal" : ""));
        }
        senders.push_back(event->getSender());
    }
    std::vector<std::string> log;
    std::vector<ObjectRef> senders;
};
} // namespace

// Through the game interface's hooks a text event moves the actor's balloon,
// takes its typing sound from the actor's dialogue sound descriptor and makes
// the actor say its line: the pace first, then the literal text in its style.
TEST(SequenceDialogHooks, TextEventsSpeakThroughTheDialogueComponents)
{
    ThreadInfo::registerThreadEngineIndex(0);
    auto ids = std::make_unique<IdServer>();
    GameInterface* game = gameplay::createGameInterface();
    ASSERT_NE(game, nullptr);
    game->initFactories();
    EventManager events;
    EventManager* previousEvents = Singletons::m_this->m_eventManager;
    Singletons::m_this->m_eventManager = &events;
    {
        SequencePlayerComponent_Template sequence;
        auto* text = new PlayText_evtTemplate();
        text->m_startFrame = 1;
        text->m_duration = 120;
        text->m_actorId = StringID("myself");
        text->m_text = String8("Twenty characters!!!");
        text->m_styleIndex = 2;
        text->m_textSize = 0.5f;
        text->m_balloonOffset = Vec2d(0.5f, 2.0f);
        sequence.m_events.push_back(text);
        sequence.updateHierarchy();
        DialogSoundDescriptorComponent_Template voices;
        DialogSoundDescriptorElement voice;
        voice.m_mood = 2;
        voice.m_sound = StringID("voice");
        voice.m_duration = 0.1f;
        voices.m_elements.push_back(voice);

        Actor actor;
        auto* dialog = new DialogActorComponent();
        actor.addComponent(dialog);
        dialog->setActor(&actor);
        auto* descriptor = new DialogSoundDescriptorComponent();
        descriptor->setTemplate(&voices);
        actor.addComponent(descriptor);
        auto* sound = new SoundComponent();
        actor.addComponent(sound);
        sound->setActor(&actor);
        auto* player = new SequencePlayerComponent();
        actor.addComponent(player);
        player->setActor(&actor);
        player->setTemplate(&sequence);
        player->onActorLoaded(Pickable::HotReloadType_None);
        SequenceDialogRecorder recorder;
        actor.registerEvent(EventAccelDialog::GetClassCRCStatic(), &recorder);
        actor.registerEvent(EventInstructionDialog::GetClassCRCStatic(), &recorder);

        EventSequenceControl play;
        play.setCommand(EventSequenceControl::Command_Play);
        actor.onEvent(&play);
        player->Update(1.0f / 60.0f);
        EXPECT_EQ(recorder.log,
                  (std::vector<std::string>{"pace 0.050000 1.000000", "line Twenty characters!!! 2 0.500000 literal"}));
        ASSERT_EQ(recorder.senders.size(), 2u);
        EXPECT_EQ(recorder.senders[1], actor.getRef());
        EXPECT_EQ(dialog->m_balloonOffset, Vec2d(0.5f, 2.0f));
        ASSERT_EQ(player->getActiveEvents().size(), 1u);
        EXPECT_EQ(static_cast<const PlayText_evt*>(player->getActiveEvents()[0])->getSoundInterval(), 6)
            << "the descriptor's element of the text's style: 0.1 s";
        actor.unregisterEvent(EventAccelDialog::GetClassCRCStatic(), &recorder);
        actor.unregisterEvent(EventInstructionDialog::GetClassCRCStatic(), &recorder);
    }
    Singletons::m_this->m_eventManager = previousEvents;
    delete Singletons::m_this->m_cheatManager;
    Singletons::m_this->m_cheatManager = nullptr;
    delete Singletons::m_this->m_gameInterface;
    Singletons::m_this->setGameInterface(nullptr);
    ids.reset();
    ThreadInfo::unregisterThreadEngineIndex();
}
} // namespace ZOR
