#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/ActorComponent.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/sound/SoundDescriptor.h"
#include "engine/sound/WwiseInputDesc.h"

// The actor's sound component: every placed object makes sound through it.
// Its template lists the actor's sounds by name, an automatic sound that
// plays while the actor is active, the banks the actor needs and the named
// sound inputs (game parameters, switches, states) that events and gameplay
// drive. All output goes through the audio middleware: a name maps to one
// sound-engine event, posted on the actor's sound object.

namespace ZOR
{
// An object that feeds sound inputs itself, asked at the start of every
// update (it finds its input with findInputIndex, writes the value and marks
// the inputs dirty).
class IUpdateSoundInputCriteria
{
public:
    virtual ~IUpdateSoundInputCriteria() = default;
    virtual void updateSoundInput() = 0;
};

class SoundComponent_Template;

class SoundComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SoundComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    struct InputTarget
    {
        u32 id = 0; // 0: the input is disabled
        u32 kind = AudioRtpcType_ObjectRtpc;
    };

    SoundComponent() = default;
    ~SoundComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // While one of its sounds plays, the actor is kept alive.
    bool keepAlive() override { return isPlaying(); }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void onUnloadResources() override { releaseAllInstances(); }

    // Starts the named sound (with a template: a descriptor borrowed from
    // the feedback effects and kept under the name). The playing id, 0 when
    // nothing started.
    SoundPlayingID playSound(StringID name, u32 unused = 0xFFFFFFFFu, const SoundDescriptor_Template* tpl = nullptr);
    // Stops a non-zero id (200 ms fade) and sets it to 0.
    void stopSound(SoundPlayingID& id, bool unused = false);
    // Stops every started sound and forgets them (not the automatic slot).
    void stopAll(bool unused = false);
    bool isPlaying(SoundPlayingID id) const;
    bool isPlaying() const;
    bool playInstanceAfterDestroy(SoundPlayingID& id);
    // Stops what does not outlive its owner (nothing with keepSoundsPlaying)
    // and forgets every started sound.
    void releaseAllInstances();
    // Index of the first input of that name, 0xFFFFFFFF when none.
    u32 findInputIndex(StringID name) const;
    StringID getWwiseGUID(StringID soundName) const;

    void setInputUpdater(IUpdateSoundInputCriteria* updater) { m_inputUpdater = updater; }
    Input* getInput(u32 index) { return index < m_inputValues.size() ? &m_inputValues[index] : nullptr; }
    void setInputsDirty() { m_inputsDirty = true; }
    // Writes the first input of that name and marks the inputs changed, only
    // when the value differs from the stored one: floats by at least a
    // millionth of the stored value, unsigned values at all (a stored value
    // of the other type reads as 0). Nothing when no input has the name.
    void setInputIfChanged(StringID name, f32 value);
    void setInputIfChanged(StringID name, u32 value);

    // Inspection.
    bool isDead() const { return m_dead; }
    SoundPlayingID getAutoPlayId() const { return m_autoPlayId; }
    const vector<SoundPlayingID>& getPlayingIds() const { return m_playingIds; }
    const vector<InputTarget>& getInputTargets() const { return m_inputTargets; }
    const vector<Input>& getInputValues() const { return m_inputValues; }
    u32 getDescriptorCount() const { return m_descriptors.size(); }

    // Sounds placed on this instance, after the template's.
    vector<SoundDescriptor_Template> m_extraSounds;

private:
    const SoundComponent_Template* soundTemplate() const;
    ObjectRef actorRef() const;
    void startAutoPlay(bool checkDead);
    void flushInputs();
    void releaseFeedbackDescriptors();

    IUpdateSoundInputCriteria* m_inputUpdater = nullptr;
    bool m_dead = false;
    vector<Input> m_inputValues;
    vector<InputTarget> m_inputTargets;
    vector<u32> m_distanceInputs;
    bool m_inputsDirty = false;
    vector<SoundDescriptor*> m_descriptors; // owned
    map<StringID, u32> m_descriptorIndex;
    map<StringID, SoundDescriptor*> m_feedbackDescriptors; // borrowed
    SoundPlayingID m_autoPlayId = SoundPlayingID_Invalid;
    vector<SoundPlayingID> m_playingIds;
};

class SoundComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SoundComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(SoundComponent)

public:
    // Resolves the inputs and the sounds, then adds the banks to the owning
    // actor template's resources.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    // Each bank, in order, as a sound-bank resource of the actor template.
    void loadRessources();

    vector<SoundDescriptor_Template> m_soundList;
    StringID m_autoPlaySound = StringID(StringID::InvalidId);
    vector<InputDesc> m_inputDescs; // kept, not used
    vector<Path> m_soundBanks;
    vector<WwiseInputDesc> m_soundInputs;
    bool m_keepSoundsPlaying = false;
};
} // namespace ZOR
