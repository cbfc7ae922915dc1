#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// The record of one actor's hot reload: filled by Actor::fillHotReloadData,
// read by Actor::hotReload, and kept by the world so that it can finalize the
// actor later and re-attach its children.

namespace ZOR
{
class Actor;

class ActorHotReload
{
public:
    // Bits of flags.
    enum : u8
    {
        Flag_WasRunning = 0x01,    // the actor's running flag when the record was filled
        Flag_Second = 0x02,        // kept for the caller
        Flag_FinalizeLater = 0x04, // hotReload leaves the finalization to the caller
        Flag_FillMask = 0x07,
    };

    bool wasRunning() const { return (flags & Flag_WasRunning) != 0; }
    bool finalizeLater() const { return (flags & Flag_FinalizeLater) != 0; }

    Actor* actor = nullptr;
    u8 flags = 0;
    vector<ObjectRef, MemoryId::mId_Vector> children; // bound children at the time of the reload
};
} // namespace ZOR
