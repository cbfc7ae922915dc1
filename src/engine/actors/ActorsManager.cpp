#include "engine/actors/ActorsManager.h"

namespace ZOR
{
namespace
{
template <typename T>
bool contains(const vector<T*, MemoryId::mId_Vector>& list, const T* object)
{
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i] == object)
            return true;
    }
    return false;
}

template <typename T>
void removeFrom(vector<T*, MemoryId::mId_Vector>& list, T* object)
{
    const u32 index = list.find(object);
    if (index < list.size())
        list.removeAtUnordered(index);
}
} // namespace

void ActorsManager::registerSerializeDataActor(Actor* actor)
{
    if (actor && !contains(m_actors, actor))
        m_actors.push_back(actor);
}

void ActorsManager::registerSerializeDataFrise(Frise* frise)
{
    if (frise && !contains(m_frises, frise))
        m_frises.push_back(frise);
}

void ActorsManager::unregisterSerializeDataActor(Actor* actor)
{
    removeFrom(m_actors, actor);
}

void ActorsManager::unregisterSerializeDataFrise(Frise* frise)
{
    removeFrom(m_frises, frise);
}

bool ActorsManager::isActorRegistered(const Actor* actor) const
{
    return contains(m_actors, actor);
}

bool ActorsManager::isFriseRegistered(const Frise* frise) const
{
    return contains(m_frises, frise);
}
} // namespace ZOR
