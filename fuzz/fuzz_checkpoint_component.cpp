// Reads arbitrary bytes as the checkpoint component's cooked data: the
// checkpoint's options, the player flags event held in place, the bound
// actor and held item paths, the disguise elements and the render settings.
// Whatever is read completely writes back and reads again to the same bytes.
#include "FuzzCooked.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "core/object/ObjectFactory.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 1 << 16)
        return 0;
    // The player flags event comes through the event factory.
    static ObjectFactory events("fuzzEvents");
    static const bool registered = (events.RegisterObject<LKF_EventMPCFlag>(LKF_EventMPCFlag::GetClassCRCStatic()),
                                    setEventFactory(&events), true);
    (void)registered;
    CheckpointComponent checkpoint;
    if (!Fuzz::readCooked(data, size, checkpoint))
        return 0;
    Fuzz::check(checkpoint.getReachFlags() != nullptr);
    CheckpointComponent again;
    Fuzz::checkCookedRoundTripInto(checkpoint, again);
    return 0;
}
