#pragma once

#include "core/container/vector.h"
#include "core/types.h"
#include "engine/display/RenderParam.h"

// Blends the render-parameter bundles queued for a view and applies the
// result to the graphics adapter. Bundles are sorted by ascending priority
// (stable); within one priority they are averaged by weight, and each
// priority group covers what lies below it by its total weight (at most 1).

namespace ZOR
{
class View;

class RenderParamManager
{
public:
    RenderParamManager();

    RenderParamManager(const RenderParamManager&) = delete;
    RenderParamManager& operator=(const RenderParamManager&) = delete;

    // Gathers the view's render-parameter list (nothing happens when the
    // view has no z-list node), blends the bundles over the neutral values
    // and applies the four results in kind order.
    void processRenderParam(View& view);
    // The same for bundles given in queue order; null entries are skipped.
    void processRenderParam(const GFX_RenderParam* const* params, u32 count);
    // Stable bubble sort of the gathered bundles by ascending priority.
    void sortRenderParam();
    // Blends the priority group starting at start into the accumulators and
    // the group's total weight per kind; returns the index after the group.
    u32 blendRenderParam(u32 start, SubRenderParam* const* accumulators, f32* weights);

    const SubRenderParam& getCurrent(u32 kind) const { return *m_current[kind]; }
    const SubRenderParam_ClearColor& getClearColor() const { return m_currentClearColor; }
    const SubRenderParam_Lighting& getLighting() const { return m_currentLighting; }
    const SubRenderParam_Misc& getMisc() const { return m_currentMisc; }
    const SubRenderParam_Mask& getMask() const { return m_currentMask; }

private:
    void blendAndApply();

    vector<const GFX_RenderParam*> m_gathered;

    SubRenderParam_ClearColor m_currentClearColor;
    SubRenderParam_Lighting m_currentLighting;
    SubRenderParam_Misc m_currentMisc;
    SubRenderParam_Mask m_currentMask;
    SubRenderParam_ClearColor m_accClearColor;
    SubRenderParam_Lighting m_accLighting;
    SubRenderParam_Misc m_accMisc;
    SubRenderParam_Mask m_accMask;

    SubRenderParam* m_current[SubRenderParam::Kind_Count];
    SubRenderParam* m_accumulators[SubRenderParam::Kind_Count];
};
} // namespace ZOR
