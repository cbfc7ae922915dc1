#include "gameplay/Managers/LinkManager.h"

#include "core/memory/Memory.h"

#include <utility>

namespace ZOR
{
LinkManager* LinkManager::s_instance = nullptr;

void LinkManager::create()
{
    if (s_instance == nullptr)
        s_instance = new (MemoryId::mId_Blackboard) LinkManager();
}

void LinkManager::destroy()
{
    if (s_instance == nullptr)
        return;
    delete s_instance;
    s_instance = nullptr;
}

u32 LinkManager::VecObjectRefList::addEmpty()
{
    if (!m_free.empty())
    {
        const u32 index = m_free[m_free.size() - 1];
        m_free.pop_back();
        return index;
    }
    if (m_lists.size() == m_lists.capacity())
        growCapacityWithSwap();
    m_lists.push_back(ObjectRefList());
    return m_lists.size() - 1;
}

void LinkManager::VecObjectRefList::release(u32 index)
{
    m_lists[index].clear();
    m_free.push_back(index);
}

void LinkManager::VecObjectRefList::growCapacityWithSwap()
{
    const u32 capacity = m_lists.capacity();
    const u32 grown = capacity < 2 ? 2 : capacity + capacity / 2;
    vector<ObjectRefList> storage;
    storage.reserve(grown);
    for (u32 i = 0; i < m_lists.size(); ++i)
    {
        storage.push_back(ObjectRefList());
        storage[i] = std::move(m_lists[i]);
    }
    m_lists = std::move(storage);
}

LinkManager::ObjectMultimap::ObjectMultimap()
{
    m_hash.create(InitialLog2Size, 0u);
}

void LinkManager::ObjectMultimap::add(const ObjectRef& key, const ObjectRef& value)
{
    if (key.getValue() == 0)
        return;
    u32 index;
    if (const auto* element = m_hash.pGetElement(key.getValue()))
    {
        index = element->value;
    }
    else
    {
        index = m_lists.addEmpty();
        m_hash.bAddValue(key.getValue(), index);
    }
    m_lists[index].push_back(value);
}

bool LinkManager::ObjectMultimap::remove(const ObjectRef& key, const ObjectRef& value)
{
    const auto* element = m_hash.pGetElement(key.getValue());
    if (element == nullptr)
        return false;
    const u32 index = element->value;
    ObjectRefList& list = m_lists[index];
    for (u32 i = 0; i < list.size(); ++i)
    {
        if (list[i].getValue() != value.getValue())
            continue;
        if (list.size() == 1)
        {
            m_lists.release(index);
            m_hash.bRemoveValue(key.getValue());
            return true;
        }
        list[i] = list[list.size() - 1];
        list.pop_back();
        return true;
    }
    return false;
}

void LinkManager::ObjectMultimap::erase(const ObjectRef& key)
{
    const auto* element = m_hash.pGetElement(key.getValue());
    if (element == nullptr)
        return;
    m_lists.release(element->value);
    m_hash.bRemoveValue(key.getValue());
}

const LinkManager::ObjectRefList* LinkManager::ObjectMultimap::getValue(const ObjectRef& key) const
{
    if (key.getValue() == 0)
        return nullptr;
    const auto* element = m_hash.pGetElement(key.getValue());
    return element ? &m_lists[element->value] : nullptr;
}

void LinkManager::addLink(const ObjectRef& parent, const ObjectRef& child)
{
    m_children.add(parent, child);
    m_parents.add(child, parent);
}

void LinkManager::removeChildLinks(const ObjectRef& parent)
{
    const ObjectRefList* children = m_children.getValue(parent);
    if (children == nullptr)
        return;
    for (u32 i = 0; i < children->size(); ++i)
        m_parents.remove((*children)[i], parent);
    m_children.erase(parent);
}
} // namespace ZOR
