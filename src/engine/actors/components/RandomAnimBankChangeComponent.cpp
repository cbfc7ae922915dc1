#include "engine/actors/components/RandomAnimBankChangeComponent.h"

#include "core/log/Log.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/SubAnimSet.h"

#include <algorithm>

namespace ZOR
{
void RandomAnimBankChangeComponent::strRandomAnimBankPart::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("bankId", m_bankId);
    serializer->Serialize("changeId", m_changeId);
}

void RandomAnimBankChangeComponent::strRandomPatchName::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("patchName", m_patchName);
}

void RandomAnimBankChangeComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if ((flags & 0x3u) == 0)
    {
        serializer->Serialize("drawn", m_drawn);
        serializer->Serialize("partCount", m_partCount);
        serializer->endMeetsConditionFlags();
        if (m_partCount > MaxParts)
        {
            ZOR_LOG_ERROR("RandomAnimBankChangeComponent: %u bank parts stored, keeping the first %u", m_partCount,
                          MaxParts);
            m_partCount = MaxParts;
        }
    }
    serializer->Serialize("redrawOnActivation", m_redrawOnActivation);
    serializer->Serialize("spareFlag", m_spareFlag);
    for (u32 i = 0; i < m_partCount; ++i)
    {
        if (serializer->OpenGroup("part", i))
        {
            m_parts[i].SerializeImpl(serializer, flags);
            serializer->CloseGroup();
        }
    }
    serializer->Serialize("removedPatches", m_removedPatches, flags);
    if ((flags & 0x1u) != 0 && (serializer->getKindFlags() & 0x4u) == 0)
        refreshAnimBankChanges();
}

void RandomAnimBankChangeComponent::onFinalizeLoad()
{
    m_animation = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    for (strRandomAnimBankPart& part : m_parts)
        part.m_animation = m_animation;
}

void RandomAnimBankChangeComponent::onBecomeActive()
{
    tryToComputeRand();
    refreshAnimBankChanges();
}

const RandomAnimBankChangeComponent_Template* RandomAnimBankChangeComponent::getTemplateData() const
{
    return getTemplateAs<RandomAnimBankChangeComponent_Template>();
}

void RandomAnimBankChangeComponent::tryToComputeRand()
{
    if (m_animation == nullptr)
        return;
    if (m_drawn && !m_redrawOnActivation)
        return;
    m_drawn = true;
    m_partCount = 0;

    // Groups of alternative changes by the first id they redirect, visited
    // by that key as an unsigned value; each group keeps template order.
    const SubAnimSet_Template* setTemplate = m_animation->getSubAnimSet().getTemplate();
    if (setTemplate != nullptr)
    {
        struct Entry
        {
            u32 key;
            u32 order;
            const BankIdChange* change;
        };
        vector<Entry, MemoryId::mId_Vector> entries;
        for (u32 i = 0; i < setTemplate->m_bankIdChanges.size(); ++i)
        {
            const BankIdChange& change = setTemplate->m_bankIdChanges[i];
            if (change.m_redirects.empty())
                continue;
            entries.push_back(Entry{change.m_redirects[0].m_fromId.getId(), i, &change});
        }
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        Seeder& seeder = Seeder::getSharedSeeder();
        for (u32 first = 0; first < entries.size() && m_partCount < MaxParts;)
        {
            u32 end = first;
            while (end < entries.size() && entries[end].key == entries[first].key)
                ++end;
            const u32 n = end - first;
            const f32 r = seeder.getFloat();
            const u32 pick = std::min(static_cast<u32>(static_cast<f32>(n + 1) * r), n);
            strRandomAnimBankPart& part = m_parts[m_partCount++];
            part.m_bankId = StringID(entries[first].key);
            part.m_changeId = pick < n ? entries[first + pick].change->m_name : StringID(StringID::InvalidId);
            part.m_animation = m_animation;
            first = end;
        }
    }

    if (const RandomAnimBankChangeComponent_Template* tpl = getTemplateData())
        tpl->getRandomPatchNameToRemoved(m_removedPatches);
    else
        m_removedPatches.clear();
}

void RandomAnimBankChangeComponent::refreshAnimBankChanges()
{
    if (m_animation == nullptr)
        return;
    if (m_partCount != 0)
    {
        SubAnimSet& set = m_animation->getSubAnimSet();
        set.m_appliedBankChanges.clear();
        set.m_bankChangesDirty = true;
        const u32 parts = std::min(m_partCount, MaxParts);
        for (u32 i = 0; i < parts; ++i)
        {
            if (m_parts[i].m_changeId.isValid())
                set.addBankIdChange(m_parts[i].m_changeId);
        }
    }
    m_animation->clearPatchChange();
    const RandomAnimBankChangeComponent_Template* tpl = getTemplateData();
    for (u32 i = 0; i < m_removedPatches.size();)
    {
        strRandomPatchName& entry = m_removedPatches[i];
        if (!entry.m_patchName.isValid() || (tpl != nullptr && tpl->listsPatch(entry.m_patchName)))
        {
            m_animation->setPatchChange(entry.m_patchName, StringID(StringID::InvalidId));
            entry.m_template = tpl;
            ++i;
        }
        else
        {
            m_removedPatches.erase(m_removedPatches.begin() + i);
        }
    }
}

void RandomAnimBankChangeComponent_Template::tplRandomPatchNames::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("patchName", m_patchName);
    serializer->Serialize("probability", m_probability);
}

void RandomAnimBankChangeComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("randomPatchNames", m_randomPatchNames, flags);
}

void RandomAnimBankChangeComponent_Template::getRandomPatchNameToRemoved(
    RandomAnimBankChangeComponent::PatchList& list) const
{
    list.clear();
    Seeder& seeder = Seeder::getSharedSeeder();
    for (const tplRandomPatchNames& entry : m_randomPatchNames)
    {
        const f32 x = 100.0f * seeder.getFloat();
        if (x <= entry.m_probability)
        {
            RandomAnimBankChangeComponent::strRandomPatchName removed;
            removed.m_patchName = entry.m_patchName;
            removed.m_template = this;
            list.push_back(removed);
        }
    }
}

bool RandomAnimBankChangeComponent_Template::listsPatch(const StringID& name) const
{
    for (const tplRandomPatchNames& entry : m_randomPatchNames)
        if (entry.m_patchName == name)
            return true;
    return false;
}
} // namespace ZOR
