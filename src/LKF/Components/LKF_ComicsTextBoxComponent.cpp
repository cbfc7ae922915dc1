#include "LKF/Components/LKF_ComicsTextBoxComponent.h"

#include "LKF/GPE/GenericDetectorComponent.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponentHooks.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
void comicsSetAlpha(ActorComponent* component, f32 alpha)
{
    static_cast<LKF_ComicsTextBoxComponent*>(component)->setAlpha(alpha);
}

void comicsSetColor(ActorComponent* component, const Color& color)
{
    static_cast<LKF_ComicsTextBoxComponent*>(component)->setColor(color);
}

String8 localisedText(const LocalisationId& id)
{
    Singletons* registry = Singletons::m_this;
    const LocalisationManager* localisation = registry != nullptr ? registry->m_localisationManager : nullptr;
    return localisation != nullptr ? localisation->getText(id) : String8("<INVALID>");
}
} // namespace

void installLKFComponentHooks()
{
    ColorAlphaReceiver receiver;
    receiver.classId = LKF_ComicsTextBoxComponent::GetClassCRCStatic();
    receiver.setAlpha = &comicsSetAlpha;
    receiver.setColor = &comicsSetColor;
    addColorAlphaReceiver(receiver);
    installGenericDetectorHooks();
}

// ---- template

LKF_ComicsTextBoxComponent_Template::LKF_ComicsTextBoxComponent_Template()
{
    m_styles.push_back(FontTextArea::Style());
}

void LKF_ComicsTextBoxComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent_Template");
    UIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent_Template");
    serializer->Serialize("styles", m_styles, flags);
    serializer->Serialize("depthOffset", m_depthOffset);
}

void LKF_ComicsTextBoxComponent_Template::onTemplateLoaded(bool keep)
{
    UIComponent_Template::onTemplateLoaded(keep);
    setStylesLoaded(m_styles, true, *this);
}

void LKF_ComicsTextBoxComponent_Template::onTemplateDelete(bool keep)
{
    setStylesLoaded(m_styles, false, *this);
    UIComponent_Template::onTemplateDelete(keep);
}

// ---- component

LKF_ComicsTextBoxComponent::LKF_ComicsTextBoxComponent()
{
    m_text.m_literal = String8("Text");
    m_textArea.setIsActive(false);
    m_textArea.setActorHost(&m_actorHost);
}

LKF_ComicsTextBoxComponent::~LKF_ComicsTextBoxComponent()
{
    m_textArea.clear();
    m_textArea.setActorHost(nullptr);
}

void LKF_ComicsTextBoxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIComponent");
    UIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("styleIndex", m_styleIndex);
        serializer->Serialize("offset", m_offset);
        serializer->Serialize("scale", m_scale);
        serializer->Serialize("area", m_area);
        serializer->Serialize("maxWidth", m_maxWidth);
        m_text.Serialize(serializer, flags);
        // Older data asked for the scaling fit by a flag of its own.
        if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        {
            bool fitToBox = false;
            serializer->Serialize("fitToBox", fitToBox);
            if (serializer->isReading() && fitToBox)
                m_fitMode = Fit_Scale;
        }
        serializer->endMeetsConditionFlags();
        serializer->SerializeEnum("fitMode", m_fitMode);
        serializer->Serialize("scrollSpeed", m_scrollSpeed);
        serializer->Serialize("scrollPause", m_scrollPause);
        serializer->Serialize("color", m_color);
        serializer->SerializeEnum("hAlignment", m_hAlignment);
        serializer->SerializeEnum("vAlignment", m_vAlignment);
        serializer->Serialize("instanceDepthOffset", m_instanceDepthOffset);
    }
    serializer->endMeetsConditionFlags();
}

const LKF_ComicsTextBoxComponent_Template* LKF_ComicsTextBoxComponent::getComicsTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(LKF_ComicsTextBoxComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const LKF_ComicsTextBoxComponent_Template*>(m_template);
}

