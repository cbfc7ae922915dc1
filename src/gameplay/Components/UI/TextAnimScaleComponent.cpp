#include "gameplay/Components/UI/TextAnimScaleComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

namespace ZOR
{
namespace
{
void serializePaths(CSerializerObject* serializer, const char* name, vector<ObjectPath>& paths, u32 flags)
{
    serializer->SerializeContainerDesc(name, 0, nullptr, "ObjectPath", false);
    serializer->Serialize(name, paths, flags);
}
} // namespace

void TextAnimScaleComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("resizeEnabled", m_resizeEnabled);
        serializer->Serialize("marginTop", m_marginTop);
        serializer->Serialize("marginLeft", m_marginLeft);
        serializer->Serialize("marginRight", m_marginRight);
        serializer->Serialize("marginBottom", m_marginBottom);
        i32 axes = static_cast<i32>(m_axes);
        serializer->SerializeEnumBegin("axes", axes);
        for (i32 value : {0, 1, 2, 3})
            serializer->SerializeEnumVar(value, nullptr);
        serializer->SerializeEnumEnd();
        m_axes = static_cast<u32>(axes);
        serializer->Serialize("reservedFlag", m_reservedFlag);
        serializePaths(serializer, "textActors", m_textActorPaths, flags);
        serializer->Serialize("reservedFlag2", m_reservedFlag2);
        serializePaths(serializer, "boxEdgeActors", m_boxEdgeActorPaths, flags);
        serializePaths(serializer, "textEdgeActors", m_textEdgeActorPaths, flags);
        serializer->Serialize("minSize", m_minSize);
        if ((flags & 0x1800) == 0 && serializer->OpenGroup("wantedBox"))
        {
            m_wantedBox.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
    }
    serializer->endMeetsConditionFlags();
}

void TextAnimScaleComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("referenceSize", m_referenceSize);
    serializer->Serialize("reservedSize", m_reservedSize);
    serializer->Serialize("baseMargin", m_baseMargin);
    serializer->Serialize("inputX", m_inputX);
    serializer->Serialize("inputY", m_inputY);
}

void TextAnimScaleComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    m_pivot = m_referenceSize * 0.5f;
}

void TextAnimScaleComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    m_renderBox = m_actor != nullptr ? m_actor->GetComponent<RenderBoxComponent>() : nullptr;
}

void TextAnimScaleComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    m_textActors.clear();
    if (m_actor == nullptr)
        return;
    if (m_actor->GetComponent<UITextBox>() != nullptr)
        m_textActors.push_back(m_actor->getRef());
    for (const ObjectPath& path : m_textActorPaths)
    {
        Pickable* object = SceneObjectPathUtils::getObjectFromRelativePath(m_actor, path);
        if (object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()) &&
            static_cast<Actor*>(object)->GetComponent<UITextBox>() != nullptr)
            m_textActors.push_back(object->getRef());
    }
    if (!m_textActors.empty())
        setIsReady(false);
}

void TextAnimScaleComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (!m_textActors.empty())
        setIsReady(false);
}

void TextAnimScaleComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    if (!m_textActors.empty())
        setIsReady(false);
}

void TextAnimScaleComponent::setIsReady(bool ready)
{
    if (ready == m_ready)
        return;
    m_ready = ready;
    if (m_actor == nullptr)
        return;
    if (m_animComponent != nullptr)
        m_animComponent->setHidden(!ready);
    if (m_renderBox != nullptr)
        m_renderBox->m_visible = ready;
    if (UITextBox* textBox = m_actor->GetComponent<UITextBox>())
        textBox->setIsVisible(ready);
}

bool TextAnimScaleComponent::isLayoutPending() const
{
    for (const ActorRef& ref : m_textActors)
    {
        const Actor* actor = ref.getActor();
        if (actor == nullptr || !actor->isEnabled())
            continue;
        const UITextBox* textBox = actor->GetComponent<UITextBox>();
        if (textBox != nullptr && textBox->getTextArea().isWorkPending())
            return true;
    }
    return false;
}

void TextAnimScaleComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (!m_ready && !isLayoutPending())
        setIsReady(true);
}
} // namespace ZOR
