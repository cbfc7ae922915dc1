#include "engine/factory/BaseObjectFactory.h"

#include "engine/actors/Actor.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/MetaFrieze.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
BaseObjectFactory::BaseObjectFactory() : m_factory(FactoryName)
{
    m_factory.RegisterObject<Scene>(Scene::GetClassCRCStatic());
    m_factory.RegisterObject<Actor>(Actor::GetClassCRCStatic());
    m_factory.RegisterObject<SubSceneActor>(SubSceneActor::GetClassCRCStatic());
    m_factory.RegisterObject<Frise>(Frise::GetClassCRCStatic());
    m_factory.RegisterObject<PolyLine>(PolyLine::GetClassCRCStatic());
    m_factory.RegisterObject<MetaFrieze>(MetaFrieze::GetClassCRCStatic());
}

BaseObjectFactory::~BaseObjectFactory() = default;

ObjectFactory* BaseObjectFactory::get()
{
    if (Singletons::m_this != nullptr && Singletons::get().m_baseObjectFactory != nullptr)
        return &Singletons::get().m_baseObjectFactory->getFactory();
    // Made once, thread-safely (the scene-loading thread may come first), and
    // kept for the life of the program.
    static BaseObjectFactory* fallback = new (MemoryId::mId_Factory) BaseObjectFactory();
    return fallback != nullptr ? &fallback->getFactory() : nullptr;
}
} // namespace ZOR
