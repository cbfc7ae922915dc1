// Reads arbitrary bytes as a cooked actor template file and, when it holds a
// component template of the level's gameplay (FuzzLevelClasses.h: usable
// objects, platforms, AI, characters, combat objects, links, spawners,
// effects, dialogues, simulations, breakables, sequences, collectibles, the
// reused level objects, bezier trees, the front-end pages), builds an actor
// from it the way a scene's actors are built: the template loaded, the
// components made from their templates, loaded, finalized and activated in
// a scene over a ground, then a few frames of updates with the game's
// managers and the physics world stepping, then deactivation and
// destruction. The engine's and the game's managers are made once, as the
// start-up makes them, and live for the whole program; there is no graphics
// device, resource loading thread or thread manager (textures and animations
// do not load, the task manager has no worker).
#include "FuzzLevelClasses.h"
#include "FuzzSupport.h"
#include "FuzzTemplate.h"

#include "LKF/Basic/LKF_GameInterface.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/EngineHooksInstall.h"
#include "gameplay/GameInterface.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;

namespace
{
// Frames run per input, and their step (the game's logic step).
constexpr u32 FrameCount = 6;
constexpr f32 FrameStep = 1.0f / 30.0f;
// At most this many component templates: enough for any actor of the data.
constexpr u32 MaxComponents = 24;

// An actor whose template is set directly, as the template database would.
class FuzzActor : public Actor
{
public:
    void useTemplate(const Actor_Template* actorTemplate) { m_template = actorTemplate; }
};

// The engine's managers, the game's interface with its factories and
// managers, and a flat ground 200 units wide at y = 0, depth 0.
struct Stage
{
    Stage()
    {
        String8::createThreadsData();
        ThreadInfo::registerThreadEngineIndex(0);
        gameplay::installEngineHooks();
        Singletons::init();
        gameplay::setGameInterfaceCreator([]() -> GameInterface* { return new LKF_GameInterface(); });
        game = gameplay::createGameInterface();
        if (game != nullptr)
            (void)game->init();
        ground.addPoint(Vec2d(-100.0f, 0.0f));
        ground.addPoint(Vec2d(100.0f, 0.0f));
        ground.executeRecomputeData();
        if (PhysWorld* physics = PhysWorld::getptr())
            physics->insertEnvironmentPolyLine(&ground, 2u, 0.0f);
    }

    GameInterface* game = nullptr;
    PolyLine ground;
};

bool holdsLevelComponent(const Actor_Template& actorTemplate)
{
    for (const ActorComponent_Template* component : actorTemplate.getComponentTemplates())
    {
        if (component != nullptr && Fuzz::isLevelComponentTemplateClass(component->GetObjectClassCRC()))
            return true;
    }
    return false;
}

void runFrame(GameInterface* game, Actor& actor, f32 dt)
{
    Singletons::m_this->advanceFrameCounters();
    if (game != nullptr)
        game->preWorldUpdate(dt);
    actor.update(dt);
    if (PhysWorld* physics = PhysWorld::getptr())
        physics->update(dt);
    if (game != nullptr)
        game->postWorldUpdate(dt);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    static Stage* stage = new Stage();

    std::unique_ptr<Actor_Template> actorTemplate = Fuzz::readTemplateFile<Actor_Template>(data, size, "fuzz.tpl");
    if (!actorTemplate || actorTemplate->getComponentTemplates().size() > MaxComponents ||
        !holdsLevelComponent(*actorTemplate))
        return 0;
    actorTemplate->onTemplateLoaded(false);
    {
        Scene scene;
        auto* actor = new FuzzActor();
        actor->setPos(Vec3d(0.0f, 1.0f, 0.0f));
        actor->useTemplate(actorTemplate.get());
        scene.registerPickable(actor);
        actor->onLoaded(Pickable::HotReloadType_Default);
        actor->onFinalizeLoad(false);
        actor->onSceneActive();
        actor->onResourceLoaded();
        actor->onBecomeActive();
        for (u32 frame = 0; frame < FrameCount && !actor->hasStatus(Pickable::Status_DestructionRequested); ++frame)
            runFrame(stage->game, *actor, FrameStep);
        // The scene deletes the actor, at once or when it asked for its
        // own destruction during the frames.
        if (!actor->hasStatus(Pickable::Status_DestructionRequested))
        {
            if (actor->hasStatus(Pickable::Status_Active))
                actor->onBecomeInactive();
            if (actor->hasStatus(Pickable::Status_SceneActive))
                actor->onSceneInactive();
            scene.unregisterPickable(actor, true);
        }
        scene.flushPending(false, false);
    }
    actorTemplate->onTemplateDelete(false);
    return 0;
}
