#pragma once

#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/ActorComponent.h"

// Plays one sound of the actor's sound component from several places at
// once: the positions of the actors its link component links to, handed to
// the audio adapter every frame.

namespace ZOR
{
class LinkComponent;
class SoundComponent;

class WwiseMultiPositionComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WwiseMultiPositionComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    WwiseMultiPositionComponent() = default;
    ~WwiseMultiPositionComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    bool keepAlive() override;
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override { tryPlay(); }
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    SoundPlayingID getPlayingId() const { return m_playingId; }
    bool isDead() const { return m_dead; }

private:
    void tryPlay();
    void stop();

    SoundComponent* m_soundComponent = nullptr; // same actor
    LinkComponent* m_linkComponent = nullptr;   // same actor
    SoundPlayingID m_playingId = SoundPlayingID_Invalid;
    bool m_dead = false;
};

class WwiseMultiPositionComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WwiseMultiPositionComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(WwiseMultiPositionComponent)

public:
    StringID m_soundName = StringID(StringID::InvalidId);
    u32 m_positionMode = AudioMultiPositionMode_MultiSources;
};
} // namespace ZOR
