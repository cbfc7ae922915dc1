#pragma once

#include "core/container/map.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Named values (integers, floats, texts keyed by StringID) that level
// designers put on an actor. They are cooked with the actor and travel in
// every pass: runtime archives, checkpoints and the actor's persistent data,
// so they survive into the save game. A pass that reads them replaces each map
// whole.

namespace ZOR
{
class PersistentDataComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PersistentDataComponent, ActorComponent, 0xDF1A0961u)
    ZOR_DECLARE_SERIALIZE()

public:
    using IntMap = map<StringID, i32>;
    using FloatMap = map<StringID, f32>;
    using StringMap = map<StringID, String8>;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // The three maps, whatever the flags.
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void validate(bool& ok) override { ok = true; }

    IntMap m_intValues;
    FloatMap m_floatValues;
    StringMap m_stringValues;

private:
    void serializeMaps(CSerializerObject* serializer, u32 flags);
};

class PersistentDataComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PersistentDataComponent_Template, ActorComponent_Template, 0x9CE4936Eu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(PersistentDataComponent)
};
} // namespace ZOR
