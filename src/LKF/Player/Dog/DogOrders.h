#pragma once

#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"

// The order buttons the dog shows in order mode, one per pad direction.

namespace ZOR
{
// One direction slot: the direction id (the pad's direction input, also the
// animation of a shown button) and the close and press animations of its
// button with a game pad.
struct BoutonSlot
{
    u32 m_direction;
    u32 m_closeAnim;
    u32 m_pressAnim;
};

struct BoutonConfig
{
    // A fresh record of that slot for the button actor: every flag clear,
    // no interaction.
    static BoutonConfig forSlot(const BoutonSlot& slot, const ActorRef& button)
    {
        BoutonConfig bouton;
        bouton.m_button = button;
        bouton.m_direction = slot.m_direction;
        bouton.m_idleAnim = StringID(slot.m_direction);
        bouton.m_closeAnim = StringID(slot.m_closeAnim);
        bouton.m_pressAnim = StringID(slot.m_pressAnim);
        return bouton;
    }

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

namespace DogOrders
{
constexpr u32 SlotCount = 4;
// In slot order: positive x, positive y, negative x, negative y.
constexpr BoutonSlot Slots[SlotCount] = {
    {0x80C3E1A7u, 0xCFCC6EEFu, 0xD5E21C17u},
    {0xD3FCF9C6u, 0x63434513u, 0x003A755Bu},
    {0x1FB09915u, 0xFE01DAE7u, 0xACACB65Au},
    {0x5D6C6674u, 0x528C6E35u, 0x9C6AB6B0u},
};
// The slot of a direction id, SlotCount when it names none.
constexpr u32 slotOf(u32 direction)
{
    for (u32 i = 0; i < SlotCount; ++i)
    {
        if (Slots[i].m_direction == direction)
            return i;
    }
    return SlotCount;
}

// Button press and close animations last this long with a pad, and this long
// on touch.
constexpr f32 PadAnimTime = 0.5f;
constexpr f32 TouchAnimTime = 0.3f;
// The touch press pulse grows until this time, then shrinks.
constexpr f32 TouchPulsePeak = 0.18f;
// A shown button's scale on touch devices.
constexpr f32 ButtonScale = 128.0f;
// Half the side of the square around a button tested against the views.
constexpr f32 ViewTestHalfSide = 50.0f;
// Sounds of order mode switching on and off; the effect of an order.
constexpr u32 SoundOrderModeOn = 0xAE1AD455u;
constexpr u32 SoundOrderModeOff = 0x58F34BECu;
constexpr u32 FxOrder = 0x15E2F775u;
// A call-back stops this far short of the master.
constexpr f32 CallBackGap = 0.1f;
} // namespace DogOrders
} // namespace ZOR
