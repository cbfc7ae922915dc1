#pragma once

#include "core/math/Color.h"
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

    // Alpha and run-time colour factor applied to everything the frieze
    // draws (tinting and fading a whole sub scene sets them).
    void setAlpha(f32 alpha) { m_alpha = alpha; }
    f32 getAlpha() const { return m_alpha; }
    void setColorFactorRunTime(const Color& color) { m_colorFactorRunTime = color; }
    const Color& getColorFactorRunTime() const { return m_colorFactorRunTime; }

private:
    f32 m_alpha = 1.0f;
    Color m_colorFactorRunTime = Color(1.0f, 1.0f, 1.0f, 1.0f);
};
} // namespace ZOR
