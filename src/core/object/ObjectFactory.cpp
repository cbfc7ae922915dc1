#include "core/object/ObjectFactory.h"

#include "core/log/Log.h"

#include <cstring>

namespace ZOR
{
// The list is constant-initialised (an empty vector), so factories built by
// other static initialisers may register before this file's initialisers run.
ObjectFactory::FactoryList ObjectFactory::s_factoryList;
ObjectFactory ObjectFactory::s_globalFactory("globalFactory");

ObjectFactory::ObjectFactory(const String8& name) : m_name(name)
{
    addToFactoryList(this);
}

ObjectFactory::ObjectFactory(const char* name) : m_name(name)
{
    addToFactoryList(this);
}

ObjectFactory::~ObjectFactory()
{
    removeFromFactoryList(this);
}

void ObjectFactory::registerClass(const ClassInfo& info)
{
    const u32 index = m_classList.size();
    if (const u32* earlier = m_classMap.getValue(info.m_classCRC); earlier && *earlier < index)
        ZOR_LOG_WARNING("factory %s: class id 0x%08X of %s registered again (as %s); the later record wins",
                        m_name.cStr(), info.m_classCRC,
                        m_classList[*earlier].m_className ? m_classList[*earlier].m_className : "?",
                        info.m_className ? info.m_className : "?");
    if (!m_classList.push_back(info))
        return;
    m_classMap[info.m_classCRC] = index;
}

const ObjectFactory::ClassInfo* ObjectFactory::getClassInfo(u32 classId) const
{
    const u32* index = m_classMap.getValue(classId);
    if (!index || *index >= m_classList.size())
        return nullptr;
    return &m_classList[*index];
}

void ObjectFactory::addToFactoryList(ObjectFactory* factory)
{
    if (!factory || factory == &s_globalFactory)
        return;
    for (ObjectFactory* listed : s_factoryList)
    {
        if (listed->m_name.getLen() == factory->m_name.getLen() &&
            std::strcmp(listed->m_name.cStr(), factory->m_name.cStr()) == 0)
            return;
    }
    s_factoryList.push_back(factory);
}

void ObjectFactory::removeFromFactoryList(ObjectFactory* factory)
{
    if (!factory || factory == &s_globalFactory)
        return;
    for (u32 i = 0; i < s_factoryList.size(); ++i)
    {
        if (s_factoryList[i] == factory)
        {
            s_factoryList.erase(s_factoryList.begin() + i, 1u);
            return;
        }
    }
}
} // namespace ZOR
