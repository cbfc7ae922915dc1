#pragma once

#include "LKF/NPC/LKF_Actor_Rea.h"

// A reactive animal with a rider: the rider (the linked child tagged
// "ATTACH") is held at the animal's waist bone until a hit, when it falls off
// and the animal flees to an exit point (the children tagged with the two
// exit tags): to the second exit, where it disappears, after a hit-play
// request, else to the first exit and back to where it was hit, to resume
// its walk.

namespace ZOR
{
class Pickable;

class LKF_Actor_Rea_Animals : public LKF_Actor_Rea
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea_Animals, LKF_Actor_Rea)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 ExitTag1 = 0xF1DDB9DEu;
    static constexpr u32 ExitTag2 = 0xFF9CDCECu;
    // Flight speed, in units per second.
    static constexpr f32 FleeSpeed = 4.0f;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onEvent(Event* event) override;
    void onEventHit(LKF_EventHit* hit) override;
    bool onHit(f32 dt) override;

    void GoAtExitPoint(f32 dt);
    void GoAtYourPreviousPoint(f32 dt);
    void RelinkToTheRoaming();

    Actor* getRider() const { return m_rider; }
    bool isFleeing() const { return m_fleeing; }
    bool isRiderReleased() const { return m_riderReleased; }
    bool hasReachedExit() const { return m_reachedExit; }

    StringID m_hitPlayAnim;
    StringID m_fleeAnim;

private:
    // Turns to face the point and moves straight to it; true once within
    // the squared distance.
    bool goTowards(const Vec2d& point, f32 dt, f32 arriveSquared);
    void setRiderPhysics(bool on);

    bool m_hitPlay = false;
    Actor* m_rider = nullptr;
    u32 m_riderBoneIndex = NoBone;
    Vec3d m_riderPos = Vec3d(0.0f, 0.0f, 0.0f);
    Pickable* m_exit1 = nullptr;
    Pickable* m_exit2 = nullptr;
    Pickable* m_exit = nullptr;
    Vec2d m_fleeStart = Vec2d(0.0f, 0.0f);
    bool m_riderReleased = false;
    bool m_useExit2 = false;
    bool m_reachedExit = false;
    bool m_backAtStart = false;
    bool m_fleeing = false;
};

class LKF_Actor_Rea_Animals_Template : public LKF_Actor_Rea_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea_Animals_Template, LKF_Actor_Rea_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Actor_Rea_Animals)

public:
    StringID m_defaultHitPlayAnim;
    StringID m_defaultFleeAnim;
};
} // namespace ZOR
