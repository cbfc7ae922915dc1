#pragma once

#include "core/math/Color.h"
#include "engine/events/Event.h"

// Shows, hides or fades an actor's graphics: graphic components fade to
// alpha over fadeDuration when applyAlpha and alphaRelative are set and copy
// displayFlagB into bit 0 and displayFlagA into bit 1 of their display flags
// (hide, then destroy, at the fade's end); other receivers take the colour
// when applyColor is set. Sent by gameplay and by the bind handler to
// children that take their parent's alpha.
//
// Serialized: alpha, fadeDuration, applyColor, alphaRelative, color,
// displayFlagB, displayFlagA; applyAlpha is not.

namespace ZOR
{
class EventShow : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventShow, Event, 0x06A5D850u)
    ZOR_DECLARE_SERIALIZE()

public:
    EventShow() = default;
    explicit EventShow(f32 alpha) : m_alpha(alpha) {}
    EventShow(f32 alpha, f32 fadeDuration) : m_alpha(alpha), m_fadeDuration(fadeDuration) {}

    f32 getAlpha() const { return m_alpha; }
    void setAlpha(f32 alpha) { m_alpha = alpha; }
    f32 getFadeDuration() const { return m_fadeDuration; }
    void setFadeDuration(f32 fadeDuration) { m_fadeDuration = fadeDuration; }
    bool getApplyColor() const { return m_applyColor; }
    void setApplyColor(bool applyColor) { m_applyColor = applyColor; }
    bool getApplyAlpha() const { return m_applyAlpha; }
    void setApplyAlpha(bool applyAlpha) { m_applyAlpha = applyAlpha; }
    bool getAlphaRelative() const { return m_alphaRelative; }
    void setAlphaRelative(bool relative) { m_alphaRelative = relative; }
    const Color& getColor() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    // Bit 1 of the receivers' display flags: destroy at the fade's end.
    bool getDisplayFlagA() const { return m_displayFlagA; }
    void setDisplayFlagA(bool flag) { m_displayFlagA = flag; }
    // Bit 0 of the receivers' display flags: hide at the fade's end.
    bool getDisplayFlagB() const { return m_displayFlagB; }
    void setDisplayFlagB(bool flag) { m_displayFlagB = flag; }

protected:
    f32 m_alpha = 1.0f;
    f32 m_fadeDuration = 0.0f;
    bool m_applyColor = false;
    // Runtime: whether the alpha is applied at all (not serialized).
    bool m_applyAlpha = true;
    bool m_alphaRelative = true;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_displayFlagA = false;
    bool m_displayFlagB = false;
};
} // namespace ZOR
