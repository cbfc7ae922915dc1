#include "engine/actors/components/AfterFxComponent.h"

#include "core/log/Log.h"
#include "core/math/Vec2d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/hooks/ActorComponentHooks.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/resources/Resource.h"
#include "engine/scene/SceneObjectPathUtils.h"

#include <algorithm>

namespace ZOR
{
void AfterFxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

AfterFxComponent_Template::AfterFxComponent_Template()
{
    m_floatParams.resize(AFTERFX::FloatParamCount, 1.0f);
    m_intParams.resize(8, 0);
    m_vectorParams.resize(8, Vec3d(0.0f, 0.0f, 0.0f));
    m_colorParams.resize(2, Color(0.0f, 0.0f, 0.0f, 0.0f));
}

void AfterFxComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->SerializeEnum("effectType", m_effectType);
    serializer->SerializeEnum("blendMode", m_blendMode);
    serializer->Serialize("depthNear", m_depthNear);
    serializer->Serialize("depthFar", m_depthFar);
    serializer->Serialize("colorMode", m_colorMode);
    serializer->Serialize("color", m_color);
    serializer->SerializeContainerDesc("floatParams", 0, nullptr, "float", false);
    serializer->Serialize("floatParams", m_floatParams, flags);
    serializer->SerializeContainerDesc("intParams", 0, nullptr, "int", false);
    serializer->Serialize("intParams", m_intParams, flags);
    serializer->SerializeContainerDesc("vectorParams", 0, nullptr, "Vec3d", false);
    serializer->Serialize("vectorParams", m_vectorParams, flags);
    serializer->SerializeContainerDesc("colorParams", 0, nullptr, "Color", false);
    serializer->Serialize("colorParams", m_colorParams, flags);
    serializer->Serialize("inputList", m_inputList, flags);
    serializer->Serialize("floatParamInputs", m_floatParamInputs, flags);
    serializer->Serialize("colorFrom", m_colorFrom);
    serializer->Serialize("colorTo", m_colorTo);
    m_colorInput.Serialize(serializer, flags);
    serializer->Serialize("texture", m_texture);
    serializer->SerializeEnum("alphaMode", m_alphaMode);
    serializer->Serialize("radialSpread", m_radialSpread);
    serializer->Serialize("alphaDuration", m_alphaDuration);
    serializer->Serialize("fadeIn", m_fadeIn);
    serializer->Serialize("alphaEndTime", m_alphaEndTime);
    m_localBox.Serialize(serializer, flags);
    serializer->Serialize("stopAtEnd", m_stopAtEnd);
}

void AfterFxComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    if (m_texture.isEmpty() || m_actorTemplate == nullptr)
        return;
    // The actor template owns the resources its components need.
    m_textureResource =
        const_cast<Actor_Template*>(m_actorTemplate)->addResource(Resource::ResourceType_Texture, m_texture);
}

void AfterFxComponent_Template::onTemplateDelete(bool keep)
{
    if (m_textureResource.isValid() && m_actorTemplate != nullptr)
        const_cast<Actor_Template*>(m_actorTemplate)->removeResource(m_textureResource);
    m_textureResource = ResourceID::Invalid;
    ActorComponent_Template::onTemplateDelete(keep);
}

const AfterFxComponent_Template* AfterFxComponent::getAfterFxTemplate() const
{
    return getTemplateAs<AfterFxComponent_Template>();
}

void AfterFxComponent::onActorLoaded(Pickable::HotReloadType)
{
    const AfterFxComponent_Template* tpl = getAfterFxTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    m_afterFx.setTexture(0, tpl->getTextureResource());
    m_color = tpl->m_color;
    m_colorMode = tpl->m_colorMode;
    m_afterFx.m_colorMode = tpl->m_colorMode;
    m_afterFx.m_effectType = tpl->m_effectType;
    m_afterFx.m_blendMode = tpl->m_blendMode;

    // One input per declared one, every value 0.
    m_inputs.clear();
    if (!m_inputs.reserve(tpl->m_inputList.size()))
        ZOR_LOG_ERROR("after-effect component: no memory for %u inputs", tpl->m_inputList.size());
    for (const InputDesc& desc : tpl->m_inputList)
    {
        Input input;
        input.setType(desc.getType());
        input.setId(desc.getId());
        input.setValue(0u);
        m_inputs.push_back(input);
    }

    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetUintInput::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventResetAfterFxAlpha::GetClassCRCStatic(), this);
    m_link = m_actor->getComponentFromStaticClassCRC(LinkComponentHooks::LinkComponentClassId);
    m_fading = false;
    m_elapsed = 0.0f;
    updateAABB();
}

template <typename T>
bool AfterFxComponent::setInput(StringID id, T value)
{
    for (Input& input : m_inputs)
    {
        if (input.getId() == id)
        {
            input.setValue(value);
            return true;
        }
    }
    return false;
}

void AfterFxComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        // An activating trigger starts the timer, a deactivating one stops it
        // where it is.
        m_fading = static_cast<const EventTrigger*>(event)->getActivated();
    }
    else if (event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
    {
        const EventSetFloatInput* input = static_cast<const EventSetFloatInput*>(event);
        setInput(input->getInputId(), input->getValue());
    }
    else if (event->IsClassCRC(EventSetUintInput::GetClassCRCStatic()))
    {
        const EventSetUintInput* input = static_cast<const EventSetUintInput*>(event);
        setInput(input->getInputId(), input->getValue());
    }
    else if (event->IsClassCRC(EventResetAfterFxAlpha::GetClassCRCStatic()))
    {
        m_elapsed = 0.0f;
        updateAlpha(0.0f);
    }
}

