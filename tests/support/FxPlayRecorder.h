#pragma once

// Lets a test see which effects an effect controller started. An effect
// play only stands when something of it starts, so the recorder gives the
// controller something that starts: while it lives it is the audio adapter
// (a running one whose sounds play until stopped), and it hands out a sound
// component holding one sound per control name, and controls that each play
// the sound of their own name. Give the actor the sound component before the
// controller looks up its siblings (onActorLoaded).

#include "NullAudioMiddleware.h"

#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ZOR
{
class FxPlayRecorder : public NullAudioMiddleware
{
public:
    FxPlayRecorder()
    {
        m_previous = Singletons::m_this->m_audioAdapter;
        Singletons::m_this->m_audioAdapter = this;
    }
    ~FxPlayRecorder() override { Singletons::m_this->m_audioAdapter = m_previous; }
    FxPlayRecorder(const FxPlayRecorder&) = delete;
    FxPlayRecorder& operator=(const FxPlayRecorder&) = delete;

    bool isRunning() const override { return true; }
    u32 getIDFromGUID(const StringID& guid) const override { return guid.isValid() ? guid.getId() | 1u : 0u; }
    SoundPlayingID play(const AudioPlayRequest&) override
    {
        const SoundPlayingID id = SoundPlayingID(++m_plays);
        m_playing.insert(id);
        return id;
    }
    void stop(SoundPlayingID id) override { m_playing.erase(id); }
    bool isPlaying(SoundPlayingID id) const override { return m_playing.count(id) != 0; }

    // Every sound ends, as when they run out.
    void endAll() { m_playing.clear(); }

    // Appends to the template one control per name, each playing the sound
    // of its name (the template's load, which maps the controls, is run
    // again).
    static void addControls(FXControllerComponent_Template& tpl, std::initializer_list<StringID> names)
    {
        for (const StringID& name : names)
        {
            FXControl control;
            control.m_name = name;
            control.m_soundNames.push_back(name);
            tpl.m_controls.push_back(control);
        }
        tpl.onTemplateLoaded(false);
    }

    // A sound component holding one sound per name, set on the actor and
    // loaded; the actor takes it. Its template is kept until the program
    // ends, so that an actor may outlive the recorder.
    SoundComponent* addSoundComponent(Actor& actor, std::initializer_list<StringID> names)
    {
        auto sounds = std::make_unique<SoundComponent_Template>();
        for (const StringID& name : names)
        {
            SoundDescriptor_Template sound;
            sound.m_name = name;
            sound.m_soundGUID = name;
            sounds->m_soundList.push_back(sound);
        }
        sounds->onTemplateLoaded(false);
        auto* component = new (MemoryId::mId_Component) SoundComponent();
        component->setTemplate(sounds.get());
        component->setActor(&actor);
        actor.addComponent(component);
        component->onActorLoaded(Pickable::HotReloadType_None);
        keptTemplates().push_back(std::move(sounds));
        return component;
    }

    // The control names of the controller's instances that still play, in
    // instance order (stopped ones wait for the controller's update to go).
    static std::vector<StringID> playing(const FXControllerComponent& fx)
    {
        std::vector<StringID> names;
        for (u32 i = 0; i < fx.getInstanceCount(); ++i)
        {
            if (fx.isSoundPlayingFromIndex(i))
                names.push_back(fx.getInstanceAt(i).m_control->m_name);
        }
        return names;
    }

private:
    Adapter_AudioMiddleware* m_previous = nullptr;
    u32 m_plays = 0;
    std::set<SoundPlayingID> m_playing;

    static std::vector<std::unique_ptr<SoundComponent_Template>>& keptTemplates()
    {
        static std::vector<std::unique_ptr<SoundComponent_Template>> kept;
        return kept;
    }
};
} // namespace ZOR