void LKF_ComicsTextBoxComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    UIComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_textArea.m_screenSpace = false;
    Vec2d offset = m_offset;
    m_actor->transformLocalVectorToWorld(offset);
    const Vec2d position = m_actor->get2DPos() + offset;
    m_textArea.setPosition(Vec3d(position.x, position.y, m_textArea.getPosition().z));
    m_actorHost.setOwner(m_actor);
    m_textArea.setArea(m_fitMode == Fit_Scale ? Vec2d(-1.0f, -1.0f) : m_area);
    m_textArea.setMaxWidth(m_maxWidth);
    m_textArea.m_autoScrollSpeed = m_scrollSpeed;
    m_textArea.m_autoScrollPause = m_scrollPause;
    m_textArea.setText(m_text.getText(m_actor));
    m_actor->registerEvent(EventViewportVisibility::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventShow::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetText::GetClassCRCStatic(), this);
}

void LKF_ComicsTextBoxComponent::onFinalizeLoad()
{
    UIComponent::onFinalizeLoad();
    setStyle(m_styleIndex);
}

void LKF_ComicsTextBoxComponent::onStartDestroy(bool hotReload)
{
    UIComponent::onStartDestroy(hotReload);
    m_textArea.clear();
}

void LKF_ComicsTextBoxComponent::onBecomeActive()
{
    UIComponent::onBecomeActive();
    m_textArea.setIsActive(true);
    m_actorHost.setOwner(m_actor);
}

void LKF_ComicsTextBoxComponent::onBecomeInactive()
{
    UIComponent::onBecomeInactive();
    m_textArea.setIsActive(false);
}

void LKF_ComicsTextBoxComponent::onResourceLoaded()
{
    updateText(0.0f);
}

// ---- style, colour and text

void LKF_ComicsTextBoxComponent::setStyle(u32 index)
{
    if (index == NoStyle)
        index = m_styleIndex;
    const LKF_ComicsTextBoxComponent_Template* tpl = getComicsTemplate();
    if (tpl != nullptr && index < tpl->m_styles.size())
    {
        m_textArea.setStyle(tpl->m_styles[index]);
        m_fitDirty = true;
        m_baseFontSize = m_textArea.getSize();
        if (UITextBox::isColorSet(m_color))
            m_textArea.setColor(m_color);
        if (m_hAlignment != FONT_ALIGN_NONE)
            m_textArea.setHAlignment(m_hAlignment);
        if (m_vAlignment != FONT_ALIGN_NONE)
            m_textArea.setVAlignment(m_vAlignment);
    }
    m_currentStyle = index;
}

void LKF_ComicsTextBoxComponent::setColor(Color color)
{
    m_textArea.setColor(color);
}

void LKF_ComicsTextBoxComponent::setAlpha(f32 alpha)
{
    m_alpha = m_alphaStart = m_alphaTarget = alpha;
    m_fadeTimer = 0.0f;
    m_textArea.m_alpha = alpha;
}

void LKF_ComicsTextBoxComponent::setText(const String8& text)
{
    m_textArea.setText(text);
    m_fitDirty = true;
}

void LKF_ComicsTextBoxComponent::setLoc(const LocalisationId& locId)
{
    m_textArea.setText(localisedText(locId));
    m_fitDirty = true;
}

// ---- per frame

Vec2d LKF_ComicsTextBoxComponent::localScale() const
{
    const Vec2d actorScale = m_actor->getScale();
    return Vec2d(m_scale.x * actorScale.x * m_offsetFactor.x, actorScale.y * m_scale.y * m_offsetFactor.y);
}

f32 LKF_ComicsTextBoxComponent::scaleFitFactor() const
{
    const AABB box = m_textArea.getLocalAABB();
    const f32 w = box.getWidth();
    const f32 h = box.getHeight();
    const f32 sx = m_area.x >= 0.0f && m_area.x < w ? m_area.x / w : 1.0f;
    const f32 sy = m_area.y >= 0.0f && m_area.y < h ? m_area.y / h : sx;
    return sy <= sx ? sy : sx;
}

void LKF_ComicsTextBoxComponent::fitFontSize()
{
    if (!m_fitDirty || m_area.x < 0.0f || m_area.y < 0.0f || m_textArea.isWorkPending())
        return;
    if (m_baseFontSize == 0.0f)
        m_baseFontSize = m_textArea.getSize();
    m_fitDirty = false;
    m_textArea.shrinkToHeight(m_baseFontSize, m_area.y, FitSteps);
}

