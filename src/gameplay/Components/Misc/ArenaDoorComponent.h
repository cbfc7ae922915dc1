#pragma once

#include "engine/actors/ActorComponent.h"

// The door of a fight arena: it stays closed while any of its actor's linked
// actors or bound children lives, and plays its opening animation once they
// are all dead (or paused). It never closes again.

namespace ZOR
{
class AnimLightComponent;
class LinkComponent;

class ArenaDoorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ArenaDoorComponent, ActorComponent, 0x6050C40Du)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    virtual void openDoor();

    // A paused actor counts as dead without a question.
    static bool queryIsDead(Actor* actor);
    bool isOpened() const { return m_opened; }

private:
    LinkComponent* m_linkComponent = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    bool m_skipNextUpdate = false;
    bool m_opened = false;
};

class ArenaDoorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(ArenaDoorComponent_Template, ActorComponent_Template, 0xCDC36415u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ArenaDoorComponent)

public:
    StringID m_openAnim;
};
} // namespace ZOR
