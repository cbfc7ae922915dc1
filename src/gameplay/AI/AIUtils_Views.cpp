#include "core/math/AABB.h"
#include "engine/display/View.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
bool AIUtils::isOverlapedByView(const AABB& box)
{
    for (const View* view : View::m_views)
    {
        if (view == nullptr || view == View::m_mainView || !view->isActive() || view->getMaskId() != View::MASK_MAIN)
            continue;
        const f32 x = static_cast<f32>(view->getViewportX());
        const f32 y = static_cast<f32>(view->getViewportY());
        const AABB viewport(Vec2d(x, y), Vec2d(x + static_cast<f32>(view->getViewportWidth()),
                                               y + static_cast<f32>(view->getViewportHeight())));
        if (viewport.checkOverlap(box))
            return true;
    }
    return false;
}
} // namespace ZOR
