#include "gameplay/Components/FX/FXControllerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/FxBankComponent.h"

namespace ZOR
{
void FXControllerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("feedbackTags", m_feedbackTags, flags);
    serializer->Serialize("controls", m_controls, flags);
}

const FXControl* FXControllerComponent::getFXControlFromName(const StringID& name) const
{
    const auto* tpl = static_cast<const FXControllerComponent_Template*>(m_template);
    if (tpl == nullptr || !name.isValid())
        return nullptr;
    for (const FXControl& control : tpl->m_controls)
    {
        if (control.m_name == name)
            return &control;
    }
    return nullptr;
}

u32 FXControllerComponent::playFX(StringID name)
{
    if (getFXControlFromName(name) == nullptr)
        return InvalidHandle;
    FXInstance instance;
    instance.m_handle = m_nextHandle++;
    if (m_nextHandle == InvalidHandle)
        m_nextHandle = 0;
    instance.m_control = name;
    m_instances.push_back(instance);
    return instance.m_handle;
}

void FXControllerComponent::setFXPosFromHandle(u32 handle, const Vec3d& pos, bool hasPos)
{
    for (FXInstance& instance : m_instances)
    {
        if (instance.m_handle == handle)
        {
            instance.m_pos = pos;
            instance.m_hasPos = hasPos;
        }
    }
}

void FXControllerComponent::stopFXFromName(StringID name, bool)
{
    for (u32 i = m_instances.size(); i-- > 0;)
    {
        if (m_instances[i].m_control == name)
            m_instances.erase(m_instances.begin() + i);
    }
}

void FXControllerComponent::stopFXFromHandle(u32 handle, bool, bool, bool)
{
    for (u32 i = m_instances.size(); i-- > 0;)
    {
        if (m_instances[i].m_handle == handle)
            m_instances.erase(m_instances.begin() + i);
    }
}

void FXControllerComponent::stopAllFX(bool, bool, bool)
{
    m_instances.clear();
}

namespace
{
void feedbackNames(const Actor_Template& actorTemplate, vector<StringID>& names)
{
    for (const ActorComponent_Template* component : actorTemplate.getComponentTemplates())
    {
        if (component != nullptr && component->IsClassCRC(FXControllerComponent_Template::GetClassCRCStatic()))
        {
            for (const StringID& name :
                 static_cast<const FXControllerComponent_Template*>(component)->getFeedbackTags())
                names.push_back(name);
            return;
        }
    }
}
} // namespace

void installFxControllerHooks()
{
    setFxControllerFeedbackNamesHook(&feedbackNames);
}
bool FXControllerComponent::isPlayingFromHandle(u32 handle) const
{
    if (handle == InvalidHandle)
        return false;
    for (const FXInstance& instance : m_instances)
        if (instance.m_handle == handle)
            return true;
    return false;
}
} // namespace ZOR
