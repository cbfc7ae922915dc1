#include "engine/animation/AnimPatchList.h"

#include "engine/animation/AnimPatchBank.h"
#include "engine/animation/AnimSkeleton.h"
#include "engine/animation/AnimTrack.h"
#include "engine/animation/SubAnimSet.h"

#include <algorithm>

namespace ZOR
{
bool SubAnimSetTemplateLookup::findTemplate(const SubAnimSet& set, const TemplateRef& ref,
                                            const AnimTemplate*& outTemplate, const GFX_MATERIAL*& outMaterial) const
{
    AnimTemplate* found = nullptr;
    const bool ok = set.getAnimTemplateAndMaterial(ref, found, outMaterial);
    outTemplate = found;
    return ok;
}

void AnimTrackBML::setComputeTab(const SubAnimSet& set, const AnimTemplateLookup& lookup,
                                 const vector<u8, MemoryId::mId_Animation>& boneMask,
                                 vector<u8, MemoryId::mId_Animation>& computeTab) const
{
    const AnimSkeleton* skeleton = set.getSkeleton();
    if (skeleton == nullptr || boneMask.empty())
        return;
    const u32 count = m_templates.size();
    if (!computeTab.resize(count))
        return;
    for (u32 i = 0; i < count; ++i)
        computeTab[i] = 0;
    for (u32 i = 0; i < count; ++i)
    {
        const AnimTemplate* tmpl = nullptr;
        const GFX_MATERIAL* material = nullptr;
        if (!lookup.findTemplate(set, m_templates[i], tmpl, material) || tmpl == nullptr)
            continue;
        for (const AnimBone& bone : tmpl->m_bones)
        {
            const i32 index = skeleton->getBoneIndex(bone.m_name);
            if (index >= 0 && static_cast<u32>(index) < boneMask.size() && boneMask[index] != 0)
            {
                computeTab[i] = 1;
                break;
            }
        }
    }
}

u32 AnimTrackBML::getCurrentPatchs(const SubAnimSet& set, const AnimTemplateLookup& lookup,
                                   const vector<u8, MemoryId::mId_Animation>& computeTab,
                                   SafeArray<AnimPatchZTexture>& patches) const
{
    const u32 count = m_templates.size();
    patches.reserve(patches.size() + 4 * count);
    for (u32 i = 0; i < count; ++i)
    {
        // A table shorter than the list leaves the templates past it undrawn.
        if (!computeTab.empty() && (i >= computeTab.size() || computeTab[i] == 0))
            continue;
        const AnimTemplate* tmpl = nullptr;
        const GFX_MATERIAL* material = nullptr;
        if (!lookup.findTemplate(set, m_templates[i], tmpl, material) || tmpl == nullptr || material == nullptr)
            continue;
        for (const AnimPatch& patch : tmpl->m_patches)
            patches.push_back(AnimPatchZTexture{&patch, material, 0.0f});
    }
    return patches.size();
}

void AnimTrackBML::dynamicBonesToTemplate(AnimInfo& instance, const AnimTemplateLookup& lookup,
                                          const AnimBoneDyn* bones, u32 boneCount) const
{
    if (instance.m_subAnimSet == nullptr || instance.m_subAnimSet->getSkeleton() == nullptr)
        return;
    const SubAnimSet& set = *instance.m_subAnimSet;
    for (const TemplateRef& ref : m_templates)
    {
        const AnimTemplate* tmpl = nullptr;
        const GFX_MATERIAL* material = nullptr;
        if (!lookup.findTemplate(set, ref, tmpl, material) || tmpl == nullptr)
            continue;
        // Only a template whose bones all follow the main skeleton is placed.
        if (tmpl->getPointCount() == 0 || !tmpl->m_bonesResolved)
            continue;
        AnimPatchPointDyn* out = instance.addTemplatePatchPointBuffer(tmpl);
        if (out == nullptr)
            continue;
        if (instance.m_globalData.m_uniform)
            tmpl->ComputePatchPointGlobalPos(bones, boneCount, out, instance.m_globalData);
        else
            tmpl->ComputePatchPointGlobalPosRatio(bones, boneCount, out, instance.m_globalData);
    }
}

i32 zsort(const AnimPatchZTexture& a, const AnimPatchZTexture& b)
{
    if (a.z < b.z)
        return -1;
    return a.z != b.z ? 1 : 0;
}

bool AnimPatches::sameInputs(const BMLInfoList& infos, const SubAnimSet* subAnimSet) const
{
    if (dirty || infos.size() != lastInfos.size())
        return false;
    for (u32 i = 0; i < infos.size(); ++i)
    {
        const AnimBMLInfo& a = infos[i];
        const AnimBMLInfo& b = lastInfos[i];
        if (a.m_bml != b.m_bml || a.m_computeTab.size() != b.m_computeTab.size())
            return false;
        if (!std::equal(a.m_computeTab.begin(), a.m_computeTab.end(), b.m_computeTab.begin()))
            return false;
    }
    const u32 changeCount = subAnimSet != nullptr ? subAnimSet->m_appliedBankChanges.size() : 0;
    if (changeCount != lastBankChanges.size())
        return false;
    for (u32 i = 0; i < changeCount; ++i)
    {
        if (subAnimSet->m_appliedBankChanges[i] != lastBankChanges[i])
            return false;
    }
    return true;
}

bool AnimPatches::setPatchs(const BMLInfoList& infos, const SubAnimSet* subAnimSet)
{
    if (sameInputs(infos, subAnimSet))
        return false;
    dirty = false;
    ++rebuildCount;
    patches.clear();
    if (subAnimSet != nullptr && templateLookup != nullptr)
    {
        for (const AnimBMLInfo& info : infos)
        {
            if (info.m_bml != nullptr)
                info.m_bml->getCurrentPatchs(*subAnimSet, *templateLookup, info.m_computeTab, patches);
        }
    }
    if (infos.empty())
        lastInfos.clear();
    else
        lastInfos = infos;
    if (subAnimSet != nullptr)
        lastBankChanges = subAnimSet->m_appliedBankChanges;
    else
        lastBankChanges.clear();
    return true;
}

void AnimPatches::processPatchs(AnimInfo& instance, bool useWorking)
{
    AnimFrameData& frame = useWorking ? instance.getWorkingFrame() : instance.getCurrentFrame();
    instance.m_globalData.process();
    setPatchs(frame.m_bmlInfos, instance.m_subAnimSet);
    if (instance.m_splitIndex != -1)
        instance.m_splitIndex = 0;
    if (frame.m_bmlInfos.empty() || frame.m_bones.empty())
        return;

    instance.clearTemplatesBuffer();
    if (templateLookup != nullptr)
    {
        for (const AnimBMLInfo& info : frame.m_bmlInfos)
        {
            if (info.m_bml != nullptr)
                info.m_bml->dynamicBonesToTemplate(instance, *templateLookup, frame.m_bones.data(),
                                                   frame.m_bones.size());
        }
    }

    for (AnimPatchZTexture& entry : patches)
    {
        const AnimPatch* patch = entry.patch;
        if (patch == nullptr || patch->m_bank == nullptr || patch->m_templateIndex >= patch->m_bank->m_templates.size())
            continue;
        const AnimTemplate* tmpl = patch->m_bank->m_templates[patch->m_templateIndex];
        if (tmpl == nullptr || !tmpl->m_bonesResolved)
            continue;
        const AnimPatchPointDyn* points = instance.getTemplatePatchPointBuffer(tmpl);
        if (points == nullptr)
            continue;
        const u32 pointCount = std::min<u32>(patch->m_pointCount, AnimPatch::MaxPoints);
        f32 z = 0.0f;
        for (u32 i = 0; i < pointCount; ++i)
        {
            const AnimPatchPoint* point = patch->m_points[i];
            if (point != nullptr && point->m_index < tmpl->getPointCount())
                z += points[point->m_index].m_z;
        }
        entry.z = pointCount == 2 ? 2.0f * z : z;
    }

    std::sort(patches.begin(), patches.end(),
              [](const AnimPatchZTexture& a, const AnimPatchZTexture& b) { return zsort(a, b) < 0; });

    if (instance.m_splitIndex != -1)
    {
        i32 back = 0;
        for (const AnimPatchZTexture& entry : patches)
        {
            if (!(entry.z < 0.0f))
                break;
            ++back;
        }
        instance.m_splitIndex = back;
    }
}
} // namespace ZOR
