#include "core/serializer/CSerializerObject.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIRemoteScreen.h"

#include <initializer_list>

namespace ZOR
{
void UIItemBasic::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItem");
    UIItem::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItem");
    serializer->Serialize("downTextStyle", m_downTextStyle);
    serializer->SerializeContainerDesc("selectedAmvAnims", 0, nullptr, "StringID", false);
    serializer->Serialize("selectedAmvAnims", m_selectedAmvAnims, flags);
    serializer->Serialize("linkedPath", m_linkedPath);
    if (serializer->OpenGroup("validateSender"))
    {
        m_validateSender.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("validateSender2"))
    {
        m_validateSender2.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

void UIItemBasic_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItem_Template");
    UIItem_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItem_Template");
    serializer->Serialize("pulseSelectedLevel", m_pulseSelectedLevel);
    serializer->Serialize("pulsePeak", m_pulsePeak);
    serializer->Serialize("pulsePeriod", m_pulsePeriod);
    serializer->Serialize("pulseLevelSpeed", m_pulseLevelSpeed);
    serializer->Serialize("highlightSelectedLevel", m_highlightSelectedLevel);
    serializer->Serialize("highlightPeak", m_highlightPeak);
    serializer->Serialize("highlightPeriod", m_highlightPeriod);
    serializer->Serialize("highlightLevelSpeed", m_highlightLevelSpeed);
    serializer->Serialize("shakeScale", m_shakeScale);
    serializer->Serialize("shakeDuration", m_shakeDuration);
    serializer->Serialize("shakeCount", m_shakeCount);
    serializer->Serialize("animUnselected", m_animUnselected);
    serializer->Serialize("animSelected", m_animSelected);
    serializer->Serialize("animLocked", m_animLocked);
    serializer->Serialize("animateScale", m_animateScale);
    serializer->Serialize("textEffectUnselected", m_textEffectUnselected);
    serializer->Serialize("textEffectSelected", m_textEffectSelected);
    serializer->Serialize("selectColor", m_selectColor);
    serializer->Serialize("lockColor", m_lockColor);
    serializer->Serialize("unselectColor", m_unselectColor);
    serializer->Serialize("lockedTextAlpha", m_lockedTextAlpha);
    serializer->Serialize("lockedAlpha", m_lockedAlpha);
    serializer->Serialize("renderBoxColorBlend", m_renderBoxColorBlend);
    serializer->Serialize("unselectedScale", m_unselectedScale);
    serializer->Serialize("materialAngleSelected", m_materialAngleSelected);
    serializer->Serialize("materialAngleUnselected", m_materialAngleUnselected);
    serializer->Serialize("actorIconSelected", m_actorIconSelected);
    serializer->Serialize("actorIconUnselected", m_actorIconUnselected);
    serializer->Serialize("invertDownShadow", m_invertDownShadow);
    serializer->Serialize("validateSound", m_validateSound);
    serializer->Serialize("selectSound", m_selectSound);
    serializer->Serialize("lockedValidateSound", m_lockedValidateSound);
}

namespace
{
const UIItemBasic_Template& defaultBasicTemplate()
{
    static const UIItemBasic_Template s_default;
    return s_default;
}
} // namespace

const UIItemBasic_Template* UIItemBasic::getBasicTemplate() const
{
    return m_template != nullptr ? getTemplateAs<UIItemBasic_Template>() : &defaultBasicTemplate();
}

StringID UIItemBasic::getAnimSelected() const
{
    return getBasicTemplate()->m_animSelected;
}

StringID UIItemBasic::getAnimUnselected() const
{
    return getBasicTemplate()->m_animUnselected;
}

StringID UIItemBasic::getAnimLocked() const
{
    return getBasicTemplate()->m_animLocked;
}

Color UIItemBasic::getSelectColor() const
{
    return getBasicTemplate()->m_selectColor;
}

Color UIItemBasic::getUnselectColor() const
{
    return getBasicTemplate()->m_unselectColor;
}

Color UIItemBasic::getLockColor() const
{
    return getBasicTemplate()->m_lockColor;
}

void UIItemBasic::setAnim(const StringID& anim)
{
    if (m_animComponent != nullptr && anim.isValid())
        m_animComponent->setAnim(anim);
}

void UIItemBasic::playMenuSound(const StringID& sound) const
{
    if (UIMenuManager* manager = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr)
        manager->playSound(sound, StringID(), m_actor);
}

void UIItemBasic::onActorLoaded(Pickable::HotReloadType hotReload)
{
    UIItem::onActorLoaded(hotReload);
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    m_amvComponent = m_actor != nullptr ? m_actor->GetComponent<AnimMeshVertexComponent>() : nullptr;
    m_renderBox = m_actor != nullptr ? m_actor->GetComponent<RenderBoxComponent>() : nullptr;
    m_textBox = m_actor != nullptr ? m_actor->GetComponent<UITextBox>() : nullptr;
    m_validateSender.init(m_actor, false);
    m_validateSender2.init(m_actor, false);
    const UIItemBasic_Template* t = getBasicTemplate();
    m_scalePulse.setup(1.0f, t->m_pulseSelectedLevel, t->m_pulsePeak, t->m_pulsePeriod, t->m_pulseLevelSpeed);
    m_scalePulse.reset();
    m_highlightPulse.setup(0.0f, t->m_highlightSelectedLevel, t->m_highlightPeak, t->m_highlightPeriod,
                           t->m_highlightLevelSpeed);
    m_highlightPulse.reset();
    if (t->m_shakeDuration != 0.0f)
    {
        m_activateShake.setup(1.0f, t->m_shakeScale, t->m_shakeDuration, t->m_shakeCount);
        m_activateShake.reset();
    }
}

void UIItemBasic::onFinalizeLoad()
{
    UIItem::onFinalizeLoad();
    if (m_renderBox != nullptr)
        m_restShadowOffset = m_renderBox->getBoxShadowOffset();
    if (m_textBox != nullptr && !isRemoteUI())
    {
        const UIItemBasic_Template* t = getBasicTemplate();
        for (const StringID& icon : {t->m_actorIconUnselected, t->m_actorIconSelected})
            if (icon.isValid())
                m_textBox->useActorIcon(icon, true);
        m_textBox->setActorIcon(t->m_actorIconUnselected);
    }
    // Re-apply the looks: each bit is flipped so that its hook sees a change.
    for (u32 bit :
         {static_cast<u32>(UIState_Selected), static_cast<u32>(UIState_Down), static_cast<u32>(UIState_Locked)})
    {
        const bool was = hasState(bit);
        setStateBits(bit, !was);
        if (bit == UIState_Selected)
            onSelected(was);
        else if (bit == UIState_Down)
            onDown(was);
        else
            onLocked(was);
    }
}

bool UIItemBasic::onValidate(bool pressed, i32 controller)
{
    if (pressed)
    {
        const UIItemBasic_Template* t = getBasicTemplate();
        if (hasState(UIState_Locked))
            playMenuSound(t->m_lockedValidateSound);
        else
        {
            playMenuSound(t->m_validateSound);
            m_validateSender.sendEvent(nullptr, false);
            m_validateSender2.sendEvent(nullptr, false);
        }
    }
    return UIItem::onValidate(pressed, controller);
}

bool UIItemBasic::onSelected(bool selected)
{
    if (!UIItem::onSelected(selected))
        return false;
    setAnim(selected ? getAnimSelected() : getAnimUnselected());
    const UIItemBasic_Template* t = getBasicTemplate();
    if (m_renderBox != nullptr)
    {
        m_renderBox->m_uvRotation = selected ? t->m_materialAngleSelected : t->m_materialAngleUnselected;
        m_renderBox->m_refreshUVAnim = true;
    }
    if (m_textBox != nullptr)
    {
        m_textBox->setEffect(selected ? t->m_textEffectSelected : t->m_textEffectUnselected, true);
        m_textBox->setActorIcon(selected ? t->m_actorIconSelected : t->m_actorIconUnselected);
    }
    const StringID sound = t->m_selectSound;
    if (selected && sound.getId() != 0)
        playMenuSound(sound);
    m_amvRefreshPending = true;
    return true;
}

bool UIItemBasic::onLocked(bool locked)
{
    setAnim(locked ? getAnimLocked() : getAnimUnselected());
    return UIItem::onLocked(locked);
}

bool UIItemBasic::onDown(bool down)
{
    if (!UIItem::onDown(down))
        return false;
    if (m_textBox != nullptr)
        m_textBox->setStyle(down ? m_downTextStyle : UITextBox::NoStyle);
    if (m_renderBox != nullptr && m_renderBox->isShadowOn() && m_actor != nullptr)
    {
        // The item sits on its shadow while down (or, inverted, while up):
        // moving onto the shadow goes by +offset and hides it, leaving it by
        // -offset and shows it again.
        const Vec2d scale = m_actor->getScale();
        const Vec2d offset(m_restShadowOffset.x * scale.x, m_restShadowOffset.y * scale.y);
        const bool onShadow = down != getBasicTemplate()->m_invertDownShadow;
        setAbsolutePosition(getAbsolutePosition() + (onShadow ? offset : offset * -1.0f), false);
        m_renderBox->setShadowOffset(onShadow ? Vec3d(0.0f, 0.0f, 0.0f) : m_restShadowOffset);
    }
    return true;
}

bool UIItemBasic::onActivating(bool activating, i32 controller)
{
    if (!UIItem::onActivating(activating, controller))
        return false;
    if (getBasicTemplate()->m_shakeDuration != 0.0f)
        m_activateShake.reset();
    return true;
}

bool UIItemBasic::onIsActivating(f32 dt)
{
    const UIItemBasic_Template* t = getBasicTemplate();
    if (t->m_shakeDuration == 0.0f || m_actor == nullptr)
        return false;
    const bool running = m_activateShake.update(dt);
    const f32 value = m_activateShake.getValue();
    m_actor->setScale((t->m_animateScale ? getBaseScale() : m_actor->getScale()) * value);
    return running;
}

void UIItemBasic::Update(f32 dt)
{
    UIItem::Update(dt);
    if (m_actor == nullptr)
        return;
    const UIItemBasic_Template* t = getBasicTemplate();
    const bool selected = hasState(UIState_Selected);
    const bool activating = hasState(UIState_Activating);
    const bool advance = !(selected && activating);
    if (advance && m_scalePulse.update(!selected, dt) && t->m_animateScale)
    {
        Vec2d scale = getBaseScale();
        if (!selected)
            scale = scale * t->m_unselectedScale;
        m_actor->setScale(scale * m_scalePulse.getValue());
    }
    if (advance && m_highlightPulse.update(!selected, dt) && m_renderBox != nullptr && m_renderBox->isHighlightOn())
        m_renderBox->setHighlightAlpha(m_highlightPulse.getValue());

    const bool locked = hasState(UIState_Locked);
    m_shownColor = selected ? getSelectColor() : (locked ? getLockColor() : getUnselectColor());
    // The locked look flags every animation slot of the mesh-vertex
    // component.
    if (!selected && locked && m_amvComponent != nullptr)
    {
        for (u32 slot = 0; slot < m_amvComponent->getSlotCount(); ++slot)
            m_amvComponent->setSlotValue(slot, 1u);
    }
    // The state colour, its alpha included, tints the animation component
    // (the render box takes it only through its blend below).
    if (m_animComponent != nullptr)
    {
        GFXPrimitiveParam param = m_animComponent->getGFXPrimitiveParam();
        param.m_colorFactor = m_shownColor;
        m_animComponent->setGFXPrimitiveParam(param);
    }
    if (m_renderBox != nullptr && t->m_renderBoxColorBlend > 0.0f)
        m_renderBox->setColor(m_shownColor, t->m_renderBoxColorBlend);
    // An item told not to use the locked alphas leaves its alphas alone.
    if (m_useLockedItemTextAlpha)
    {
        const bool lockedLook = locked && !hasState(UIState_LockedByScreen);
        const f32 alpha = lockedLook ? t->m_lockedAlpha : 1.0f;
        const f32 textAlpha = lockedLook ? t->m_lockedTextAlpha : 1.0f;
        m_shownAlpha = alpha;
        // The graphic alpha is written every update, so that it holds whoever
        // else wrote one, except while a show or hide transition runs: the
        // transition sends the graphics their alpha itself (the fade, or 0
        // while the element is too small to be seen), and the item's alpha
        // would undo it. The update that ends a show writes it again.
        if (!(getUseTransition() && getIsInTransition()))
        {
            GraphicComponent* texture = m_actor->GetComponent<TextureGraphicComponent>();
            for (GraphicComponent* graphic :
                 {static_cast<GraphicComponent*>(m_animComponent), static_cast<GraphicComponent*>(m_renderBox),
                  static_cast<GraphicComponent*>(m_amvComponent), texture})
                if (graphic != nullptr)
                    graphic->setAlpha(m_shownAlpha);
        }
        if (m_textBox != nullptr && textAlpha != m_textBox->getAlpha())
            m_textBox->setAlpha(textAlpha);
    }

    if (m_amvRefreshPending && m_amvComponent != nullptr && m_actor->isPhysicalReady())
    {
        const u32 slots = std::min(m_amvComponent->getSlotCount(), m_selectedAmvAnims.size());
        for (u32 i = 0; i < slots; ++i)
        {
            if (m_selectedAmvAnims[i].isValid())
                m_amvComponent->setAMVAnimByName(i, selected ? m_selectedAmvAnims[i] : StringID());
        }
        m_amvRefreshPending = false;
    }
}
} // namespace ZOR
