#include "engine/animation/SubAnimSet.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/resources/ResourceContainer.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Times at or below this count as not set.
constexpr f32 UnsetTime = 0.00001f;
// Smaller changes of the global sync offset are ignored.
constexpr f32 SyncOffsetEpsilon = 0.00001f;
} // namespace

// ------------------------------------------------------------------ SubAnim_Template

void SubAnim_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("trackPath", m_trackPath);
    serializer->Serialize("playRate", m_playRate);
    serializer->Serialize("loop", m_loop);
    serializer->Serialize("auxValue", m_auxValue);
    serializer->Serialize("keepRootAngle", m_keepRootAngle);
    serializer->Serialize("reverse", m_reverse);
    serializer->Serialize("flipFlag", m_flipFlag);
    serializer->Serialize("startMarker", m_startMarker);
    serializer->Serialize("stopMarker", m_stopMarker);
    serializer->Serialize("procedural", m_procedural);
    serializer->Serialize("metronomeSync", m_metronomeSync);
    serializer->Serialize("beatOffset", m_beatOffset);
    serializer->Serialize("barRate", m_barRate);
    serializer->Serialize("useGlobalSyncOffset", m_useGlobalSyncOffset);
    serializer->Serialize("shadowScale", m_shadowScale);
    serializer->SerializeEnum("metronomeType", m_metronomeType);
    serializer->Serialize("frameFlag", m_frameFlag);
    serializer->Serialize("facingFromRoot", m_facingFromRoot);
}

bool SubAnim_Template::resolveMarkers(SubAnimTrackLookup lookup) const
{
    SubAnimTrackInfo track;
    if (!lookup || !lookup(*this, track))
        return false;
    applyTrackInfo(track);
    return true;
}

void SubAnim_Template::applyTrackInfo(const SubAnimTrackInfo& track) const
{
    m_trackResource = track.m_resource;
    if (m_startTime <= UnsetTime)
    {
        if (!m_startMarker.isValid())
            m_startTime = 0.0f;
        else if (track.m_startMarkerFrame >= 0.0f)
            m_startTime = track.m_startMarkerFrame * SubAnimFrameInfo::FrameDuration;
    }
    if (m_stopTime <= UnsetTime)
    {
        // The stop includes the marker's own frame. A missing marker leaves
        // the whole track rather than an empty window.
        if (m_stopMarker.isValid() && track.m_stopMarkerFrame >= 0.0f)
            m_stopTime = (track.m_stopMarkerFrame + 1.0f) * SubAnimFrameInfo::FrameDuration;
        else
            m_stopTime = track.m_duration;
    }
}

// ------------------------------------------------------------------ SubAnim

void SubAnim::setTemplate(const SubAnim_Template* t)
{
    if (m_ownedTemplate != t)
        delete m_ownedTemplate;
    m_ownedTemplate = nullptr;
    m_template = t;
}

void SubAnim::setOwnedTemplate(SubAnim_Template* t)
{
    if (m_ownedTemplate != t)
        delete m_ownedTemplate;
    m_ownedTemplate = t;
    m_template = t;
}

// ------------------------------------------------------------------ SubAnimSet_Template

void SubAnimSet_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("subAnims", m_subAnims, flags);
    serializer->Serialize("bankIdChanges", m_bankIdChanges, flags);
    m_package.Serialize(serializer, flags);
    serializer->Serialize("separateBankContainer", m_separateBankContainer);
}

void SubAnimSet_Template::postSerialize(ResourceContainer* container)
{
    m_package.fillSkeletonAndAnimResources(container);
    m_markersResolved = false;

    m_subAnimIndexByName.clear();
    m_subAnimIndexByName.reserve(m_subAnims.size());
    for (u32 i = 0; i < m_subAnims.size(); ++i)
        m_subAnimIndexByName.set(m_subAnims[i].m_name.getId(), static_cast<i32>(i));

    m_bankChangeIndexByName.clear();
    m_bankChangeIndexByName.reserve(m_bankIdChanges.size());
    for (u32 i = 0; i < m_bankIdChanges.size(); ++i)
    {
        m_bankChangeIndexByName.set(m_bankIdChanges[i].m_name.getId(), static_cast<i32>(i));
        m_bankIdChanges[i].computeData();
    }
}

