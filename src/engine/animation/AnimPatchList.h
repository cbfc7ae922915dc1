#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/types.h"
#include "engine/animation/AnimInfo.h"

// The draw list of a skeletal animation instance: one entry per patch of the
// templates that the played tracks show, with the material of the template's
// texture bank, sorted back to front by the depth of the patch points. The
// list is rebuilt only when the template lists or the set's applied bank
// changes differ from those it was built from (or when marked dirty);
// otherwise only the depths and the order are recomputed.

namespace ZOR
{
struct AnimPatch;
class AnimTemplate;
class GFX_MATERIAL;
class SubAnimSet;
struct TemplateRef;

// Finds a template of a track's list, and the material of its texture bank,
// for a sub-animation set (bank changes and id redirects applied).
class AnimTemplateLookup
{
public:
    virtual ~AnimTemplateLookup() = default;
    // False when the template or its material cannot be found.
    virtual bool findTemplate(const SubAnimSet& set, const TemplateRef& ref, const AnimTemplate*& outTemplate,
                              const GFX_MATERIAL*& outMaterial) const = 0;
};

// The lookup of a placed animation: the sub-animation set's texture banks
// (bank changes first, then template-id redirects).
class SubAnimSetTemplateLookup : public AnimTemplateLookup
{
public:
    bool findTemplate(const SubAnimSet& set, const TemplateRef& ref, const AnimTemplate*& outTemplate,
                      const GFX_MATERIAL*& outMaterial) const override;
};

struct AnimPatchZTexture
{
    const AnimPatch* patch = nullptr;
    const GFX_MATERIAL* material = nullptr;
    f32 z = 0.0f;
};

// -1 when a lies in front of b's depth order (a.z < b.z), 1 when the depths
// differ otherwise, 0 for equal depths.
i32 zsort(const AnimPatchZTexture& a, const AnimPatchZTexture& b);

class AnimPatches
{
public:
    using BMLInfoList = vector<AnimBMLInfo, MemoryId::mId_Animation>;

    // Rebuilds the list when needed, sets the depths of the entries whose
    // template has a patch-point buffer, sorts back to front and, unless it
    // is -1, sets the instance's back-patch count (m_splitIndex) to the
    // number of leading entries behind depth 0.
    void processPatchs(AnimInfo& instance, bool useWorking);
    // Rebuilds the list from infos when they, the set's applied bank changes
    // or the dirty flag call for it. Answers whether it rebuilt.
    bool setPatchs(const BMLInfoList& infos, const SubAnimSet* subAnimSet);

    SafeArray<AnimPatchZTexture> patches;
    BMLInfoList lastInfos;
    SafeArray<u32> lastBankChanges;
    bool dirty = false;
    // Resolves the templates; without one no template is drawn.
    const AnimTemplateLookup* templateLookup = nullptr;
    // Counts the rebuilds of the list.
    u32 rebuildCount = 0;

private:
    bool sameInputs(const BMLInfoList& infos, const SubAnimSet* subAnimSet) const;
};
} // namespace ZOR
