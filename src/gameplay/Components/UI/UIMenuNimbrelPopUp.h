#pragma once

#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "gameplay/Components/UI/UIMenu.h"

// The notification banner of the online account service: a menu that takes
// no input. Each time it becomes active it slides in from the bottom edge of
// the screen to where it was placed, fades in the text of its child's
// multi text box (a step per update), holds, and slides back out along the
// same path; then it stays where it ended until the next activation. Both
// slides are linear. While a screen fade runs the banner waits. Filling the
// text and deciding when to show the banner belong to its user.

namespace ZOR
{
class MultiTextBoxComponent;

class UIMenuNimbrelPopUp : public UIMenu
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuNimbrelPopUp, UIMenu)
    ZOR_DECLARE_SERIALIZE()

public:
    // Alpha the text gains per update once it starts fading in.
    static constexpr f32 TextAlphaStep = 0.15f;

    UIMenuNimbrelPopUp() = default;
    ~UIMenuNimbrelPopUp() override = default;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onInput(i32 controller, f32 value, const StringID& input) override;
    void onTouchInput(const TouchDataList& touches, u32 index) override;

    // The multi text box of the child named m_textId, or null.
    MultiTextBoxComponent* getText() const;

    const Vec2d& getTargetPos() const { return m_targetPos; }
    const Vec2d& getStartPos() const { return m_startPos; }
    bool isFinished() const { return m_finished; }
    f32 getAnimationTime() const { return m_time; }

    // Serialized.
    StringID m_textId;

private:
    // Adopts a new screen size: the target keeps its place relative to the
    // screen, the start goes to the new bottom edge.
    void followScreenSize(const Vec2d& size);
    void moveTo(const Vec2d& pos);

    Vec2d m_targetPos = Vec2d(0.0f, 0.0f);
    Vec2d m_startPos = Vec2d(0.0f, 0.0f);
    bool m_finished = false;
    f32 m_time = 0.0f;
    Vec2d m_targetRatio = Vec2d(0.0f, 0.0f);
    Vec2d m_screenSize = Vec2d(0.0f, 0.0f);
};

class UIMenuNimbrelPopUp_Template : public UIMenu_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuNimbrelPopUp_Template, UIMenu_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    UIMenuNimbrelPopUp_Template() = default;
    ~UIMenuNimbrelPopUp_Template() override = default;
    ActorComponent* createComponent() const override { return UIMenuNimbrelPopUp::CreateNewObjectStatic(); }
    u32 getComponentClassCRC() const override { return UIMenuNimbrelPopUp::GetClassCRCStatic(); }

    f32 m_slideDuration = 0.0f;
    f32 m_textDelay = 0.0f;
    f32 m_holdDuration = 0.0f;
};
} // namespace ZOR
