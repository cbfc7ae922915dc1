// Reads arbitrary bytes as a cooked sequence player template (its label
// events, tracks, instance values and actor index). A template that reads
// completely writes the same bytes back; once loaded (sorted, zones built) a
// player made from it starts and runs a few frames.
#include "FuzzCooked.h"
#include "core/object/ObjectFactory.h"
#include "engine/actors/Actor.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/sequenceplayer/seq_events/Label_evt.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;

namespace
{
struct SequenceKinds
{
    ObjectFactory events{"FuzzSeqEvent"};
    SequenceKinds() { events.RegisterObject<Label_evtTemplate>(Label_evtTemplate::GetClassCRCStatic()); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    static SequenceKinds* kinds = new SequenceKinds();
    setSequenceEventFactory(&kinds->events);

    SequencePlayerComponent_Template sequence;
    if (!Fuzz::readCooked(data, size, sequence))
        return 0;
    {
        SequencePlayerComponent_Template again;
        Fuzz::checkCookedRoundTripInto(sequence, again);
    }
    sequence.onTemplateLoaded(false);
    {
        SequencePlayerComponent player;
        player.init(&sequence);
        player.refreshLimitFrameSequence();
        player.start();
        for (u32 frame = 0; frame < 8; ++frame)
            player.Update(size > 0 ? static_cast<f32>(data[frame % size]) / 64.0f : 0.1f);
        i32 labelFrame = -1;
        (void)player.getLabelFrame(String8("end"), labelFrame);
        player.stop();
    }
    sequence.onTemplateDelete(false);
    return 0;
}
