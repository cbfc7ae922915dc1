// Reads arbitrary bytes as a 3D animation archive. A rejected archive leaves
// a cleared clip; an accepted one has a positive frame rate, samples and
// compares its user properties at any frame, and written back reads again to
// the same bytes.
#include "FuzzAnim.h"
#include "FuzzSupport.h"
#include "engine/animation3D/Animation3D.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 22))
        return 0;
    Animation3D animation;
    if (!animation.readFromBytes(data, static_cast<u32>(size)))
    {
        check(animation.m_bones.empty() && animation.m_userProperties.empty() && animation.getBlock() == nullptr);
        return 0;
    }
    check(animation.m_frequency > 0);
    check(animation.getMaxBones() >= static_cast<i32>(animation.m_bones.size()));

    // Sampling before, between and past the keys, and the change detection
    // between two samplings, stay inside the lists.
    Animation3D::UserPropertyKeyList previous;
    Animation3D::UserPropertyKeyList current;
    const u32 frames[] = {0u, 1u, 17u, 0x7FFFFFFFu, 0xFFFFFFFFu};
    for (u32 frame : frames)
    {
        previous = current;
        animation.computeUserProperties(current, frame);
        check(current.size() == animation.m_userProperties.size());
        for (u32 i = 0; i < current.size(); ++i)
            check(animation.m_userProperties[i].m_keys.empty() ||
                  static_cast<u32>(current[i].m_keyIndex) < animation.m_userProperties[i].m_keys.size());
        animation.generateEventFromUserProperties(nullptr, &current, &previous, true);
    }
    animation.generateEventFromUserProperties(nullptr, nullptr, &current, true);

    Fuzz::checkBytesRoundTrip(animation);
    return 0;
}
