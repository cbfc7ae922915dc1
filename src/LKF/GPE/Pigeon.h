#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/object/ObjectRef.h"

// A carrier pigeon the character catches: what it carries (its tag actor)
// is what the character ends up holding.

namespace ZOR
{
class LKF_Pigeon : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Pigeon, LKF_InteractiveGenComponent)

public:
    // The actor the pigeon carries (invalid: none).
    const ActorRef& getTag() const { return m_tag; }
    void setTag(const ActorRef& tag) { m_tag = tag; }

private:
    ActorRef m_tag;
};

class LKF_Pigeon_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Pigeon_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Pigeon)
};
} // namespace ZOR
