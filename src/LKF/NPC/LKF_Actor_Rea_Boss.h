#pragma once

#include "LKF/NPC/LKF_Actor_Rea.h"

// A large reactive character that walks from node to node with one walk
// animation per direction (left, right, up and down in depth) and moves only
// while that animation runs: no turning, follow stretches, U-turns or snaps.

namespace ZOR
{
class LKF_Actor_Rea_Boss : public LKF_Actor_Rea
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea_Boss, LKF_Actor_Rea)
    ZOR_DECLARE_SERIALIZE()

public:
    bool moveToNextNode(f32 dt, u32& depth) override;
    void changeStateToNextNode(LKF_NavigationNode* from, LKF_NavigationNode* to) override;

    // The walk animation between the two nodes (invalid when they share
    // their x within the depth threshold).
    StringID getWalkAnim(const LKF_NavigationNode* from, const LKF_NavigationNode* to) const;

    StringID m_moveAnimLeft;
    StringID m_moveAnimRight;
    StringID m_moveAnimDepthUp;
    StringID m_moveAnimDepthDown;
    f32 m_depthThreshold = 0.5f;
};

class LKF_Actor_Rea_Boss_Template : public LKF_Actor_Rea_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea_Boss_Template, LKF_Actor_Rea_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Actor_Rea_Boss)
};
} // namespace ZOR
