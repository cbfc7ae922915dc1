#include "gameplay/Components/UI/UIControllerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <initializer_list>

namespace ZOR
{
namespace
{
void serializeEnumField(CSerializerObject* serializer, const char* name, i32& value, std::initializer_list<i32> values)
{
    serializer->SerializeEnumBegin(name, value);
    for (i32 v : values)
        serializer->SerializeEnumVar(v, nullptr);
    serializer->SerializeEnumEnd();
}

// Animation units to UI units.
constexpr f32 UIUnitsPerAnimUnit = 64.0f;
} // namespace

void UIControllerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent");
    UIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent");
    serializer->meetsConditionFlags(flags, 0xC3);
    serializer->endMeetsConditionFlags();
}

void UIControllerComponent_Template::ControllerTextObject::SerializeImpl(CSerializerObject* serializer, u32)
{
    // The file order: bone, text, colour, alignments, anchor.
    serializer->Serialize("bone", m_bone);
    m_locId.Serialize(serializer, "locId");
    serializer->Serialize("color", m_color);
    serializeEnumField(serializer, "hAlignment", m_hAlignment, {-1, 0, 1, 2, 3});
    serializeEnumField(serializer, "vAlignment", m_vAlignment, {-1, 0, 1, 2});
    serializeEnumField(serializer, "anchor", m_anchor, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8});
}

void UIControllerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent_Template");
    UIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent_Template");
    serializer->Serialize("labels", m_labels, flags);
    serializer->Serialize("labelActorPath", m_labelActorPath);
}

void UIControllerComponent::onFinalizeLoad()
{
    UIComponent::onFinalizeLoad();
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
}

void UIControllerComponent::onBecomeActive()
{
    UIComponent::onBecomeActive();
    const auto* t = getTemplateAs<UIControllerComponent_Template>();
    if (m_actor == nullptr || t == nullptr)
        return;
    m_labelSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), t->m_labelActorPath,
                                  t->m_labels.size(), 8);
    SpawnTextActors();
}

void UIControllerComponent::onBecomeInactive()
{
    UIComponent::onBecomeInactive();
    DespawnTextActors();
}

void UIControllerComponent::SpawnTextActors()
{
    const auto* t = getTemplateAs<UIControllerComponent_Template>();
    if (t == nullptr || !m_labelSpawner.isRegistered())
        return;
    m_spawnedLabels.clear();
    for (u32 i = 0; i < t->m_labels.size(); ++i)
    {
        // Placed on the picture when it enters the scene, on its bone after.
        ActorSpawner::Spawn& spawn = m_labelSpawner.spawnActor();
        if (m_actor != nullptr)
            spawn.m_position = Vec3d(m_actor->get2DPos().x, m_actor->get2DPos().y, m_actor->getDepth() + 1.0f);
        SpawnedText label;
        label.m_actor = spawn.m_actorRef;
        label.m_waitingForSpawn = true;
        m_spawnedLabels.push_back(label);
    }
}

void UIControllerComponent::DespawnTextActors()
{
    for (const SpawnedText& label : m_spawnedLabels)
        if (Actor* actor = label.m_actor.getActor())
            actor->requestDestruction();
    m_labelSpawner.clear();
    m_spawnedLabels.clear();
}

void UIControllerComponent::Update(f32 dt)
{
    UIComponent::Update(dt);
    const auto* t = getTemplateAs<UIControllerComponent_Template>();
    if (m_actor == nullptr || t == nullptr || !m_labelSpawner.isRegistered() || t->m_labels.empty())
        return;
    for (SpawnedText& label : m_spawnedLabels)
    {
        if (!label.m_waitingForSpawn)
            continue;
        const Actor* actor = label.m_actor.getActor();
        if (actor != nullptr && !actor->hasStatus(Pickable::Status_Loading))
        {
            UpdateButtonTextPos();
            label.m_waitingForSpawn = false;
        }
    }
    UpdateButtonTextPos();
    m_labelSpawner.update(m_actor->getScene());
}

void UIControllerComponent::UpdateButtonTextPos()
{
    const auto* t = getTemplateAs<UIControllerComponent_Template>();
    if (m_actor == nullptr || t == nullptr || m_animComponent == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    for (u32 i = 0; i < m_spawnedLabels.size() && i < t->m_labels.size(); ++i)
    {
        const SpawnedText& spawned = m_spawnedLabels[i];
        if (spawned.m_waitingForSpawn || !spawned.m_actor.isValid())
            continue;
        Actor* label = spawned.m_actor.getActor();
        const i32 bone = m_animComponent->getBoneIndex(t->m_labels[i].m_bone);
        Vec2d bonePos;
        if (label == nullptr || bone < 0 || !m_animComponent->getBonePos(static_cast<u32>(bone), bonePos))
            continue;
        const UIControllerComponent_Template::ControllerTextObject& text = t->m_labels[i];
        const Vec2d pos = m_actor->get2DPos() +
                          Vec2d(bonePos.x * scale.x * UIUnitsPerAnimUnit, bonePos.y * scale.y * -UIUnitsPerAnimUnit);
        label->setPos(Vec3d(pos.x, pos.y, m_actor->getDepth() + 1.0f));
        if (label->getParentBind() == nullptr)
            label->createParentBind(true, m_actor, Bind::Type_Root, Bind::InvalidBoneId, false, false, false, true);
        UITextBox* textBox = label->GetComponent<UITextBox>();
        if (textBox == nullptr)
            continue;
        if (text.m_locId.isValid())
            textBox->setLoc(text.m_locId);
        else
            textBox->setText(String8(MissingText));
        textBox->setColor(text.m_color);
        // The label's own values replace the label actor's layout, -1
        // included (the text area lays -1 out as 0).
        FontTextArea& area = textBox->getTextArea();
        area.m_anchor = text.m_anchor;
        area.setHAlignment(text.m_hAlignment);
        area.setVAlignment(text.m_vAlignment);
        area.setShadowOffset(Vec2d(2.0f, 2.0f));
    }
}
} // namespace ZOR
