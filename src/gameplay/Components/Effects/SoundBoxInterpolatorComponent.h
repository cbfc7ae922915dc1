#pragma once

#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "gameplay/Components/Effects/BoxInterpolatorComponent.h"

// A box interpolator that also plays a sound of its actor while its value is
// above 0: started when the value becomes positive, stopped when it falls
// back to 0, when the component becomes inactive (when the template asks)
// and when its resources are unloaded.

namespace ZOR
{
class SoundComponent;

class SoundBoxInterpolatorComponent : public BoxInterpolatorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SoundBoxInterpolatorComponent, BoxInterpolatorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    SoundBoxInterpolatorComponent() = default;
    ~SoundBoxInterpolatorComponent() override = default;

    // The box's steps, then the actor's sound component.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void Update(f32 dt) override;
    void onBecomeInactive() override;
    void onUnloadResources() override;
    // Stops the sound when it plays.
    void stopSounds();

    SoundPlayingID getPlayingId() const { return m_playingId; }

private:
    SoundComponent* m_soundComponent = nullptr;
    SoundPlayingID m_playingId = SoundPlayingID_Invalid;
};

class SoundBoxInterpolatorComponent_Template : public BoxInterpolatorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SoundBoxInterpolatorComponent_Template, BoxInterpolatorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SoundBoxInterpolatorComponent)

public:
    StringID m_sound = StringID(StringID::InvalidId); // a name of the actor's sound list
    bool m_stopOnInactive = false;
};
} // namespace ZOR
