#include "LKF/Components/LKF_ComicsTextBoxComponent.h"

#include "LKF/GPE/GenericDetectorComponent.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void installLKFComponentHooks()
{
    addTextColorReceiver<LKF_ComicsTextBoxComponent>();
    TextAreaActorHost::addDepthReceiver(
        LKF_ComicsTextBoxComponent::GetClassCRCStatic(), [](ActorComponent* component, f32 depth)
        { static_cast<LKF_ComicsTextBoxComponent*>(component)->m_instanceDepthOffset = depth; });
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
    m_text.m_literalText = String8("Text");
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
    const auto fields = [&]
    {
        serializeTextBoxPlacement(serializer, m_styleIndex, m_offset, m_scale, m_area, m_maxWidth);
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
    };
    serializeTextBoxFields(*this, serializer, flags, fields);
}

const LKF_ComicsTextBoxComponent_Template* LKF_ComicsTextBoxComponent::getComicsTemplate() const
{
    return getTemplateAs<LKF_ComicsTextBoxComponent_Template>();
}

void LKF_ComicsTextBoxComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    UIComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    loadWorldTextArea(m_textArea, *m_actor, m_offset, m_area, m_fitMode == Fit_Scale, m_maxWidth, m_scrollSpeed,
                      m_scrollPause);
    m_textArea.setOwner(m_actor);
    m_textArea.setText(m_text.getText(m_actor));
    registerTextBoxEvents(*m_actor, this);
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
    m_textArea.setOwner(m_actor);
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
    m_textArea.setText(textBoxLocalisedText(locId));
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
    return scaleToFitFactor(m_textArea, m_area);
}

void LKF_ComicsTextBoxComponent::applyScaleFit()
{
    if (m_fitMode != Fit_Scale)
        return;
    const f32 s = scaleFitFactor();
    if (s == 1.0f)
        return;
    m_textScale = m_textScale * s;
    m_textArea.setLocalScale(m_textScale);
    m_textArea.Update(0.0f);
}

void LKF_ComicsTextBoxComponent::fitFontSize()
{
    shrinkFontToBox(m_textArea, m_fitDirty, m_baseFontSize, m_area, FitSteps);
}

void LKF_ComicsTextBoxComponent::updateText(f32 dt)
{
    if (m_actor == nullptr)
        return;
    m_textScale = localScale();
    placeTextAreaOnActor(m_textArea, *m_actor, m_offset, m_offsetFactor, m_extraOffset, 0.001f, m_textScale,
                         m_actor->getAngle() + m_angleOffset);
    m_textArea.Update(dt);
    if (m_fitMode == Fit_ShrinkFont)
        fitFontSize();
    applyScaleFit();
    m_actor->growAABB(m_textArea.getAABB(false));
}

void LKF_ComicsTextBoxComponent::updateAlpha(f32 dt)
{
    if (stepFade(m_alpha, m_alphaStart, m_alphaTarget, m_fadeTimer, m_fadeDuration, dt))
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
    applyScaleFit();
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
        return;
    }
    // A text set by event keeps the size found for the previous text (no
    // refit).
    takeTextAreaEvent(m_textArea, event, m_actor);
}
} // namespace ZOR
