// Reads arbitrary bytes as cooked data of the viewport UI component and of
// the tutorial text and its template (the first byte chooses which; the
// rest is the object's cooked fields). Whatever is read completely writes
// back and reads again to the same bytes; the viewport's older edges convert
// and its priority gives a key whatever floats the data holds.
#include "FuzzCooked.h"
#include "gameplay/Components/Misc/ViewportUIComponent.h"
#include "gameplay/Components/UI/TutorialTextComponent.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace ZOR;

namespace
{
constexpr u32 KindCount = 3;

std::unique_ptr<IRTTIObject> make(u32 kind)
{
    switch (kind)
    {
    case 0:
        return std::make_unique<ViewportUIComponent>();
    case 1:
        return std::make_unique<TutorialTextComponent>();
    default:
        return std::make_unique<TutorialTextComponent_Template>();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size < 1 || size > 1 << 16)
        return 0;
    const u32 kind = data[0] % KindCount;
    std::unique_ptr<IRTTIObject> object = make(kind);
    if (!Fuzz::readCooked(data + 1, size - 1, *object))
        return 0;
    if (kind == 0)
    {
        auto& viewport = static_cast<ViewportUIComponent&>(*object);
        (void)viewport.getPriorityKey();
        ViewportUIComponent converted;
        converted.m_oldViewportMinX = viewport.m_oldViewportMinX;
        converted.m_oldViewportMaxX = viewport.m_oldViewportMaxX;
        converted.m_oldViewportMinY = viewport.m_oldViewportMinY;
        converted.m_oldViewportMaxY = viewport.m_oldViewportMaxY;
        converted.m_viewportCenter = viewport.m_viewportCenter;
        converted.m_viewportSize = viewport.m_viewportSize;
        converted.convertOldParams();
    }

    Fuzz::checkCookedRoundTripInto(*object, *make(kind));
    return 0;
}
