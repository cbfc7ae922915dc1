#pragma once

#include "core/container/vector.h"
#include "engine/animation/AnimResourcePackage.h"
#include "engine/sequenceplayer/SequenceEvent.h"

// Texture-bank changes for the bound actor, carried on the timeline; at run
// time the event only links its actor.

namespace ZOR
{
// The texture banks the event names, as a list in its own group.
struct BankChange_TemplateList
{
    void Serialize(CSerializerObject* serializer, u32 flags);

    vector<TextureBankPath, MemoryId::mId_Animation> m_list;
};

class RedirectPatchBank_evtTemplate : public SequenceEventWithActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RedirectPatchBank_evtTemplate, SequenceEventWithActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getType() const override { return SequenceEventType_RedirectPatchBank; }

    BankChange_TemplateList m_bankChanges;
};

class RedirectPatchBank_evt : public SequenceEventWithActor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RedirectPatchBank_evt, SequenceEventWithActor)

public:
    using SequenceEventWithActor::SequenceEventWithActor;

    static SequenceEvent* create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate);
};
} // namespace ZOR