void LKF_ComicsTextBoxComponent::updateText(f32 dt)
{
    if (m_actor == nullptr)
        return;
    Vec2d offset(m_offset.x * m_offsetFactor.x + m_extraOffset.x, m_offset.y * m_offsetFactor.y + m_extraOffset.y);
    m_actor->transformLocalVectorToWorld(offset);
    const Vec3d pos = m_actor->getPos();
    m_textArea.setPosition(Vec3d(pos.x + offset.x, pos.y + offset.y, pos.z + 0.001f));
    m_textScale = localScale();
    m_textArea.setLocalScale(m_textScale);
    m_textArea.setLocalAngle(m_actor->getAngle() + m_angleOffset);
    if (const WorldUpdateElement* element = m_actor->getWorldUpdateElement())
        m_textArea.m_ownerUpdateState = element->m_viewMask;
    m_textArea.Update(dt);
    if (m_fitMode == Fit_ShrinkFont)
        fitFontSize();
    if (m_fitMode == Fit_Scale)
    {
        const f32 s = scaleFitFactor();
        if (s != 1.0f)
        {
            m_textScale = m_textScale * s;
            m_textArea.setLocalScale(m_textScale);
            m_textArea.Update(0.0f);
        }
    }
    m_actor->growAABB(m_textArea.getAABB(false));
}

void LKF_ComicsTextBoxComponent::updateAlpha(f32 dt)
{
    if (!(m_fadeTimer > 0.0f && m_fadeDuration > 0.0f))
        return;
    m_fadeTimer -= dt;
    if (m_fadeTimer <= 0.0f)
        m_alpha = m_alphaTarget;
    else
        m_alpha = m_alphaStart + (1.0f - m_fadeTimer / m_fadeDuration) * (m_alphaTarget - m_alphaStart);
    m_textArea.m_alpha = m_alpha;
}

void LKF_ComicsTextBoxComponent::Update(f32 dt)
{
    UIComponent::Update(dt);
    updateText(dt);
    updateAlpha(dt);
}

void LKF_ComicsTextBoxComponent::onScaleChanged(const Vec2d& oldScale, const Vec2d& newScale)
{
    UIComponent::onScaleChanged(oldScale, newScale);
    if (m_actor == nullptr)
        return;
    m_textScale = localScale();
    m_textArea.setLocalScale(m_textScale);
    m_textArea.Update(0.0f);
    if (m_fitMode == Fit_Scale)
    {
        const f32 s = scaleFitFactor();
        if (s != 1.0f)
        {
            m_textScale = m_textScale * s;
            m_textArea.setLocalScale(m_textScale);
            m_textArea.Update(0.0f);
        }
    }
    m_actor->growAABB(m_textArea.getAABB(false));
}

void LKF_ComicsTextBoxComponent::batchPrimitives(const vector<View*>& views)
{
    if (m_actor == nullptr)
        return;
    const LKF_ComicsTextBoxComponent_Template* tpl = getComicsTemplate();
    m_textArea.Draw(views, (tpl != nullptr ? tpl->m_depthOffset : 0.0f) + m_instanceDepthOffset, m_actor->getRef());
}

// ---- events

void LKF_ComicsTextBoxComponent::onEvent(Event* event)
{
    UIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
    {
        const EventShow* show = static_cast<const EventShow*>(event);
        m_alphaStart = m_alpha;
        m_alphaTarget = show->getAlpha();
        if (show->getFadeDuration() <= 0.0f)
        {
            setAlpha(m_alphaTarget);
            return;
        }
        m_fadeDuration = m_fadeTimer = show->getFadeDuration();
    }
    else if (event->IsClassCRC(EventViewportVisibility::GetClassCRCStatic()))
    {
        m_textArea.setViewportVisibility(static_cast<const EventViewportVisibility*>(event)->getViewMask());
    }
    else if (event->IsClassCRC(EventSetText::GetClassCRCStatic()))
    {
        // The size found for the previous text stays (no refit).
        m_textArea.setText(static_cast<const EventSetText*>(event)->getText().getText(m_actor));
    }
}
} // namespace ZOR
