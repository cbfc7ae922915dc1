#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// A speaking actor's table from a line's mood to the voice sound played with
// it and the time the line lasts. No behaviour of its own: whoever shows a
// line asks for the entry of its mood.

namespace ZOR
{
struct DialogSoundDescriptorElement
{
    ZOR_DECLARE_SERIALIZE_STRUCT(DialogSoundDescriptorElement)
public:
    u32 m_mood = 0;
    StringID m_sound;
    f32 m_duration = 1.0f;
};

// The entry given for a mood the table does not have: no sound, 1 s.
extern const DialogSoundDescriptorElement s_defaultDialogSoundDescriptorElement;

class DialogSoundDescriptorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogSoundDescriptorComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    DialogSoundDescriptorComponent() = default;
    ~DialogSoundDescriptorComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType) override {}
    void validate(bool& ok) override { ok = true; }

    // The first entry of that mood, else the shared default entry; never
    // null.
    const DialogSoundDescriptorElement* getElement(u32 mood) const;
};

class DialogSoundDescriptorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DialogSoundDescriptorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DialogSoundDescriptorComponent)

public:
    DialogSoundDescriptorComponent_Template() = default;
    ~DialogSoundDescriptorComponent_Template() override = default;

    vector<DialogSoundDescriptorElement, MemoryId::mId_Vector> m_elements;
};
} // namespace ZOR
