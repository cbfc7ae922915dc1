#pragma once

#include "gameplay/AI/Actions/AIAction.h"

// The classic AI action that signals on a virtual-link channel: every
// receiver of the channel gets a bare broadcast from the actor, each update
// while the behaviour keeps the action, which reports finished every time. A
// template that holds an event keeps a copy of it and signals nothing.

namespace ZOR
{
class AISendEventAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AISendEventAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    AISendEventAction() = default;
    ~AISendEventAction() override;

    // Copies the template's event.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onActivate() override;
    void update(f32 dt) override;

    const Event* getEvent() const { return m_event; }

private:
    Event* m_event = nullptr; // owned copy of the template's
};

class AISendEventAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AISendEventAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AISendEventAction)

public:
    AISendEventAction_Template() = default;
    ~AISendEventAction_Template() override;

    // Owned; may be absent.
    Event* m_event = nullptr;
    // Read from data; nothing uses them.
    bool m_flag0 = true;
    bool m_flag1 = true;
    bool m_flag2 = false;
    bool m_flag3 = false;
    StringID m_channel = StringID(StringID::InvalidId);
};
} // namespace ZOR
