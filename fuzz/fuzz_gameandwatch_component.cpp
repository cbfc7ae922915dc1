// Reads arbitrary bytes as the game-and-watch component's cooked data: the
// movement and hit settings, the element and pattern lists, the scroll,
// perspective, fire and weapon settings. Whatever is read completely writes
// back and reads again to the same bytes.
#include "FuzzCooked.h"
#include "LKF/Player/GameAndWatch/GameAndWatchComponent.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 1 << 16)
        return 0;
    GameAndWatchComponent component;
    if (!Fuzz::readCooked(data, size, component))
        return 0;
    for (const GAWPattern& pattern : component.m_patterns)
        Fuzz::check(pattern.m_values.size() <= size);
    GameAndWatchComponent again;
    Fuzz::checkCookedRoundTripInto(component, again);
    return 0;
}
