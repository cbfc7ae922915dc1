#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/string/StringID.h"

// A piece of costume lying in the level (a cap, a coat, trousers). What the
// disguising character reads: the piece's type, the animation it plays to
// put it on, and the activation of the objects linked with the piece's body
// part once it is taken. Its type and animation come with the data.

namespace ZOR
{
// Costume piece types, shared with the checkpoints that list the pieces a
// character wears there.
struct DisguiseElement
{
    enum e_Type : i32
    {
        None = 0,
        Miller = 1,
        Gendarme = 2,
        Military = 3,
        OfficerFr = 4,
        Prisoner = 5,
        SoldierFr = 6,
        PrisonerRedScarf = 7,
        MilitaryLegs = 8,
    };
};

class LKF_DisguiseElement : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DisguiseElement, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    DisguiseElement::e_Type getElementType() const { return m_elementType; }
    void setElementType(DisguiseElement::e_Type type) { m_elementType = type; }
    // The animation the character plays to put the piece on (invalid: none).
    const StringID& getDisguiseAnim() const { return m_disguiseAnim; }
    void setDisguiseAnim(const StringID& anim) { m_disguiseAnim = anim; }

    // The link tag of a type's body part ("HEAD", "BODY", "LEGS"); invalid
    // for a type without one.
    static StringID getBodyPartTag(i32 type);
    // An EventActivate to every object linked with the body part's tag.
    void sendEventToChildren();
    // An EventActivate, sent by the actor, to its objects linked with tag.
    static void activateLinked(Actor* actor, const StringID& tag);

private:
    DisguiseElement::e_Type m_elementType = DisguiseElement::Miller;
    StringID m_disguiseAnim;
};

class LKF_DisguiseElement_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DisguiseElement_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_DisguiseElement)
};
} // namespace ZOR
