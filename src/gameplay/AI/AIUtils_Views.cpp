#include "core/math/AABB.h"
#include "engine/display/View.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
namespace
{
// Whether the open intervals (low, high) of a viewport and (min, max) of a
// box share a point: a box that only touches the viewport's edge, or
// matches it exactly, does not overlap it.
bool overlapsOnAxis(f32 low, f32 high, f32 min, f32 max)
{
    return (min < high && high < max) || (low < max && (min < low || max < high)) || (low < min && min < high);
}
} // namespace

bool AIUtils::isOverlapedByView(const AABB& box)
{
    const View* main = View::m_mainView;
    if (main == nullptr)
        return false;
    // The viewports in screen units: their fractions of the main screen, as
    // laid out, before any rotation or clamping to the screen.
    const f32 width = main->getScreenWidth();
    const f32 height = main->getScreenHeight();
    // Views of type 2 are the viewport views drawn over the others.
    for (const View* view : View::m_views)
    {
        if (view == nullptr || view->getViewType() != 2 || !view->isActive())
            continue;
        const f32* viewport = view->getViewportDefinition();
        if (overlapsOnAxis(viewport[0] * width, viewport[2] * width, box.m_min.x, box.m_max.x) &&
            overlapsOnAxis(viewport[1] * height, viewport[3] * height, box.m_min.y, box.m_max.y))
            return true;
    }
    return false;
}
} // namespace ZOR