void SubAnimSet_Template::onTemplateDelete()
{
    m_subAnimIndexByName.free();
    m_bankChangeIndexByName.free();
    m_package.onTemplateDelete();
    for (u32 i = 0; i < m_bankIdChanges.size(); ++i)
        m_bankIdChanges[i].onTemplateDelete();
}

bool SubAnimSet_Template::resolveMarkers(SubAnimTrackLookup lookup) const
{
    m_markersResolved = true;
    for (u32 i = 0; i < m_subAnims.size() && m_markersResolved; ++i)
        m_markersResolved = m_subAnims[i].resolveMarkers(lookup);
    return m_markersResolved;
}

i32 SubAnimSet_Template::getBankIdChangeIndex(const StringID& name) const
{
    const i32* index = m_bankChangeIndexByName.get(name.getId());
    if (!index || *index < 0 || static_cast<u32>(*index) >= m_bankIdChanges.size())
        return -1;
    return *index;
}

bool SubAnimSet_Template::processBankIdChange(const SafeArray<u32>& applied, StringID& id) const
{
    for (u32 i = 0; i < applied.size(); ++i)
    {
        if (applied[i] < m_bankIdChanges.size() && m_bankIdChanges[applied[i]].processId(id))
            return true;
    }
    return false;
}

// ------------------------------------------------------------------ SubAnimSet

void SubAnimSet::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    m_localPackage.Serialize(serializer, flags);
    serializer->Serialize("localSubAnims", m_localSubAnims, flags);
}

void SubAnimSet::setTemplate(const SubAnimSet_Template* t)
{
    clear();
    m_template = t;
    if (!t)
        return;
    if (!m_subAnims.reserve(t->m_subAnims.size()))
    {
        ZOR_LOG_ERROR("[SubAnimSet] no memory for %u sub-animations", t->m_subAnims.size());
        return;
    }
    for (u32 i = 0; i < t->m_subAnims.size(); ++i)
    {
        SubAnim* subAnim = new (MemoryId::mId_Animation) SubAnim();
        subAnim->setTemplate(&t->m_subAnims[i]);
        m_subAnims.push_back(subAnim);
    }
}

void SubAnimSet::processLocalAnim()
{
    for (u32 i = 0; i < m_localPackage.m_tracks.size(); ++i)
    {
        const AnimPathAABB& track = m_localPackage.m_tracks[i];
        addSubAnimByPath(track.m_trackPath, track.m_name, -1, -1);
    }
    for (u32 i = 0; i < m_localSubAnims.size(); ++i)
    {
        SubAnim* subAnim = new (MemoryId::mId_Animation) SubAnim();
        subAnim->setTemplate(&m_localSubAnims[i]);
        addSubAnimList(subAnim);
    }
}

void SubAnimSet::addSubAnimByPath(const Path& track, const StringID& name, i32 startFrame, i32 stopFrame)
{
    SubAnim_Template* t = new (MemoryId::mId_Animation) SubAnim_Template();
    t->m_trackPath = track;
    t->m_name = name;
    t->m_loop = true;
    t->m_startTime = static_cast<f32>(startFrame) * SubAnimFrameInfo::FrameDuration;
    t->m_stopTime = static_cast<f32>(stopFrame) * SubAnimFrameInfo::FrameDuration;
    SubAnim* subAnim = new (MemoryId::mId_Animation) SubAnim();
    subAnim->setOwnedTemplate(t);
    addSubAnimList(subAnim);
}

void SubAnimSet::addSubAnimList(SubAnim* subAnim)
{
    if (!subAnim || !subAnim->getTemplate())
    {
        delete subAnim;
        return;
    }
    const u32 index = m_subAnims.size();
    if (!m_subAnims.push_back(subAnim))
    {
        ZOR_LOG_ERROR("[SubAnimSet] no memory to add sub-animation 0x%08X", subAnim->getTemplate()->m_name.getId());
        delete subAnim;
        return;
    }
    m_localSubAnimIndices.push_back(index);
    m_localSubAnimIndexByName.set(subAnim->getTemplate()->m_name.getId(), static_cast<i32>(index));
    m_markersOk = false;
}

