#pragma once

#include "engine/actors/components/Camera/InGameCameraComponent.h"

// The game's in-game camera: always the main camera once its scene is
// active, it answers the camera-limiter query for the zone it is under,
// reports the game's page sequences and follows its live subjects freely in
// height.

namespace ZOR
{
class QD2_EventQueryCameraLimiter;

class QD2_PlatformerCameraComponent : public InGameCameraComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_PlatformerCameraComponent, InGameCameraComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    void onSceneActive() override;
    Actor* getMainActivePlayer() const override;
    void setSubjectStance(SubjectStance* stance, const AABB& box) override;
    bool isPlayingPageSequence(ObjectRef ref) override;
    bool isPlayingShooter(ObjectRef) override { return false; }
    void onCameraEvent(Event* event) override;

    void processQueryLimiter(QD2_EventQueryCameraLimiter* query);
};

class QD2_PlatformerCameraComponent_Template : public InGameCameraComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_PlatformerCameraComponent_Template, InGameCameraComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_PlatformerCameraComponent)

public:
    bool m_limitsEnabled = true;
    f32 m_limitMargin = -1.0f;
    bool m_limitOptionB = false;
    bool m_limitOptionA = true;
    f32 m_limitValue = 100.0f;
    bool m_secondMarginsEnabled = true;
    f32 m_secondMargin = 1.0f;
    f32 m_secondValue = 0.0f;
    f32 m_thirdValue = 2.0f;
    bool m_finalOption = true;
    bool m_leadSecondMarginsEnabled = true;
    f32 m_leadSecondMargin = 1.0f;
    f32 m_leadThirdValue = 2.0f;
};
} // namespace ZOR
