#pragma once

#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"

// The order buttons the dog shows in order mode, one per pad direction.

namespace ZOR
{
struct BoutonConfig
{
    ActorRef m_button;
    bool m_spawned = false;
    bool m_shown = false;
    bool m_pressed = false;
    bool m_closing = false;
    bool m_hiddenByView = false;
    u32 m_direction = 0;
    f32 m_timer = 0.0f;
    StringID m_idleAnim;
    StringID m_closeAnim;
    StringID m_pressAnim;
    ActorRef m_interaction;
};
} // namespace ZOR
