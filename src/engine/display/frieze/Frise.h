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
    // Object kind of friezes.
    static constexpr u32 FriseObjectKind = 2;

    Frise() { setObjectKind(FriseObjectKind); }

    void saveCheckpointData() override;
    // A world's reload calls these around the reset of its actors.
    void preLoadChekpointData() {}
    void postLoadCheckpointData();
    // Links the cooked connections of the friezes of a freshly loaded world.
    // Friezes carry no connection data of their own yet, so nothing is linked.
    static void checkConnectionsDataCooked(const vector<Frise*, MemoryId::mId_Vector>& friezes) { (void)friezes; }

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
