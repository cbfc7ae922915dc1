#pragma once

// A unit world for the player-character tests: the game (event manager, game
// manager over an empty configuration), an id server, a physics world with a
// flat floor polyline along y = 0 from x = -50 to 50, a scene, and one
// character actor carrying an animation component, a stick-to-polyline
// physics component and the player controller. The controller's template is
// cooked to bytes and read back, as a level's template would be; tests adjust
// it before makeCharacter().

#include "../../engine/components/ComponentTestSupport.h"
#include "../gamemanager/GameManagerTestSupport.h"
#include "LogLineCapture.h"

#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/EventShow.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZOR::TavishTest
{
// The bytes of an object's fields (no class id), as cooked files hold them,
// and the read of such bytes (false when it failed).
template <typename T>
std::string cookFields(T& object)
{
    return componentstest::writeFields(object, ESerialize_Data_Load);
}
template <typename T>
bool readFields(T& object, const std::string& bytes)
{
    return componentstest::readFields(object, bytes, ESerialize_Data_Load);
}

// The hit detector with actors put inside by the test.
struct FilledHitDetector : public HitPhantomDetectorComponent
{
    using DetectorComponent::addActorUnique;
};

// Which sibling components the character actor gets.
struct CharacterParts
{
    bool animation = true;
    bool physics = true;
    // Further components of the character's actor (taken), added before the
    // controller.
    std::vector<ActorComponent*> extra;
};

// Every state id of the controller, each a state of the template's list
// playing an animation of the same id.
inline void addEveryState(LKF_Tavish_Template& tpl)
{
    for (u32 id : TavishState::k_allStates)
    {
        auto* state = new WithAnimState_Template();
        state->m_id = StringID(id);
        state->m_anim = StringID(id);
        tpl.m_stateMachineTemplate.m_states.push_back(state);
    }
}

class TavishWorld : public ::testing::Test
{
protected:
    TavishWorld()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_game = std::make_unique<GameManagerTest::Game>();
        // Graphic components listen for shows; the game interface registers
        // the event with the engine's held gameplay events.
        m_game->eventClasses.RegisterObject<EventShow>(EventShow::GetClassCRCStatic());
        m_phys = std::make_unique<PhysWorld>();
        m_floor = std::make_unique<PolyLine>();
        m_floor->addPoint(Vec2d(-50.0f, 0.0f));
        m_floor->addPoint(Vec2d(50.0f, 0.0f));
        m_floor->executeRecomputeData();
        addEveryState(m_source);
        m_errorLog.emplace(m_errors);
    }
    ~TavishWorld() override
    {
        m_errorLog.reset();
        // The scene deletes the actors whose destruction was requested.
        for (std::unique_ptr<Actor>& actor : m_actors)
        {
            if (actor->hasStatus(Pickable::Status_DestructionRequested))
                (void)actor.release();
            else
                m_scene.unregisterPickable(actor.get(), false);
        }
        m_scene.processUnregisterPending(false);
        m_actors.clear();
        m_tavishTemplates.clear();
        m_templates.clear();
        m_floor.reset();
        m_phys.reset();
        m_game.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    GameManagerTest::TestGameManager& manager() { return *m_game->manager; }

    // The template the next character is made with (the defaults until a
    // test changes them).
    LKF_Tavish_Template& tavishTemplate() { return m_source; }

    // An actor in the scene at pos with the given components (taken).
    Actor* placeActor(const Vec3d& pos, std::vector<ActorComponent*> components = {})
    {
        m_actors.push_back(std::make_unique<Actor>());
        Actor* actor = m_actors.back().get();
        for (ActorComponent* component : components)
        {
            component->setActor(actor);
            actor->addComponent(component);
        }
        actor->setPos(pos);
        m_scene.registerPickable(actor);
        return actor;
    }

    // The character at pos: its template is cooked from tavishTemplate() and
    // read back; the controller is finalized (as after its actor's load)
    // and, when activate, made active.
    LKF_Tavish* makeCharacter(const Vec3d& pos = Vec3d(0.0f, 0.0f, 0.0f), const CharacterParts& parts = {},
                              bool activate = true)
    {
        m_tavishTemplates.push_back(std::make_unique<LKF_Tavish_Template>());
        LKF_Tavish_Template* cooked = m_tavishTemplates.back().get();
        EXPECT_TRUE(readFields(*cooked, cookFields(m_source)));
        std::vector<ActorComponent*> components = parts.extra;
        if (parts.animation)
        {
            m_anim = new (MemoryId::mId_Component) AnimatedComponent();
            components.push_back(m_anim);
        }
        if (parts.physics)
        {
            m_physics = new (MemoryId::mId_Component) StickToPolylinePhysComponent();
            m_physics->setTemplate(&m_physTemplate);
            components.push_back(m_physics);
        }
        m_tavish = newController();
        m_tavish->setTemplate(cooked);
        components.push_back(m_tavish);
        m_character = placeActor(pos, components);
        // The animation listens for shows, as its load would register it
        // (the character's components are not loaded here).
        if (parts.animation)
            m_character->registerEvent(EventShow::GetClassCRCStatic(), m_anim);
        m_tavish->onFinalizeLoad();
        if (activate)
            m_tavish->onBecomeActive();
        return m_tavish;
    }

    // A checkpoint giving the accessory and the item of these paths.
    CheckpointComponent* placeCheckpoint(const char* accessory, const char* item)
    {
        auto* component = new CheckpointComponent();
        component->setBoundActorPath(Path(accessory));
        component->setHeldItemPath(Path(item));
        placeActor(Vec3d(0.0f, 0.0f, 0.0f), {component});
        return component;
    }

    // The controller makeCharacter() gives the character.
    virtual LKF_Tavish* newController() { return new (MemoryId::mId_Component) LKF_Tavish(); }

    // One frame of the character.
    void step(f32 dt = 1.0f / 60.0f) { m_tavish->Update(dt); }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<GameManagerTest::Game> m_game;
    std::unique_ptr<PhysWorld> m_phys;
    std::unique_ptr<PolyLine> m_floor;
    Scene m_scene;
    LKF_Tavish_Template m_source;
    // Every character keeps its template until the end of the test.
    std::vector<std::unique_ptr<LKF_Tavish_Template>> m_tavishTemplates;
    // Templates of further components (kept until the end of the test).
    std::vector<std::unique_ptr<ActorComponent_Template>> m_templates;
    StickToPolylinePhysComponent_Template m_physTemplate;
    std::vector<std::unique_ptr<Actor>> m_actors;
    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
    Actor* m_character = nullptr;
    AnimatedComponent* m_anim = nullptr;
    StickToPolylinePhysComponent* m_physics = nullptr;
    LKF_Tavish* m_tavish = nullptr;
};
} // namespace ZOR::TavishTest
