#pragma once
// The engine objects that scene, world and actor tests stand on: the thread's
// engine index, an id server, optionally a world manager, and an actors
// manager installed in the registry. Released in the reverse order, with the
// registry's previous actors manager put back.
#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/ActorsManager.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"

#include <memory>

namespace ZOR
{
struct EngineObjects
{
    explicit EngineObjects(bool withWorldManager = true)
    {
        ThreadInfo::registerThreadEngineIndex(0);
        idServer = std::make_unique<IdServer>();
        if (withWorldManager)
            worldManager = std::make_unique<WorldManager>();
        actors = std::make_unique<ActorsManager>();
        previousActors = Singletons::get().m_actorsManager;
        Singletons::get().m_actorsManager = actors.get();
    }
    ~EngineObjects()
    {
        Singletons::get().m_actorsManager = previousActors;
        actors.reset();
        worldManager.reset();
        idServer.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    EngineObjects(const EngineObjects&) = delete;
    EngineObjects& operator=(const EngineObjects&) = delete;

    std::unique_ptr<IdServer> idServer;
    std::unique_ptr<WorldManager> worldManager;
    std::unique_ptr<ActorsManager> actors;
    ActorsManager* previousActors = nullptr;
};
} // namespace ZOR