void AfterFxComponent::Update(f32 dt)
{
    const AfterFxComponent_Template* tpl = getAfterFxTemplate();
    if (m_updating && tpl != nullptr)
    {
        if (tpl->m_colorInput.isValid())
        {
            const f32 t = tpl->m_colorInput.getValue(0.0f, dt, m_inputs);
            if (t >= ColorSnapHigh)
                m_color = tpl->m_colorTo;
            else if (t <= ColorSnapLow)
                m_color = tpl->m_colorFrom;
            else
                m_color = tpl->m_colorFrom * (1.0f - t) + tpl->m_colorTo * t;
        }
        if (tpl->m_effectType != 0)
        {
            if (tpl->m_effectType == 9)
                m_colorMode = 0;
            for (u32 i = 0; i < AFTERFX::FloatParamCount; ++i)
            {
                f32& param = m_afterFx.m_floatParams[i];
                if (i < tpl->m_floatParamInputs.size() && tpl->m_floatParamInputs[i].isValid())
                    param = tpl->m_floatParamInputs[i].getValue(param, dt, m_inputs);
                else if (i < tpl->m_floatParams.size())
                    param = tpl->m_floatParams[i];
            }
            m_afterFx.m_intParams = tpl->m_intParams;
            m_afterFx.m_vectorParams = tpl->m_vectorParams;
            m_afterFx.m_colorParams = tpl->m_colorParams;
        }
        if (m_fading)
        {
            setInput(StringID(ElapsedInputId), m_elapsed);
            updateAlpha(dt);
            m_elapsed += dt;
        }
    }
    updateAABB();
}

void AfterFxComponent::updateAlpha(f32 dt)
{
    const AfterFxComponent_Template* tpl = getAfterFxTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    if (tpl->m_alphaEndTime < m_elapsed + dt)
    {
        // Past the end: the frame that crosses it freezes the component when
        // asked to.
        if (m_elapsed <= tpl->m_alphaEndTime && tpl->m_stopAtEnd)
            m_updating = false;
        return;
    }
    if (tpl->m_alphaMode != AfterFxComponent_Template::AlphaMode_Linear &&
        tpl->m_alphaMode != AfterFxComponent_Template::AlphaMode_Radial)
        return;
    if (m_link == nullptr)
        return;
    auto childCount = ZOR_HOOK(linkComponentHooks(), getChildCount);
    auto childPath = ZOR_HOOK(linkComponentHooks(), getChildPath);
    if (childCount == nullptr || childPath == nullptr)
        return;

    const f32 to = tpl->m_fadeIn ? 1.0f : 0.0f;
    const f32 from = 1.0f - to;
    // A fade of no length is over at once (0 / 0 would give no alpha at all).
    f32 progress = tpl->m_alphaDuration != 0.0f ? m_elapsed / tpl->m_alphaDuration : 1.0f;
    progress = std::min(std::max(progress, 0.0f), 1.0f);
    const f32 alpha = from + progress * (to - from);
    const Vec2d centre = m_actor->get2DPos();

    // A child's handling may change the links: indices, re-checked.
    for (u32 i = 0; i < childCount(m_link); ++i)
    {
        const ObjectPath* path = childPath(m_link, i);
        Pickable* child = path != nullptr ? SceneObjectPathUtils::getObjectFromRelativePath(m_actor, *path) : nullptr;
        if (child == nullptr)
            continue;
        if (tpl->m_alphaMode == AfterFxComponent_Template::AlphaMode_Linear)
        {
            if (auto setAlpha = ZOR_HOOK(actorComponentHooks(), setAlpha))
                setAlpha(child, alpha);
        }
        else if (auto setRadialAlpha = ZOR_HOOK(actorComponentHooks(), setRadialAlpha))
        {
            setRadialAlpha(child, centre, tpl->m_radialSpread, m_elapsed, tpl->m_alphaDuration, tpl->m_fadeIn);
        }
    }
}

void AfterFxComponent::batchPrimitives(const vector<View*>&)
{
    const AfterFxComponent_Template* tpl = getAfterFxTemplate();
    if (!m_updating || tpl == nullptr || tpl->m_effectType == 0 || m_actor == nullptr)
        return;
    const f32 depthShift = 5.0f * m_actor->getDepth();
    m_afterFx.m_colorMode = m_colorMode;
    m_afterFx.m_depthFar = tpl->m_depthFar + depthShift;
    if (m_colorMode == 1)
    {
        m_afterFx.m_color = m_color;
        m_afterFx.m_depthNear = tpl->m_depthNear + depthShift;
    }
    else
    {
        m_afterFx.m_depthNear = 0.0f;
    }
}

void AfterFxComponent::updateAABB()
{
    const AfterFxComponent_Template* tpl = getAfterFxTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    const Vec2d a = tpl->m_localBox.getMin() * scale;
    const Vec2d b = tpl->m_localBox.getMax() * scale;
    const Vec2d pos = m_actor->get2DPos();
    AABB box(Vec2d(std::min(a.x, b.x), std::min(a.y, b.y)) + pos, Vec2d(std::max(a.x, b.x), std::max(a.y, b.y)) + pos);
    box.grow(pos);
    m_actor->growAABB(box);
}
} // namespace ZOR
