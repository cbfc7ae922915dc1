#include "engine/sequenceplayer/seq_events/PlayTextBanner_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/hooks/SequenceEventHooks.h"

#include <cstdlib>

namespace ZOR
{
namespace
{
// One of count candidates at random; count is above 0.
u32 bannerPick(const u32* candidates, u32 count)
{
    return candidates[static_cast<u32>(std::rand()) % count];
}
} // namespace

void PlayTextBanner_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    static const char* const names[LineCount] = {"lineId1", "lineId2", "lineId3", "lineId4", "lineId5", "lineId6"};
    for (u32 i = 0; i < LineCount; ++i)
        serializer->Serialize(names[i], m_lineIds[i]);
    serializer->Serialize("spareValueA", m_spareValueA);
    serializer->Serialize("spareValueB", m_spareValueB);
    serializer->Serialize("spareValueC", m_spareValueC);
    serializer->Serialize("pickMode", m_pickMode);
    serializer->Serialize("spareBool", m_spareBool);
}

SequenceEvent* PlayTextBanner_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayTextBanner_evt(player, eventTemplate);
}

void PlayTextBanner_evt::onBecomeActive()
{
    SequenceEvent::onBecomeActive();
    if (auto showBanner = ZOR_HOOK(sequenceEventHooks(), showBanner))
        showBanner(LocalisationId(getLineId()), -1);
}

void PlayTextBanner_evt::onBecomeInactive()
{
    SequenceEvent::onBecomeInactive();
    if (auto hideBanner = ZOR_HOOK(sequenceEventHooks(), hideBanner))
        hideBanner();
}

u32 PlayTextBanner_evt::getLineId() const
{
    const auto* banner = static_cast<const PlayTextBanner_evtTemplate*>(m_template);
    const u32* ids = banner->m_lineIds;
    u32 lines = 0;
    for (u32 i = 0; i < PlayTextBanner_evtTemplate::LineCount; ++i)
    {
        if (ids[i] != 0)
            ++lines;
    }
    u32 candidates[PlayTextBanner_evtTemplate::LineCount];
    u32 count = 0;
    switch (banner->m_pickMode)
    {
    case PlayTextBanner_evtTemplate::PickMode_First:
        return ids[0];
    case PlayTextBanner_evtTemplate::PickMode_NotLast:
    {
        for (u32 i = 0; i < lines; ++i)
        {
            if (m_lastLineId == 0 || ids[i] != m_lastLineId)
                candidates[count++] = ids[i];
        }
        // No line, or only the one shown last: nothing to pick.
        if (count == 0)
            return LocalisationId::InvalidId;
        m_lastLineId = bannerPick(candidates, count);
        return m_lastLineId;
    }
    case PlayTextBanner_evtTemplate::PickMode_Random:
        if (lines == 0)
            return LocalisationId::InvalidId;
        return bannerPick(ids, lines);
    case PlayTextBanner_evtTemplate::PickMode_EachOnce:
        // Once every line was shown the bits start over, once: without any
        // line there is nothing to pick even then.
        for (u32 attempt = 0; attempt < 2; ++attempt)
        {
            count = 0;
            for (u32 i = 0; i < PlayTextBanner_evtTemplate::LineCount; ++i)
            {
                if (ids[i] != 0 && (m_playState & (1u << (ids[i] % 32u))) == 0)
                    candidates[count++] = ids[i];
            }
            if (count != 0)
            {
                const u32 id = bannerPick(candidates, count);
                m_playState |= 1u << (id % 32u);
                return id;
            }
            m_playState = 0;
        }
        return LocalisationId::InvalidId;
    default:
        return LocalisationId::InvalidId;
    }
}
} // namespace ZOR
