#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Turns a normalised float input (EventSetFloatInput) into level events: the
// input is mapped into [minValue, maxValue] and compared with a list of
// ranges; entering a range sends its enter lists to the linked children,
// leaving it its exit lists. Two further lists go when the value moves from
// no range into some range and back. Every event carries the input's
// activator.

namespace ZOR
{
class Event;
class LinkComponent;

class LKF_ValueSorter : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ValueSorter, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Events sent to the linked children, or only to those carrying linkTag
    // when it is valid.
    struct EventsListWithLinkTag
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(EventsListWithLinkTag)
    public:
        EventsListWithLinkTag() = default;
        ~EventsListWithLinkTag() { cleanEvents(); }
        EventsListWithLinkTag(const EventsListWithLinkTag&) = delete;
        EventsListWithLinkTag& operator=(const EventsListWithLinkTag&) = delete;

        void sendEvents(LinkComponent& links, const ObjectRef& activator);
        void setSender(const ObjectRef& sender);
        void cleanEvents();

        vector<Event*> m_events; // owned
        StringID m_linkTag;
    };
    using Lists = vector<EventsListWithLinkTag*>;

    struct Range
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(Range)
    public:
        Range() = default;
        ~Range() { cleanEventList(); }
        Range(const Range&) = delete;
        Range& operator=(const Range&) = delete;

        static void sendEvents(LinkComponent& links, const Lists& lists, const ObjectRef& activator);
        void initializeList(const ObjectRef& sender);
        void cleanEventList();

        f32 m_low = 0.0f;
        f32 m_high = 0.0f;
        Lists m_enterLists; // owned
        Lists m_exitLists;  // owned
        bool m_inside = false;
    };

    LKF_ValueSorter() = default;
    ~LKF_ValueSorter() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    // The sorting of one input (clamped to [0, 1]).
    void sortInput(f32 input, const ObjectRef& activator);

    f32 m_minValue = 0.0f;
    f32 m_maxValue = 1.0f;
    vector<Range*> m_ranges;  // owned
    Lists m_onNoRangeLists;   // owned
    Lists m_onSomeRangeLists; // owned

private:
    LinkComponent* m_linkComponent = nullptr;
};

class LKF_ValueSorter_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ValueSorter_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ValueSorter)
};
} // namespace ZOR
