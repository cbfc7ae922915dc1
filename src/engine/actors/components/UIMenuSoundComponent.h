#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Sits on a menu actor and carries, in its template, a table of menu sound
// settings: for each menu page a list of action-sound records. At load it
// finds the actor's sound component. Nothing reads the table or plays through
// this component: cooked menu templates contain it, so it loads and keeps
// that data.

namespace ZOR
{
class SoundComponent;

class UIMenuActionSound
{
    ZOR_DECLARE_SERIALIZE_STRUCT(UIMenuActionSound)

public:
    StringID m_id0;
    StringID m_id1;
    StringID m_id2;
};

class UIMenuPageSoundConfig
{
    ZOR_DECLARE_SERIALIZE_STRUCT(UIMenuPageSoundConfig)

public:
    StringID m_pageId;
    vector<UIMenuActionSound, MemoryId::mId_Vector> m_actionSounds;
};

class UIMenuSoundComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuSoundComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override {}
    void onActorClearComponents() override {}
    void Update(f32) override {}
    void validate(bool& ok) override { ok = true; }

    SoundComponent* getSoundComponent() const { return m_soundComponent; }

protected:
    SoundComponent* m_soundComponent = nullptr; // same actor, not owned
};

class UIMenuSoundComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuSoundComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UIMenuSoundComponent)

public:
    vector<UIMenuPageSoundConfig, MemoryId::mId_Vector> m_pageSounds;
};
} // namespace ZOR
