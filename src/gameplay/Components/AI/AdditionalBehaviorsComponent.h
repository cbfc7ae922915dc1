#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Adds behaviours to the actor's AI component without touching its
// template (extern behaviours), each with the rules for leaving it: which
// behaviours may cut it short, which behaviour follows it depending on the
// behaviour it interrupted, and whether the actor's physics is off while it
// runs. Starts a behaviour at load and after each checkpoint load, and
// switches behaviours when the actor is triggered on or off. It reaches the
// AI component only through events: EventChangeBehaviourQuery to ask, and
// the answers to EventChangeExternBhvValidationQuery.
//
// Readable form: {"class": "AdditionalBehaviorsComponent_Template",
//   "externBehaviors": [{"behavior": {"class": ..., "name": ...},
//       "dataName": ..., "cuttableBy": [...], "disablePhysics": false,
//       "nextBehaviors": [{"previous": ..., "next": ...}],
//       "defaultNextBehavior": ...}],
//   "startBehavior": ..., "triggerOnBehavior": ..., "triggerOffBehavior": ...,
//   "keepPhysicsDisabled": false, "triggerUsesNextTable": false}

namespace ZOR
{
class AIBehavior;
class AIComponent;
class EventChangeExternBhvValidationQuery;
class PhysComponent;
class TemplateAIBehavior;

class ExternBehaviorData_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ExternBehaviorData_Template)

public:
    struct NextBhvData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(NextBhvData)

    public:
        StringID m_previous = StringID(StringID::InvalidId);
        StringID m_next = StringID(StringID::InvalidId);
    };

    // The behaviour template belongs to whoever holds the record (the
    // component template), which deletes it (deleteBehavior) when it goes.
    void deleteBehavior();
    // The behaviour template's name, else m_dataName.
    StringID getName() const;
    // The next behaviour after one that interrupted previous; the default
    // (when valid) with useDefault; else the invalid id.
    StringID getNextBehavior(const StringID& previous, bool useDefault) const;

    TemplateAIBehavior* m_behavior = nullptr;
    StringID m_dataName = StringID(StringID::InvalidId);
    vector<StringID> m_cuttableBy;
    bool m_disablePhysics = false;
    vector<NextBhvData> m_nextBehaviors;
    StringID m_defaultNextBehavior = StringID(StringID::InvalidId);
};

class AdditionalBehaviorsComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AdditionalBehaviorsComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    struct ExternBehaviorData
    {
        AIBehavior* m_behavior = nullptr;
        const ExternBehaviorData_Template* m_template = nullptr;
        bool m_savedPhysDisabled = false;
    };

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onCheckpointLoaded() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // Asks the AI component to switch to name, and handles the physics of the
    // behaviours left and entered.
    void changeBehaviorQuery(const StringID& name, bool restart);
    ExternBehaviorData* getBehaviorData(const StringID& name);
    bool isBehaviorCuttableBy(const StringID& current, const StringID& candidate);
    static bool isBehaviorCuttableBy(const ExternBehaviorData* data, const StringID& candidate);
    void processChangeExternBhvValidationQuery(EventChangeExternBhvValidationQuery* query);
    // An extern behaviour ended: whether the AI component may return to its
    // previous behaviour (false once this component has switched itself).
    bool onBehaviorFinished(const StringID& finished, const StringID& previous, bool interrupted);
    void restorePhysState(ExternBehaviorData* data);

    const vector<ExternBehaviorData>& getExternData() const { return m_externData; }
    AIComponent* getAIComponent() const { return m_aiComponent; }

private:
    const class AdditionalBehaviorsComponent_Template* getAdditionalTemplate() const;
    void processTrigger(bool activated);

    vector<ExternBehaviorData> m_externData;
    AIComponent* m_aiComponent = nullptr;
    PhysComponent* m_physComponent = nullptr;
    bool m_switchingOnFinish = false;
};

class AdditionalBehaviorsComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AdditionalBehaviorsComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AdditionalBehaviorsComponent)

public:
    AdditionalBehaviorsComponent_Template() = default;
    // Deletes the extern behaviour templates.
    ~AdditionalBehaviorsComponent_Template() override;

    vector<ExternBehaviorData_Template> m_externBehaviors;
    StringID m_startBehavior = StringID(StringID::InvalidId);
    StringID m_triggerOnBehavior = StringID(StringID::InvalidId);
    StringID m_triggerOffBehavior = StringID(StringID::InvalidId);
    bool m_keepPhysicsDisabled = false;
    bool m_triggerUsesNextTable = false;
};
} // namespace ZOR
