#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/LocalisationId.h"
#include "core/string/StringID.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/Components/UI/UIComponent.h"

// A game controller picture: an animated actor with one bone per button and
// a text label beside each button. The labels are actors spawned from one
// label actor while the picture is active; each is placed on its bone every
// update, bound to the picture and given its text, colour, anchor and
// alignments through its UI text box.

namespace ZOR
{
class AnimLightComponent;

class UIControllerComponent : public UIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(UIControllerComponent, UIComponent, 0x0022ACE5u)
    ZOR_DECLARE_SERIALIZE()

public:
    struct SpawnedText
    {
        ActorRef m_actor;
        // Set when the spawn is asked, cleared once the actor has loaded.
        bool m_waitingForSpawn = false;
    };

    // Shown by a label without a text id.
    static constexpr const char* MissingText = "Action LocID Missing";

    UIControllerComponent() = default;
    ~UIControllerComponent() override = default;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;

    void SpawnTextActors();
    void DespawnTextActors();
    void UpdateButtonTextPos();

    const vector<SpawnedText>& getSpawnedLabels() const { return m_spawnedLabels; }
    ActorSpawner& getLabelSpawner() { return m_labelSpawner; }

private:
    AnimLightComponent* m_animComponent = nullptr;
    ActorSpawner m_labelSpawner;
    vector<SpawnedText> m_spawnedLabels;
};

class UIControllerComponent_Template : public UIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIControllerComponent_Template, UIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(UIControllerComponent)

public:
    // One label: the bone it sits on and how its text shows.
    struct ControllerTextObject
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(ControllerTextObject)
    public:
        StringID m_bone;
        LocalisationId m_locId;
        Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        i32 m_anchor = -1;
        i32 m_hAlignment = -1;
        i32 m_vAlignment = -1;
    };

    UIControllerComponent_Template() = default;
    ~UIControllerComponent_Template() override = default;

    vector<ControllerTextObject> m_labels;
    Path m_labelActorPath;
};
} // namespace ZOR
