#pragma once

// The player-character unit world with what the feedback and event tests add:
// a recorder of broadcast events, an input adapter whose pad the test
// connects, the game manager's current character, interactives and the six
// bubble actors.

#include "TavishFixture.h"

#include "../../support/NullAudioMiddleware.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/Event.h"
#include "engine/events/EventShow.h"

#include <vector>

namespace ZOR::TavishEventsTest
{
// A bubble actor that keeps the alpha of the last EventShow it received
// (-1: none yet) and counts those that hide it.
class BubbleActor : public Actor
{
public:
    void onEvent(Event* event) override
    {
        Actor::onEvent(event);
        if (const EventShow* show = event->DynamicCast<EventShow>(EventShow::GetClassCRCStatic()))
        {
            shownAlpha = show->getAlpha();
            hides += show->getAlpha() <= 0.0f ? 1u : 0u;
        }
    }
    f32 shownAlpha = -1.0f;
    u32 hides = 0;
};

// An audio adapter that keeps the sounds played (by GUID id) and the
// switches set.
class RecordingAudio : public NullAudioMiddleware
{
public:
    struct Switch
    {
        u32 group;
        u32 value;
        ObjectRef object;
    };
    u32 getIDFromGUID(const StringID& guid) const override { return guid.getId(); }
    SoundPlayingID play(const AudioPlayRequest& request) override
    {
        played.push_back(request.soundId);
        return SoundPlayingID(0);
    }
    void setRtpc(u32 group, u32 value, ObjectRef object) override { switches.push_back({group, value, object}); }
    std::vector<u32> played;
    std::vector<Switch> switches;
};

// Reaches the game manager's current character.
struct CharacterAccess : LKF_GameManager
{
    static void set(LKF_GameManager& manager, u32 character)
    {
        manager.*(&CharacterAccess::m_currentCharacter) = static_cast<e_LKF_MainChar>(character);
    }
};

class TavishEventsWorld : public TavishTest::TavishWorld
{
protected:
    TavishEventsWorld()
    {
        m_tavish = makeCharacter(Vec3d(10.0f, 2.0f, 1.0f));
        m_player = m_character;
    }
    ~TavishEventsWorld() override
    {
        for (u32 classId : m_listened)
            m_game->events.unregisterEvent(classId, &m_recorder);
    }

    Actor* actor(const Vec3d& pos) { return placeActor(pos); }
    // The character's (cooked) template.
    LKF_Tavish_Template& tpl() { return *m_tavishTemplates.back(); }

    // An interactive at pos with its component (item type 2 by default).
    LKF_InteractiveGenComponent* interactive(const Vec3d& pos, u32 itemType = 2)
    {
        auto* component = new (MemoryId::mId_Component) LKF_InteractiveGenComponent();
        component->setItemType(itemType);
        placeActor(pos, {component});
        return component;
    }

    // The six bubbles: world actors with a texture, alpha 0 at first.
    void makeBubbles()
    {
        for (u32 i = 0; i < LKF_Tavish::k_bubbleCount; ++i)
        {
            auto bubble = std::make_unique<BubbleActor>();
            auto* texture = new (MemoryId::mId_Component) TextureGraphicComponent();
            texture->setActor(bubble.get());
            bubble->addComponent(texture);
            texture->setAlpha(0.0f);
            m_tavish->m_bubbles[i] = bubble->getRef();
            m_scene.registerPickable(bubble.get());
            m_actors.push_back(std::move(bubble));
        }
    }

    // The alpha of the last EventShow the bubble received (-1: none).
    static f32 shownAlpha(const ActorRef& bubble) { return static_cast<BubbleActor*>(bubble.getActor())->shownAlpha; }
    static u32 hides(const ActorRef& bubble) { return static_cast<BubbleActor*>(bubble.getActor())->hides; }

    static GraphicComponent* graphicOf(const ActorRef& ref)
    {
        const Actor* a = ref.getActor();
        return a != nullptr ? a->GetComponent<GraphicComponent>() : nullptr;
    }

    void listen(u32 classId)
    {
        m_game->events.registerEvent(classId, &m_recorder);
        m_listened.push_back(classId);
    }

    void setCharacter(u32 character) { CharacterAccess::set(manager(), character); }
    void setState(u32 id) { m_tavish->m_stateMachine.changeState(id); }
    u32 state() const { return m_tavish->getCurrentStateId(); }

    GameManagerTest::PadInput m_input;
    GameManagerTest::Recorder m_recorder;
    std::vector<u32> m_listened;
    Actor* m_player = nullptr;
};
} // namespace ZOR::TavishEventsTest
