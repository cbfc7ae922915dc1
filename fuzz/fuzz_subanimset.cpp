// Reads arbitrary bytes as a cooked sub-animation set (and as a component's
// local sub-animations). Whatever is read completely is written back and read
// again to the same bytes; the set built on it answers name lookups, and time
// cursors over every sub-animation, with windows and times taken from the
// input, move without fault.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/animation/SubAnimFrameInfo.h"
#include "engine/animation/SubAnimSet.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

namespace
{
f32 floatAt(const uint8_t* data, size_t size, size_t i)
{
    f32 v = 0.0f;
    if (size >= 4)
        std::memcpy(&v, data + (i % (size - 3)), 4);
    return v;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;

    SubAnimSet instance;
    Fuzz::readCookedRoundTrip(data, size, instance);

    SubAnimSet_Template tpl;
    if (!Fuzz::readCookedRoundTrip(data, size, tpl))
        return 0;
    tpl.postSerialize(nullptr);

    SubAnimSet set;
    set.setTemplate(&tpl);
    set.processLocalAnim();
    check(set.getSubAnimCount() == tpl.m_subAnims.size());
    for (u32 i = 0; i < tpl.m_subAnims.size(); ++i)
    {
        const i32 index = set.getSubAnimIndex(tpl.m_subAnims[i].m_name);
        check(index >= 0 && static_cast<u32>(index) < set.getSubAnimCount());
    }
    SafeArray<u32> applied;
    for (u32 i = 0; i < tpl.m_bankIdChanges.size() && i < 8; ++i)
        applied.push_back(i * 3);
    for (u32 i = 0; i < tpl.m_bankIdChanges.size(); ++i)
    {
        StringID id = tpl.m_bankIdChanges[i].m_name;
        tpl.processBankIdChange(applied, id);
        check(tpl.getBankIdChangeIndex(id) < static_cast<i32>(tpl.m_bankIdChanges.size()));
    }
    set.setGlobalSyncOffset(floatAt(data, size, 5));

    // Windows and times from the input: any float, NaN and infinities
    // included.
    for (u32 i = 0; i < tpl.m_subAnims.size() && i < 64; ++i)
    {
        tpl.m_subAnims[i].m_startTime = floatAt(data, size, i * 8);
        tpl.m_subAnims[i].m_stopTime = floatAt(data, size, i * 8 + 4);
        SubAnimFrameInfo cursor;
        cursor.m_set = &set;
        cursor.setSubAnimIndex(static_cast<i32>(i), floatAt(data, size, i * 8 + 2));
        cursor.m_cursor = floatAt(data, size, i * 8 + 1);
        for (u32 step = 0; step < 4; ++step)
        {
            cursor.updateAnimTime(floatAt(data, size, i * 8 + step * 3), nullptr);
            const SubAnimFrameRanges ranges = cursor.moveCurTime(floatAt(data, size, i * 8 + step * 5 + 3));
            check(ranges.m_count <= 2);
            for (u32 r = 0; r < ranges.m_count; ++r)
                check(ranges.m_ranges[r].m_from >= 0 && ranges.m_ranges[r].m_to >= 0);
            (void)cursor.isSubAnimFinished();
            (void)cursor.calculateT();
        }
    }
    return 0;
}
