#include "gameplay/Managers/AIManager.h"

#include "core/memory/Memory.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
AIManager* AIManager::s_instance = nullptr;
FactionManager_Template* FactionManager::s_template = nullptr;

void AIManager::create()
{
    // A second call keeps the manager that holds the actors' registrations
    // instead of leaking it.
    if (s_instance == nullptr)
        s_instance = new (MemoryId::mId_System) AIManager();
}

void AIManager::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

AIManager::~AIManager()
{
    for (DepthRangeData* layer : m_layers)
    {
        for (auto& entry : layer->actors)
            delete entry.second;
        delete layer;
    }
    m_layers.clear();
}

AIManager::DepthRangeData* AIManager::findLayer(const DepthRange& depth) const
{
    for (DepthRangeData* layer : m_layers)
    {
        if (layer->depth == depth)
            return layer;
    }
    return nullptr;
}

void AIManager::removeLayer(DepthRangeData* layer)
{
    for (u32 i = 0; i < m_layers.size(); ++i)
    {
        if (m_layers[i] == layer)
        {
            m_layers.erase(m_layers.begin() + i);
            break;
        }
    }
    delete layer;
}

AIData* AIManager::allocateAiData()
{
    return new (MemoryId::mId_Blackboard) AIData();
}

AIData* AIManager::addActor(ActorRef actor, const DepthRange& depth, AIData* data)
{
    DepthRangeData* layer = findLayer(depth);
    if (layer == nullptr)
    {
        layer = new DepthRangeData();
        layer->depth = depth;
        m_layers.push_back(layer);
    }
    auto found = layer->actors.find(actor);
    if (data == nullptr)
        data = found != layer->actors.end() ? found->second : allocateAiData();
    if (found == layer->actors.end())
    {
        layer->actors[actor] = data;
        return data;
    }
    // The entry takes the given data; the data it held goes unless it is
    // the very data being stored.
    if (found->second != data)
        delete found->second;
    found->second = data;
    return data;
}

void AIManager::removeActor(ActorRef actor, const DepthRange& depth)
{
    DepthRangeData* layer = findLayer(depth);
    if (layer == nullptr)
        return;
    auto found = layer->actors.find(actor);
    if (found == layer->actors.end())
        return;
    delete found->second;
    layer->actors.erase(found);
    if (layer->actors.empty())
        removeLayer(layer);
}

void AIManager::changeDepth(ActorRef actor, const DepthRange& from, const DepthRange& to)
{
    if (from == to)
        return;
    AIData* carried = nullptr;
    if (DepthRangeData* layer = findLayer(from))
    {
        auto found = layer->actors.find(actor);
        if (found != layer->actors.end())
        {
            carried = found->second;
            layer->actors.erase(found);
            if (layer->actors.empty())
                removeLayer(layer);
        }
    }
    addActor(actor, to, carried);
}

void AIManager::registerActorFaction(const Actor& actor, u32 faction)
{
    if (s_instance == nullptr)
        return;
    if (AIData* data = s_instance->addActor(actor.getRef(), DepthRange(actor.getDepth())))
        data->m_faction = faction;
}

void AIManager::unregisterActor(const Actor& actor)
{
    if (s_instance != nullptr)
        s_instance->removeActor(actor.getRef(), DepthRange(actor.getDepth()));
}

void AIManager::setActorFaction(const Actor& actor, u32 faction)
{
    if (s_instance == nullptr)
        return;
    if (AIData* data = s_instance->getAIData(actor.getRef(), DepthRange(actor.getDepth())))
        data->m_faction = faction;
}

AIData* AIManager::getAIData(ActorRef actor, const DepthRange& depth) const
{
    const DepthRangeData* layer = findLayer(depth);
    if (layer == nullptr)
        return nullptr;
    auto found = layer->actors.find(actor);
    return found != layer->actors.end() ? found->second : nullptr;
}

void AIManager::getActorsFromLayer(const DepthRange& depth, SafeArray<Actor*>& out) const
{
    const DepthRangeData* layer = findLayer(depth);
    if (layer == nullptr)
        return;
    for (const auto& entry : layer->actors)
    {
        if (Actor* actor = entry.first.getActor())
            out.push_back(actor);
    }
}
} // namespace ZOR
