#pragma once

#include "core/types.h"
#include "engine/picking/Pickable.h"

// A frieze: a placed object drawn and collided along a shape. Here it is the
// placed object with its checkpoint record in the actors manager: a
// checkpoint save writes its pickable checkpoint fields (the running flag)
// into the record's archive and a restore reads them back. Shapes, drawing
// and collision come with the frieze subsystem.

namespace ZOR
{
class Frise : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Frise, Pickable)

public:
    Frise() = default;

    void saveCheckpointData() override;
    void postLoadCheckpointData();
};
} // namespace ZOR
