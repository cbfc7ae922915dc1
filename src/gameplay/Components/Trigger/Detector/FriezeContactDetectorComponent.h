#pragma once

#include "gameplay/Components/Trigger/Detector/DetectorComponent.h"

// Lists the actors standing on (or hanging from) the friezes linked to its
// actor: the friezes forward their stick and hang events to the actor, and
// the list follows them (it is not rebuilt per update).

namespace ZOR
{
class LinkComponent;

class FriezeContactDetectorComponent : public DetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FriezeContactDetectorComponent, DetectorComponent)

public:
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Retries the link resolution until a frieze was found once.
    void onFinalizeLoad() override;
    // Leaves the forward lists of the linked friezes.
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    bool isLinkResolved() const { return m_linkResolved; }

private:
    void resolveLinks();
    void add(const ObjectRef& sender);
    void remove(const ObjectRef& sender);

    LinkComponent* m_linkComponent = nullptr;
    bool m_linkResolved = false;
};

class FriezeContactDetectorComponent_Template : public DetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FriezeContactDetectorComponent_Template, DetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(FriezeContactDetectorComponent)

public:
    u32 m_faction = 0xFFFFFFFFu;
    bool m_includeDead = false;
    bool m_detectHanging = true;
};
} // namespace ZOR
