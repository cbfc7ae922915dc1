#pragma once

#include "core/types.h"
#include "gameplay/GameMaterial_Template.h"

// The game's material: the engine's material followed by the game's own
// cooked values. Only hitLevel (edges that punch the AI actors on or against
// them) and bounceSurface (edges that bounce them, or turn the punch into a
// bounce punch) drive anything; the other values are kept as read so that a
// material writes back exactly what it was cooked with. The game's material
// manager loads every material path as this class.

namespace ZOR
{
class QD2_GameMaterial_Template : public GameMaterial_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_GameMaterial_Template, GameMaterial_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_GameMaterial_Template() = default;
    ~QD2_GameMaterial_Template() override = default;

    bool getBounceSurface() const { return m_bounceSurface; }
    u32 getHitLevel() const { return m_hitLevel; }
    void setBounceSurface(bool bounce) { m_bounceSurface = bounce; }
    void setHitLevel(u32 level) { m_hitLevel = level; }

    // Values 0 to 8.
    u32 m_reservedMode = 0;
    bool m_bounceSurface = false;
    bool m_reservedFlag1 = false;
    bool m_reservedFlag2 = false;
    bool m_reservedFlag3 = true;
    bool m_reservedFlag4 = false;
    bool m_reservedFlag5 = false;
    bool m_reservedFlag6 = false;
    bool m_reservedFlag7 = false;
    bool m_reservedFlag8 = false;
    bool m_reservedFlag9 = false;
    bool m_reservedFlag10 = false;
    bool m_reservedFlag11 = false;
    bool m_reservedFlag12 = false;
    bool m_reservedFlag13 = false;
    u32 m_hitLevel = 0;
    f32 m_reservedValue1 = 0.0f;
    f32 m_reservedValue2 = 0.0f;
    bool m_reservedFlag14 = true;
    f32 m_reservedValue3 = 0.0f;
    bool m_reservedFlag15 = true;
    bool m_reservedFlag16 = true;
    bool m_reservedFlag17 = false;
    bool m_reservedFlag18 = false;
    bool m_reservedFlag19 = false;
    bool m_reservedFlag20 = false;
    bool m_reservedFlag21 = false;
    f32 m_reservedValue4 = 1.0f;
    f32 m_reservedValue5 = 0.0f;
    bool m_reservedFlag22 = false;
    f32 m_reservedValue6 = 0.0f;
    f32 m_reservedValue7 = 0.0f;
};
} // namespace ZOR
