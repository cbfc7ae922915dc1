#pragma once

#include "LKF/GPE/DisguiseElement.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"

// A playable character who disguises himself: costume pieces and changing
// screens change his look, his faction and the played character; he wears a
// gas mask and a helmet he can lose; he never digs.

namespace ZOR
{
class LKF_Keld : public LKF_Tavish
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Keld, LKF_Tavish)
    ZOR_DECLARE_SERIALIZE()

public:
    // The character index whose locomotion is the alternative one.
    static constexpr i32 k_altLocomotionCharacter = 6;
    // The item type that puts on the gas mask, and a costume piece's.
    static constexpr u32 k_itemGasMask = 59;
    static constexpr u32 k_itemDisguiseElement = 57;

    LKF_Keld() = default;
    ~LKF_Keld() override = default;
    LKF_Keld(const LKF_Keld&) = delete;
    LKF_Keld& operator=(const LKF_Keld&) = delete;

    void onBecomeActive() override;
    void onCheckpointLoaded() override;
    void onFinalizeLoad() override;
    void onCheckpointReached(Actor* checkpoint, bool fromLoad) override;
    void onEvent(Event* event) override;
    bool isAbleToDig() override { return false; }
    void enterDisguise() override;
    void updateDisguise(f32 dt) override;
    void exitDisguise() override;
    void putGazMask() override;
    void removeGazMask() override;

    // Records the piece and swaps the animation's patches it changes.
    virtual void addDisguiseElement(DisguiseElement::e_Type element);
    void removeHelmet();

    // The costume type a character index wears (6 to 14; type 6 for any
    // other index), and the index a changing screen's costume makes the
    // character (2 for a type outside 1 to 7).
    static i32 disguiseTypeOfCharacter(i32 character);
    static i32 characterOfDisguiseType(i32 type);

    const vector<DisguiseElement::e_Type, MemoryId::mId_Vector>& getDisguiseElements() const
    {
        return m_disguiseElements;
    }

    // The pieces applied since the last activation, in order.
    vector<DisguiseElement::e_Type, MemoryId::mId_Vector> m_disguiseElements;
    // Minimum time of the disguise animation (seconds).
    f32 m_disguiseTimer = 0.0f;
    // The item in hand when a change behind a screen began, for the game
    // manager to hand to the new character.
    ActorRef m_handedItem;

private:
    // After the base's load steps: the locomotion or speed of the played
    // character, and the character looks as drawn.
    void resetLookAfterLoad();
    void swapElementPatches(DisguiseElement::e_Type element);
};
} // namespace ZOR
