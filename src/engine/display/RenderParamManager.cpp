#include "engine/display/RenderParamManager.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/View.h"

namespace ZOR
{
RenderParamManager::RenderParamManager()
    : m_current{&m_currentClearColor, &m_currentLighting, &m_currentMisc, &m_currentMask},
      m_accumulators{&m_accClearColor, &m_accLighting, &m_accMisc, &m_accMask}
{
}

void RenderParamManager::processRenderParam(View& view)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    const ZListViewNode* node = adapter ? adapter->getZlistManager().getNode(view.getZListViewID()) : nullptr;
    if (!node)
        return;
    m_gathered.clear();
    for (const auto& entry : node->m_renderParamList)
        if (entry.m_element)
            m_gathered.push_back(entry.m_element);
    blendAndApply();
}

void RenderParamManager::processRenderParam(const GFX_RenderParam* const* params, u32 count)
{
    m_gathered.clear();
    for (u32 i = 0; i < count; ++i)
        if (params[i])
            m_gathered.push_back(params[i]);
    blendAndApply();
}

void RenderParamManager::blendAndApply()
{
    for (SubRenderParam* current : m_current)
        current->reset(1.0f);

    if (m_gathered.size() != 0)
    {
        sortRenderParam();
        u32 index = 0;
        while (index < m_gathered.size())
        {
            f32 weights[SubRenderParam::Kind_Count];
            index = blendRenderParam(index, m_accumulators, weights);
            for (u32 kind = 0; kind < SubRenderParam::Kind_Count; ++kind)
            {
                if (weights[kind] > 0.0f)
                {
                    const f32 g = weights[kind] < 1.0f ? weights[kind] : 1.0f;
                    m_current[kind]->blend(*m_accumulators[kind], 1.0f - g, g);
                }
            }
        }
    }

    for (SubRenderParam* current : m_current)
        current->apply();
}

void RenderParamManager::sortRenderParam()
{
    const u32 count = m_gathered.size();
    for (u32 pass = 0; pass + 1 < count; ++pass)
    {
        bool swapped = false;
        for (u32 i = 0; i + 1 < count - pass; ++i)
        {
            // Strictly greater only, so equal priorities keep their order.
            if (m_gathered[i]->m_priority > m_gathered[i + 1]->m_priority)
            {
                const GFX_RenderParam* held = m_gathered[i];
                m_gathered[i] = m_gathered[i + 1];
                m_gathered[i + 1] = held;
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

u32 RenderParamManager::blendRenderParam(u32 start, SubRenderParam* const* accumulators, f32* weights)
{
    for (u32 kind = 0; kind < SubRenderParam::Kind_Count; ++kind)
        weights[kind] = 0.0f;

    const u32 count = m_gathered.size();
    if (start >= count)
        return count;
    const u32 priority = m_gathered[start]->m_priority;
    u32 end = start;
    while (end < count && m_gathered[end]->m_priority == priority)
        ++end;

    for (u32 i = start; i < end; ++i)
    {
        const GFX_RenderParam& bundle = *m_gathered[i];
        for (u32 s = 0; s < bundle.m_subParams.size(); ++s)
        {
            const SubRenderParam* sub = bundle.m_subParams[s];
            if (sub && sub->isEnabled() && sub->getKind() < SubRenderParam::Kind_Count)
                weights[sub->getKind()] += bundle.m_weight;
        }
    }

    for (u32 kind = 0; kind < SubRenderParam::Kind_Count; ++kind)
        accumulators[kind]->reset(0.0f);

    for (u32 i = start; i < end; ++i)
    {
        const GFX_RenderParam& bundle = *m_gathered[i];
        if (!(bundle.m_weight > 0.0f))
            continue;
        for (u32 s = 0; s < bundle.m_subParams.size(); ++s)
        {
            const SubRenderParam* sub = bundle.m_subParams[s];
            if (!sub || !sub->isEnabled() || sub->getKind() >= SubRenderParam::Kind_Count)
                continue;
            const u32 kind = sub->getKind();
            // Bundles of weight 0 or below can bring a group's total to 0 or
            // below: that kind then takes no part in the group.
            if (!(weights[kind] > 0.0f))
                continue;
            accumulators[kind]->blend(*sub, 1.0f, bundle.m_weight / weights[kind]);
        }
    }
    return end;
}
} // namespace ZOR
