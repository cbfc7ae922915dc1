#include "gameplay/AI/BTs/Blackboard.h"

#include "core/log/Log.h"

namespace ZOR
{
Blackboard::~Blackboard()
{
    clear();
}

void Blackboard::removeFact(const StringID& name)
{
    FactMap::iterator it = m_facts.find(name);
    if (it == m_facts.end())
        return;
    BaseFact* fact = it->second;
    m_facts.erase(it);
    delete fact;
}

bool Blackboard::storeFact(const StringID& name, BaseFact* fact)
{
    FactMap::iterator it = m_facts.find(name);
    if (it != m_facts.end())
    {
        BaseFact* replaced = it->second;
        it->second = fact;
        delete replaced;
        return true;
    }
    if (!m_facts.insert(name, fact).second)
    {
        reportNoMemory(name);
        return false;
    }
    return true;
}

BaseFact* Blackboard::findFact(const StringID& name) const
{
    FactMap::const_iterator it = m_facts.find(name);
    return it != m_facts.end() ? it->second : nullptr;
}

void Blackboard::clear()
{
    for (FactMap::iterator it = m_facts.begin(); it != m_facts.end(); ++it)
    {
        delete it->second;
        it->second = nullptr;
    }
    m_facts.clear();
}

bool Blackboard::readVector(const BaseFact& fact, Vec2d& out)
{
    BaseFact& held = const_cast<BaseFact&>(fact);
    if (fact.getValueType() == BTFactType_Vec3d)
    {
        const Vec3d& value = *static_cast<const Vec3d*>(held.GetDataPtr());
        out = Vec2d(value.x, value.y);
        return true;
    }
    if (fact.getValueType() != BTFactType_Vec2d)
        return false;
    out = *static_cast<const Vec2d*>(held.GetDataPtr());
    return true;
}

bool Blackboard::readVector(const BaseFact& fact, Vec3d& out)
{
    BaseFact& held = const_cast<BaseFact&>(fact);
    if (fact.getValueType() == BTFactType_Vec2d)
    {
        const Vec2d& value = *static_cast<const Vec2d*>(held.GetDataPtr());
        out = Vec3d(value.x, value.y, 0.0f);
        return true;
    }
    if (fact.getValueType() != BTFactType_Vec3d)
        return false;
    out = *static_cast<const Vec3d*>(held.GetDataPtr());
    return true;
}

void Blackboard::reportNoMemory(const StringID& name)
{
    ZOR_LOG_ERROR("blackboard: no memory for the fact 0x%08X", name.getId());
}
} // namespace ZOR
