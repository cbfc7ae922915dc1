#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Trigger/Test/TriggerSelection.h"

// A trigger that judges, every frame, the actors that its selections pick
// with its tests, and sends event lists when the verdict changes: the
// activation list when it turns active, the deactivation list when it turns
// inactive, and the periodic list once per period while it stays active.
// Events for linked children go to the links carrying the list's tag.

namespace ZOR
{
class sEventData;
class TriggerTestAbstract;

using TriggerEventDataList = vector<sEventData*, MemoryId::mId_Vector>;

// Reads or writes a list of event records (count, then each record).
void serializeEventDataList(CSerializerObject* serializer, const char* name, TriggerEventDataList& list, u32 flags);
// Deletes the records and empties the list.
void deleteEventDataList(TriggerEventDataList& list);

class TriggerTestComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerTestComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    ~TriggerTestComponent_Template() override;
    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override;

    TriggerEventDataList m_onActivateEvents;
    TriggerEventDataList m_onDeactivateEvents;
    TriggerEventDataList m_onPeriodEvents;
};

class TriggerTestComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TriggerTestComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum SelectionMode : i32
    {
        Selection_Intersection = 0,
        Selection_Union = 1,
    };
    enum TestMode : i32
    {
        Test_StopAtFirstFailure = 0,
        Test_All = 1,
    };
    enum ActivationMode : i32
    {
        Activation_Repeatable = 0,
        Activation_Once = 1,
    };
    // The tags of the links that receive each list.
    static constexpr u32 ActivateTag = 0x4695BAFDu;
    static constexpr u32 DeactivateTag = 0x2FAAF82Fu;
    static constexpr u32 PeriodTag = 0x75262043u;

    TriggerTestComponent() = default;
    ~TriggerTestComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Builds the merged lists: clones of the template's entries, then of
    // the instance's, per kind.
    void onFinalizeLoad() override;
    void onCheckpointLoaded() override {}
    // EventSequenceFade starts a game-manager fade.
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    TriggerActorList updateSelection();
    bool testActivation(TriggerActorList& selected);
    void sendEvents(const TriggerEventDataList& list, const StringID& tag);

    bool isActive() const { return m_isActive != 0; }
    const ActorRef& getActivator() const { return m_activator; }
    f32 getPeriodTimer() const { return m_periodTimer; }
    const TriggerEventDataList& getMergedActivateEvents() const { return m_activateEvents; }
    const TriggerEventDataList& getMergedDeactivateEvents() const { return m_deactivateEvents; }
    const TriggerEventDataList& getMergedPeriodEvents() const { return m_periodEvents; }

    // Instance data.
    bool m_forceActive = false;
    ActivationMode m_activationMode = Activation_Repeatable;
    vector<TriggerSelectionAbstract*, MemoryId::mId_Vector> m_selections;
    SelectionMode m_selectionMode = Selection_Intersection;
    vector<TriggerTestAbstract*, MemoryId::mId_Vector> m_tests;
    TestMode m_testMode = Test_StopAtFirstFailure;
    TriggerEventDataList m_onActivateEvents;
    TriggerEventDataList m_onDeactivateEvents;
    TriggerEventDataList m_onPeriodEvents;
    f32 m_period = 1.0f;

private:
    const TriggerTestComponent_Template* getTemplate() const { return getTemplateAs<TriggerTestComponent_Template>(); }
    static void setActivator(const TriggerEventDataList& list, const ActorRef& activator);

    u8 m_isActive = 0;
    f32 m_periodTimer = 0.0f;
    ActorRef m_activator;
    bool m_finished = false;
    TriggerEventDataList m_activateEvents;
    TriggerEventDataList m_deactivateEvents;
    TriggerEventDataList m_periodEvents;
};
} // namespace ZOR
