#pragma once

#include "gameplay/AI/BTs/BTDecider.h"

// Runs its children while a player is found: among the actors detected by
// the detector of the area actor named by m_areaActorFact when that fact
// names one (dead or not, on any depth), else among the living players of
// the actor's depth range within m_radius; the nearest is written into
// m_resultFact, which is removed when nobody is found.

namespace ZOR
{
class BTDeciderHasPlayerNear_Template : public BTDecider_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderHasPlayerNear_Template, BTDecider_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_resultFact;
    f32 m_radius = 2.0f;
    StringID m_areaActorFact;
};

class BTDeciderHasPlayerNear : public BTDecider
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTDeciderHasPlayerNear, BTDecider)
    ZOR_DECLARE_SERIALIZE()

public:
    bool decide(f32 dt) override;

private:
    const BTDeciderHasPlayerNear_Template* ownTemplate() const
    {
        return getTemplateAs<BTDeciderHasPlayerNear_Template>();
    }
};
} // namespace ZOR
