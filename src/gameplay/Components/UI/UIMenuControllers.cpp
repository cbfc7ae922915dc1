#include "gameplay/Components/UI/UIMenuControllers.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"

#include <algorithm>

namespace ZOR
{
namespace
{
Actor* liveActor(const ObjectRef& ref)
{
    Actor* actor = ActorRef(ref).getActor();
    return actor != nullptr && !actor->hasStatus(Pickable::Status_DestructionRequested) ? actor : nullptr;
}
} // namespace

void UIMenuControllers::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic");
    UIMenuBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic");
}

void UIMenuControllers_Template::ControllerLayout::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("layoutKey", m_layoutKey);
    serializer->SerializeContainerDesc("positions", 0, "VAL", "Vec2d", false);
    serializer->Serialize("positions", m_positions, flags);
    serializer->SerializeContainerDesc("scales", 0, "VAL", "Vec2d", false);
    serializer->Serialize("scales", m_scales, flags);
}

void UIMenuControllers_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIMenuBasic_Template");
    UIMenuBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIMenuBasic_Template");
    serializer->Serialize("layouts", m_layouts, flags);
    serializer->SerializeContainerDesc("controllerPaths", 0, "VAL", "Path", false);
    serializer->Serialize("controllerPaths", m_controllerPaths, flags);
    serializer->SerializeContainerDesc("controllerIds", 0, "VAL", "StringID", false);
    serializer->Serialize("controllerIds", m_controllerIds, flags);
}

void UIMenuControllers::onFinalizeLoad()
{
    UIMenuBasic::onFinalizeLoad();
    m_controllers.clear();
    m_controllers.resize(SlotCount);
    setCanValidate(false);
}

void UIMenuControllers::onBecomeActive()
{
    resetInitState(true);
    UIMenuBasic::onBecomeActive();
    m_appliedLayout = 0;
    m_active = true;
}

void UIMenuControllers::onBecomeInactive()
{
    UIMenuBasic::onBecomeInactive();
    m_active = false;
    for (Controller& slot : m_controllers)
        slot.m_present = 0;
}

void UIMenuControllers::onStartDestroy(bool hotReload)
{
    UIMenu::onStartDestroy(hotReload);
    despawnControllerActors();
}

void UIMenuControllers::despawnControllerActors()
{
    for (const Controller& slot : m_controllers)
    {
        if (Actor* actor = liveActor(slot.m_actor))
        {
            if (UIComponent* ui = UIComponent::getUIComponent(actor))
                ui->setIsDisplay(false);
        }
    }
}

void UIMenuControllers::markAllPresent()
{
    m_layoutIndex = 0;
    if (m_controllers.empty())
        return;
    for (Controller& slot : m_controllers)
        slot.m_present = 1;
    m_layoutIndex = std::max<u32>(static_cast<u32>(m_controllers.size()), 1u);
}

void UIMenuControllers::positionControllers()
{
    if (m_layoutIndex != 0)
        despawnControllerActors();
    markAllPresent();
    for (Controller& slot : m_controllers)
    {
        if (slot.m_present != 0)
            slot.m_pendingPlacement = true;
    }
}

void UIMenuControllers::placePending()
{
    const auto* t = getTemplateAs<UIMenuControllers_Template>();
    // Data without the layout for this many pictures places nothing.
    if (t == nullptr || m_actor == nullptr || m_layoutIndex > t->m_layouts.size())
        return;
    const UIMenuControllers_Template::ControllerLayout& layout = t->m_layouts[m_layoutIndex - 1];
    const Vec2d menuScale = m_actor->getScale();
    const f32 depth = static_cast<f32>(getAbsoluteDepth()) + 1.0f;
    u32 k = 0;
    for (u32 i = 0; i < m_controllers.size(); ++i)
    {
        Controller& slot = m_controllers[i];
        Actor* picture = slot.m_pendingPlacement ? liveActor(slot.m_actor) : nullptr;
        if (picture == nullptr)
            continue;
        if (k >= layout.m_positions.size() || k >= layout.m_scales.size())
            break;
        const Vec2d position = menuScale * layout.m_positions[k];
        const Vec2d scale = menuScale * layout.m_scales[k];
        picture->setLocalInitialPos(Vec3d(position, picture->getLocalInitialZ()));
        picture->set2DPos(position);
        picture->setDepth(depth);
        picture->setLocalInitialScale(scale);
        picture->setScale(scale);
        picture->createParentBind(false, m_actor, Bind::Type_Root, i, true, false, false, false);
        slot.m_pendingPlacement = false;
        if (UIComponent* ui = UIComponent::getUIComponent(picture))
        {
            ui->resetInitState(true);
            ui->setIsDisplay(true);
        }
        ++k;
    }
}

void UIMenuControllers::Update(f32 dt)
{
    UIMenuBasic::Update(dt);
    if (!m_active)
        return;
    if (!m_childrenResolved)
    {
        for (u32 i = 0; i < m_controllers.size() && i < SlotCount; ++i)
        {
            UIComponent* child = UIComponent::getChildComponent(StringID(SlotIds[i]), false);
            Actor* actor = child != nullptr ? child->getActor() : nullptr;
            m_controllers[i].m_actor = actor != nullptr ? actor->getRef() : ObjectRef();
            m_controllers[i].m_pendingPlacement = false;
        }
        m_childrenResolved = true;
    }
    if (m_layoutIndex != 0)
        placePending();
    markAllPresent();
    if (m_layoutIndex != m_appliedLayout)
    {
        positionControllers();
        m_appliedLayout = m_layoutIndex;
    }
}
} // namespace ZOR
