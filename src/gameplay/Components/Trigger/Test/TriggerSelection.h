#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"

// The selections of the trigger test component: each says, once per frame,
// which actors the tests look at. Made by class id from the factory
// "triggerSelectionFactory"; each writes the empty group of its base first.

namespace ZOR
{
class Actor;

using TriggerActorList = vector<ActorRef, MemoryId::mId_Vector>;

class TriggerSelectionAbstract : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerSelectionAbstract, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~TriggerSelectionAbstract() override = default;
    virtual void update(Actor* owner) = 0;

    TriggerActorList getSelectedActors() const { return m_selectedActors; }
    const TriggerActorList& selectedActors() const { return m_selectedActors; }
    // Whether an entry has the actor's id.
    bool hasActor(const ActorRef& actor) const;

protected:
    TriggerActorList m_selectedActors;
};

// The actors linked to the owner: with a valid tag, those whose link has
// the tag with the value m_tagValue; else every linked actor. With m_once
// the links are read on the first update only and the selection kept.
class TriggerSelection_Link : public TriggerSelectionAbstract
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerSelection_Link, TriggerSelectionAbstract)
    ZOR_DECLARE_SERIALIZE()

public:
    void update(Actor* owner) override;

    bool m_once = true;
    StringID m_tag;
    u32 m_tagValue = 0;

private:
    bool m_updated = false;
};

// The actors of the owner's first detector, in its order.
class TriggerSelection_Detector : public TriggerSelectionAbstract
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerSelection_Detector, TriggerSelectionAbstract)

public:
    void update(Actor* owner) override;
};

// The actors standing on polylines: the owner's procedural polylines, or
// those of the linked actors and friezes whose link has the tag with the
// value m_tagValue. An actor on two polylines is listed twice.
class TriggerSelection_Stick : public TriggerSelectionAbstract
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerSelection_Stick, TriggerSelectionAbstract)
    ZOR_DECLARE_SERIALIZE()

public:
    void update(Actor* owner) override;

    bool m_ownerOnly = true;
    StringID m_tag;
    u32 m_tagValue = 0;

private:
    void collectFrom(const Actor* actor);
};
} // namespace ZOR
