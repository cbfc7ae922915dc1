#pragma once

#include "core/math/Vec2d.h"
#include "engine/zinput/TouchData.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/BTs/BTNode.h"

// While active, listens to the players' input actions and to touches; an
// input action equal to m_input from the chosen player (m_playerMode 0: any
// active player, 1: the player m_playerIndex), any touch delivery, or with
// m_swipe a swipe classified as m_input, is published on the next update as
// the float fact m_fact (the action's value, 1 for touches). Finished after
// its first update.

namespace ZOR
{
// The drag a touch must exceed to count as a swipe (5 by default).
extern f32 QTESwipeNormMin;

class BTActionOnInputSetFact_Template : public BTAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionOnInputSetFact_Template, BTAction_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    BTNode* createBTNode() const override;
    u32 getBTNodeClassName() const override;

    StringID m_fact;
    // 0: any active player; 1: the player of m_playerIndex.
    u32 m_playerMode = 0;
    u32 m_playerIndex = 0;
    StringID m_input;
    bool m_swipe = false;
};

class BTActionOnInputSetFact : public BTAction, public IInputListener, public ITouchListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BTActionOnInputSetFact, BTAction)
    ZOR_DECLARE_SERIALIZE()

public:
    // Swipe directions.
    static constexpr u32 SwipeRight = 0x80C3E1A7u;
    static constexpr u32 SwipeLeft = 0x1FB09915u;
    static constexpr u32 SwipeUp = 0xD3FCF9C6u;
    static constexpr u32 SwipeDown = 0x5D6C6674u;
    static constexpr u32 SwipeNone = 0x3A8E8172u;

    BTActionOnInputSetFact();
    ~BTActionOnInputSetFact() override;

    bool validate(Actor* actor) const override;
    void onActivate() override;
    // Publishes a pending input.
    bool update(f32 dt) override;
    void onDeactivate() override;

    void Receive(u32 controller, f32 value, const StringID& action) override;
    void Receive(const TouchDataList& touches) override;

    // The swipe a drag makes: longer than QTESwipeNormMin, horizontal when
    // |x| > |y|, else vertical; SwipeNone when not longer.
    static u32 classifySwipe(const Vec2d& drag);

    bool isPending() const { return m_pending; }
    f32 getInputValue() const { return m_inputValue; }

private:
    const BTActionOnInputSetFact_Template* ownTemplate() const
    {
        return getTemplateAs<BTActionOnInputSetFact_Template>();
    }
    void removeListeners();

    f32 m_inputValue = 0.0f;
    bool m_pending = false;
    bool m_active = false;
    Vec2d m_drag = Vec2d(0.0f, 0.0f);
    StringID m_swipeDirection = StringID(0u);
};
} // namespace ZOR
