#include "engine/reward/RewardContainer_Template.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/reward/RewardTrigger.h"

namespace ZOR
{
namespace
{
// A new trigger of the same class holding the same cooked fields (runtime
// state starts afresh); null when it cannot be made.
RewardTrigger_Base* cloneTrigger(RewardTrigger_Base* source)
{
    if (!source)
        return nullptr;
    RewardTrigger_Base* copy = static_cast<RewardTrigger_Base*>(source->CreateNewObject());
    if (!copy)
        return nullptr;
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer;
        writer.Init(&archive, false);
        source->Serialize(&writer, ESerialize_Data_Load);
    }
    archive.rewindForReading();
    CSerializerObjectBinary reader;
    reader.Init(&archive, false);
    copy->Serialize(&reader, ESerialize_Data_Load);
    if (reader.hasFailed())
    {
        delete copy;
        return nullptr;
    }
    return copy;
}
} // namespace

RewardDetail::RewardDetail(const RewardDetail& other)
{
    copyFrom(other);
}

RewardDetail& RewardDetail::operator=(const RewardDetail& other)
{
    if (this != &other)
    {
        releaseTriggers();
        copyFrom(other);
    }
    return *this;
}

RewardDetail::~RewardDetail()
{
    releaseTriggers();
}

void RewardDetail::copyFrom(const RewardDetail& other)
{
    m_id = other.m_id;
    m_secondaryId = other.m_secondaryId;
    m_platformId = other.m_platformId;
    m_unlockOnce = other.m_unlockOnce;
    m_nimbrelAction = other.m_nimbrelAction;
    m_facebookId = other.m_facebookId;
    m_gameCenterId = other.m_gameCenterId;
    m_loadedInPlace = false;
    m_triggers.clear();
    if (!m_triggers.reserve(other.m_triggers.size()))
    {
        ZOR_LOG_ERROR("[RewardDetail] no memory to copy %u triggers", other.m_triggers.size());
        return;
    }
    for (u32 i = 0; i < other.m_triggers.size(); ++i)
    {
        RewardTrigger_Base* copy = cloneTrigger(other.m_triggers[i]);
        if (!copy && other.m_triggers[i])
            ZOR_LOG_ERROR("[RewardDetail] trigger %u of reward 0x%08X could not be copied", i, m_id.getId());
        if (copy)
            m_triggers.push_back(copy);
    }
}

void RewardDetail::releaseTriggers()
{
    for (u32 i = 0; i < m_triggers.size(); ++i)
    {
        RewardTrigger_Base* trigger = m_triggers[i];
        if (!trigger)
            continue;
        if (m_loadedInPlace)
            trigger->free();
        else
            delete trigger;
    }
    m_triggers.clear();
}

void RewardDetail::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("id", m_id);
    serializer->Serialize("secondaryId", m_secondaryId);
    serializer->Serialize("platformId", m_platformId);
    serializer->Serialize("unlockOnce", m_unlockOnce);
    serializer->Serialize("nimbrelAction", m_nimbrelAction);
    serializer->Serialize("facebookId", m_facebookId);
    serializer->Serialize("gameCenterId", m_gameCenterId);
    serializer->Serialize("triggers", m_triggers, getRewardFactory(), flags);
}

void RewardContainer_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("details", m_details, flags);
    serializer->Serialize("trailingFlag", m_trailingFlag);
}

void RewardContainer_Template::setLoadedInPlace()
{
    TemplateObj::setLoadedInPlace();
    for (u32 i = 0; i < m_details.size(); ++i)
        m_details[i].m_loadedInPlace = true;
}
} // namespace ZOR
