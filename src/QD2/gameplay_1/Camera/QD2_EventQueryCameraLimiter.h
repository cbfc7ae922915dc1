#pragma once

#include "QD2/gameplay_5/Misc/QD2_EventBaseSerialize.h"
#include "core/math/AABB.h"
#include "core/math/Margin.h"
#include "engine/events/Event.h"

// The limit settings of the camera modifier zone the main camera is under:
// the game's camera manager asks the main camera controller for them every
// frame and after every teleport; the zone's geometry is filled by the
// platformer camera, the limits by the zone's limiter component (or by the
// camera's template defaults).

namespace ZOR
{
class CameraModifierComponent;

// The members keep the camera's own names. Read as limits: m_limit* are the
// side limits (enabled, four limits, active sides, value, two options),
// m_second* the distance limits, m_thirdValue the lead value, m_finalOption
// the last option, and m_zone* the constraint (box, depth, flags). The
// answered flag follows the record in the query.
struct QD2_CameraLimiterData
{
    // The zone's full rectangle, its actor's depth and its current
    // constraint sides.
    void setConstraint(const CameraModifierComponent* zone);

    bool m_limitsEnabled = false;
    Margin m_limitMargins;
    bool m_limitSides[4] = {false, false, false, false}; // left, right, top, bottom
    f32 m_limitValue = 0.0f;
    bool m_limitOptionA = true;
    bool m_limitOptionB = false;
    bool m_secondMarginsEnabled = false;
    Margin m_secondMargins;
    f32 m_secondValue = 0.0f;
    f32 m_thirdValue = 2.0f;
    bool m_finalOption = true;
    AABB m_zoneBox{Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f)};
    f32 m_zoneDepth = 0.0f;
    bool m_zoneConstraintSides[4] = {false, false, false, false}; // left, right, top, bottom
};

// The record is the answer and never travels: in data the query is held
// exactly as a plain Event.
class QD2_EventQueryCameraLimiter : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_EventQueryCameraLimiter)

public:
    QD2_CameraLimiterData m_data;
    bool m_answered = false;
};
} // namespace ZOR
