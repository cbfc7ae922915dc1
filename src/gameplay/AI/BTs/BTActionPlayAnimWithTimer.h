#pragma once

#include "gameplay/AI/BTs/BTActionPlayAnim.h"

// Plays an animation as BTActionPlayAnim does, for a random time between
// m_minTime and m_maxTime drawn on activation: the time alone ends it.

namespace ZOR
{
class BTActionPlayAnimWithTimer_Template : public BTActionPlayAnim_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionPlayAnimWithTimer_Template, BTActionPlayAnim_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    f32 m_minTime = 1.0f;
    f32 m_maxTime = 1.0f;
};

class BTActionPlayAnimWithTimer : public BTActionPlayAnim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionPlayAnimWithTimer, BTActionPlayAnim)
    ZOR_DECLARE_SERIALIZE()

public:
    void onActivate() override;
    bool update(f32 dt) override;
    // Draws the run time from the shared generator.
    void resetTime();

    f32 getRemaining() const { return m_remaining; }

private:
    const BTActionPlayAnimWithTimer_Template* getTimerTemplate() const
    {
        return getTemplateAs<BTActionPlayAnimWithTimer_Template>();
    }

    f32 m_remaining = 0.0f;
};
} // namespace ZOR
