#include "gameplay/Components/Environment/PolylineComponent.h"

#include "engine/physics/PolyLine.h"

namespace ZOR
{
bool PolylineComponent::containsPolyline(const ObjectRef& ref) const
{
    for (const PolyLine* polyline : m_polylines)
    {
        if (polyline != nullptr && polyline->getRef() == ref)
            return true;
    }
    return false;
}
} // namespace ZOR