void SubAnimSet::addBankIdChange(const StringID& name)
{
    const i32 index = m_template != nullptr ? m_template->getBankIdChangeIndex(name) : -1;
    if (index < 0)
        return;
    m_appliedBankChanges.push_back(static_cast<u32>(index));
    m_bankChangesDirty = true;
}

bool SubAnimSet::resolveMarkers(SubAnimTrackLookup lookup)
{
    bool ok = true;
    if (m_template)
        ok = m_template->m_markersResolved || m_template->resolveMarkers(lookup);
    for (u32 i = 0; i < m_localSubAnimIndices.size() && ok; ++i)
    {
        const SubAnim* subAnim = getSubAnimAt(static_cast<i32>(m_localSubAnimIndices[i]));
        ok = subAnim && subAnim->getTemplate()->resolveMarkers(lookup);
    }
    m_markersOk = ok;
    return ok;
}

bool SubAnimSet::isResolveMarkersOk() const
{
    // A set without a template has nothing of the template's to resolve.
    const bool templateOk = !m_template || m_template->m_markersResolved;
    if (m_localSubAnimIndices.empty())
        return templateOk;
    return templateOk && m_markersOk;
}

bool SubAnimSet::checkTrackSkeleton(String8& error, SubAnimBoneCountLookup skeletonBones,
                                    SubAnimBoneCountLookup trackBoneLists) const
{
    ResourceID skeleton = m_localPackage.m_skeletonResource;
    if (!skeleton.isValid() && m_template)
        skeleton = m_template->m_package.m_skeletonResource;
    const i32 boneCount = skeleton.isValid() && skeletonBones ? skeletonBones(skeleton) : -1;
    if (boneCount < 0)
        return false;

    const AnimResourcePackage* packages[2] = {&m_localPackage, m_template ? &m_template->m_package : nullptr};
    for (const AnimResourcePackage* package : packages)
    {
        if (!package)
            continue;
        for (u32 i = 0; i < package->m_tracks.size(); ++i)
        {
            const AnimPathAABB& entry = package->m_tracks[i];
            ResourceID track;
            const i32 lists =
                package->getTrackResource(entry.m_name, track) && trackBoneLists ? trackBoneLists(track) : -1;
            if (lists < 0 || lists != boneCount)
            {
                entry.m_trackPath.toString8(error);
                return false;
            }
        }
    }
    return true;
}

i32 SubAnimSet::getSubAnimIndex(const StringID& name) const
{
    const i32 count = static_cast<i32>(m_subAnims.size());
    if (m_template)
    {
        const i32* index = m_template->m_subAnimIndexByName.get(name.getId());
        if (index && *index >= 0 && *index < count)
            return *index;
    }
    const i32* local = m_localSubAnimIndexByName.get(name.getId());
    if (local && *local >= 0 && *local < count)
        return *local;
    return -1;
}

SubAnim* SubAnimSet::getSubAnim(const StringID& name) const
{
    return getSubAnimAt(getSubAnimIndex(name));
}

SubAnim* SubAnimSet::getSubAnimAt(i32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= m_subAnims.size())
        return nullptr;
    return m_subAnims[static_cast<u32>(index)];
}

void SubAnimSet::setGlobalSyncOffset(f32 x)
{
    if (!(std::fabs(x - m_globalSyncOffset) >= SyncOffsetEpsilon))
        return;
    m_globalSyncOffset = x;
    for (u32 i = 0; i < m_subAnims.size(); ++i)
    {
        SubAnim* subAnim = m_subAnims[i];
        if (subAnim && subAnim->getTemplate() && subAnim->getTemplate()->m_useGlobalSyncOffset)
            subAnim->m_syncOffset = x;
    }
}

void SubAnimSet::clear()
{
    for (u32 i = 0; i < m_subAnims.size(); ++i)
        delete m_subAnims[i];
    m_subAnims.clear();
    // The local lookups go with the sub-animations they index: kept, they
    // would name entries of the next template.
    m_localSubAnimIndices.clear();
    m_localSubAnimIndexByName.clear();
    m_markersOk = false;
    m_template = nullptr;
    m_appliedBankChanges.clear();
    m_templateIdRedirects.clear();
    m_bankChangesDirty = true;
    deleteTextureBanks();
    releaseBankContainer();
}
} // namespace ZOR
