#include "engine/UI/FeedbackFXManager.h"

#include "core/memory/Memory.h"
#include "engine/display/FxDescriptor.h"

namespace ZOR
{
FeedbackFXManager::~FeedbackFXManager()
{
    for (Entry& entry : m_entries)
        delete entry.description;
    for (ActorDescriptor& owned : m_descriptors)
        delete owned.descriptor;
}

FeedbackFXManager::Entry* FeedbackFXManager::findEntry(StringID name)
{
    for (Entry& entry : m_entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

const FeedbackFXManager::Entry* FeedbackFXManager::findEntry(StringID name) const
{
    for (const Entry& entry : m_entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool FeedbackFXManager::addFeedbackFxDescriptor(StringID name, const FxDescriptor_Template& description)
{
    if (!name.isValid() || findEntry(name) != nullptr)
        return false;
    Entry entry;
    entry.name = name;
    entry.description = new (MemoryId::mId_System) FxDescriptor_Template(description);
    if (entry.description == nullptr)
        return false;
    m_entries.push_back(entry);
    return true;
}

void FeedbackFXManager::acquireAdditionnalFXDescriptors(const vector<StringID>& names,
                                                        vector<FxDescriptor_Template*>& out)
{
    for (const StringID& name : names)
    {
        if (Entry* entry = findEntry(name))
        {
            ++entry->users;
            out.push_back(entry->description);
        }
    }
}

void FeedbackFXManager::releaseAdditionnalFXDescriptors(const vector<StringID>& names)
{
    for (const StringID& name : names)
    {
        Entry* entry = findEntry(name);
        if (entry != nullptr && entry->users > 0)
            --entry->users;
    }
}

u32 FeedbackFXManager::getUserCount(StringID name) const
{
    const Entry* entry = findEntry(name);
    return entry != nullptr ? entry->users : 0;
}

FxDescriptor* FeedbackFXManager::getNewFxDescriptor(const Actor* actor, const FxDescriptor_Template* description)
{
    if (actor == nullptr || description == nullptr)
        return nullptr;
    FxDescriptor* descriptor = new (MemoryId::mId_System) FxDescriptor();
    if (descriptor == nullptr)
        return nullptr;
    descriptor->onActorLoaded(description);
    ActorDescriptor owned;
    owned.actor = actor;
    owned.descriptor = descriptor;
    m_descriptors.push_back(owned);
    return descriptor;
}

void FeedbackFXManager::releaseFxDescriptors(const Actor* actor, FxDescriptor* descriptor)
{
    for (u32 i = 0; i < m_descriptors.size();)
    {
        ActorDescriptor& owned = m_descriptors[i];
        if (owned.actor == actor && (descriptor == nullptr || owned.descriptor == descriptor))
        {
            delete owned.descriptor;
            m_descriptors[i] = m_descriptors[m_descriptors.size() - 1];
            m_descriptors.pop_back();
        }
        else
            ++i;
    }
}

u32 FeedbackFXManager::getDescriptorCount(const Actor* actor) const
{
    u32 count = 0;
    for (const ActorDescriptor& owned : m_descriptors)
        if (owned.actor == actor)
            ++count;
    return count;
}
} // namespace ZOR
