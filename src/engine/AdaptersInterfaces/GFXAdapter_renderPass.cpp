// One render pass: a walk over one z-list with one pass type.

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/Camera.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/View.h"

#include <cmath>

namespace ZOR
{
namespace
{
// How far ahead the walk asks for primitives, and how much of each: the
// primitive's head and its drawing parameters.
constexpr u32 PrefetchDistance = 4;
constexpr u32 PrefetchBytes = sizeof(GFXPrimitive) < 256 ? static_cast<u32>(sizeof(GFXPrimitive)) : 256u;
} // namespace

void GFXAdapter::drawRenderPass(RenderPassContext& ctx)
{
    RenderPassAlgo* algo = m_renderPasses.get(ctx.m_pass);
    if (algo == nullptr)
        return;
    algo->begin(ctx, false);

    f32 camZ = 0.0f;
    if (View::m_currentView != nullptr && View::m_currentView->getCamera() != nullptr)
        camZ = View::m_currentView->getCamera()->getPosition().z;

    GFX_Zlist<GFXPrimitive>* list = ctx.m_list;
    // Never past the list's entries, whatever the context says.
    const u32 end = list != nullptr ? (ctx.m_endIndex < list->getCount() ? ctx.m_endIndex : list->getCount()) : 0;
    const u32 first = ctx.m_firstIndex;
    if (first < end)
    {
        const bool backward = ctx.m_lastToFirst;
        const u32 count = end - first;
        for (u32 step = 0; step < count; ++step)
        {
            // The primitives lie anywhere in memory, in no order the list
            // knows: the one a few entries ahead is asked for now, so that
            // it has arrived when its turn comes.
            if (step + PrefetchDistance < count)
            {
                const u32 ahead = backward ? end - 1 - (step + PrefetchDistance) : first + step + PrefetchDistance;
                const char* next = reinterpret_cast<const char*>((*list)[ahead].m_element);
                for (u32 line = 0; line < PrefetchBytes; line += 64)
                    __builtin_prefetch(next + line);
            }
            const u32 index = backward ? end - 1 - step : first + step;
            ctx.m_currentIndex = index;
            const ZList_Node<GFXPrimitive>& node = (*list)[index];
            GFXPrimitive* primitive = node.m_element;
            if ((primitive->getPassFilterFlag() & ctx.m_passFilter) == 0)
                continue;
            const f32 depth = node.m_depth;
            if (!(depth > ctx.m_minDepth))
                continue;
            const f32 delta = depth - camZ;
            const f32 absDelta = std::fabs(delta);
            m_currentDepth = depth;
            m_currentDepthDelta = delta;
            m_currentAbsDepthDelta = absDelta;
            primitive->directDraw(ctx, this, delta, depth, absDelta);
        }
    }

    algo->end(ctx, ctx.m_resolve);
}
} // namespace ZOR
