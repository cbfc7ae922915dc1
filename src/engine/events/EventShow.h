#pragma once

#include "core/math/Color.h"
#include "engine/events/Event.h"

// Asks an actor's graphic components to go to an alpha (and optionally a
// colour) over a fade time; sent by gameplay and by the bind handler to
// children that take their parent's alpha.

namespace ZOR
{
class EventShow : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventShow, Event, 0x06A5D850u)
    ZOR_DECLARE_SERIALIZE()

public:
    EventShow() = default;
    // Target alpha and fade time; white colour and the default flags.
    EventShow(f32 alpha, f32 duration) : m_alpha(alpha), m_duration(duration) {}

    f32 getAlpha() const { return m_alpha; }
    void setAlpha(f32 alpha) { m_alpha = alpha; }
    f32 getDuration() const { return m_duration; }
    void setDuration(f32 duration) { m_duration = duration; }
    bool getUseColor() const { return m_useColor; }
    void setUseColor(bool useColor) { m_useColor = useColor; }
    bool getRelativeAlpha() const { return m_relativeAlpha; }
    void setRelativeAlpha(bool relative) { m_relativeAlpha = relative; }
    bool getSetAlpha() const { return m_setAlpha; }
    void setSetAlpha(bool setAlpha) { m_setAlpha = setAlpha; }
    const Color& getColor() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }
    bool getDisableAtEnd() const { return m_disableAtEnd; }
    void setDisableAtEnd(bool disable) { m_disableAtEnd = disable; }
    bool getDestroyAtEnd() const { return m_destroyAtEnd; }
    void setDestroyAtEnd(bool destroy) { m_destroyAtEnd = destroy; }

protected:
    f32 m_alpha = 1.0f;
    f32 m_duration = 0.0f;
    bool m_useColor = false;
    bool m_relativeAlpha = true;
    // Runtime: whether the alpha is applied at all (not serialized).
    bool m_setAlpha = true;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_disableAtEnd = false;
    bool m_destroyAtEnd = false;
};
} // namespace ZOR
