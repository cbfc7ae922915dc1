#include "gameplay/Components/UI/TextBoxComponents.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UITextManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ColorAlphaReceivers.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cstring>

namespace ZOR
{
namespace
{
const ActorIcon* findIconConfig(const StringID& name)
{
    const UITextManager* manager = UITextManager::get();
    return manager != nullptr ? manager->getActorIcon(name) : nullptr;
}

ActorSpawnPoolManager* spawnPools()
{
    Singletons* registry = Singletons::m_this;
    ActorsManager* actors = registry != nullptr ? registry->m_actorsManager : nullptr;
    return actors != nullptr ? ActorSpawnPoolManager::of(*actors) : nullptr;
}

u32 currentLanguage()
{
    Singletons* registry = Singletons::m_this;
    const LocalisationManager* localisation = registry != nullptr ? registry->m_localisationManager : nullptr;
    return static_cast<u32>(localisation != nullptr ? localisation->getTextLanguage() : ZOR_LANGUAGE_UNKNOWN);
}

// The UI text box and the world text box templates cook alike: the UI
// template, the styles, what the kind adds (the UI box: the actors it spawns
// first), the depth. Their styles load after the UI template's resources and
// unload before them.
template <typename StyledTemplate, typename Extra>
void serializeStyledTemplate(StyledTemplate& tpl, CSerializerObject* serializer, u32 flags, Extra&& extra)
{
    serializer->OpenGroupSuper("UIComponent_Template");
    tpl.UIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent_Template");
    serializer->Serialize("styles", tpl.m_styles, flags);
    extra();
    serializer->Serialize("depth", tpl.m_depth);
}

template <typename StyledTemplate>
void loadStyledTemplate(StyledTemplate& tpl, bool keep)
{
    tpl.UIComponent_Template::onTemplateLoaded(keep);
    setStylesLoaded(tpl.m_styles, true, tpl);
}

template <typename StyledTemplate>
void deleteStyledTemplate(StyledTemplate& tpl, bool keep)
{
    setStylesLoaded(tpl.m_styles, false, tpl);
    tpl.UIComponent_Template::onTemplateDelete(keep);
}
} // namespace

// ---- UITextBox_Template

UITextBox_Template::UITextBox_Template()
{
    m_styles.push_back(FontTextArea::Style());
}

void UITextBox_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeStyledTemplate(*this, serializer, flags,
                            [&] { serializer->Serialize("preSpawnedActors", m_preSpawnedActors, flags); });
}

void UITextBox_Template::onTemplateLoaded(bool keep)
{
    loadStyledTemplate(*this, keep);
}

void UITextBox_Template::onTemplateDelete(bool keep)
{
    deleteStyledTemplate(*this, keep);
}

// ---- UITextBox

UITextBox::UITextBox()
{
    m_textArea.setIsActive(false);
    m_textArea.setActorHost(&m_actorHost);
}

UITextBox::~UITextBox()
{
    // The area's actors go through the host before it goes.
    m_textArea.clear();
    m_textArea.setActorHost(nullptr);
}

void UITextBox::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    const auto fields = [&]
    {
        serializer->Serialize("styleIndex", m_styleIndex);
        serializer->Serialize("offset", m_offset);
        serializer->Serialize("depthOffset", m_depthOffset);
        serializer->Serialize("scale", m_scale);
        serializer->Serialize("area", m_area);
        serializer->Serialize("maxWidth", m_maxWidth);
        serializer->Serialize("text", m_text);
        m_locId.Serialize(serializer, "locId");
        serializer->Serialize("colorOverride", m_colorOverride);
        // Older data named the scaling fit by a flag of its own.
        if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        {
            bool scaleToFit = m_fitMode == Fit_Scale;
            serializer->Serialize("scaleToFit", scaleToFit);
            if (serializer->isReading() && scaleToFit)
                m_fitMode = Fit_Scale;
        }
        serializer->endMeetsConditionFlags();
        serializer->SerializeEnum("fitMode", m_fitMode);
        serializer->Serialize("scrollSpeed", m_scrollSpeed);
        serializer->Serialize("scrollPause", m_scrollPause);
        serializer->Serialize("scrollLoop", m_scrollLoop);
        serializer->Serialize("scrollLoopGap", m_scrollLoopGap);
        serializer->SerializeEnum("hAlignOverride", m_hAlignOverride);
        serializer->SerializeEnum("vAlignOverride", m_vAlignOverride);
        serializer->SerializeEnum("anchorOverride", m_anchorOverride);
    };
    serializeTextBoxFields(*this, serializer, flags, fields);
}

const UITextBox_Template* UITextBox::getTextBoxTemplate() const
{
    return getTemplateAs<UITextBox_Template>();
}

bool UITextBox::isColorSet(const Color& color)
{
    for (f32 channel : {color.m_r, color.m_g, color.m_b, color.m_a})
    {
        const f32 scaled = channel * 256.0f;
        if (scaled >= 1.0f)
            return true;
    }
    return false;
}

String8 UITextBox::getInitText() const
{
    return m_locId.isValid() ? textBoxLocalisedText(m_locId) : m_text;
}

void UITextBox::onActorLoaded(Pickable::HotReloadType kind)
{
    UIComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    Vec2d offset = m_offset;
    m_actor->transformLocalVectorToWorld(offset);
    const Vec2d position = getAbsolutePosition() + offset;
    m_textArea.setPosition(Vec3d(position.x, position.y, m_textArea.getPosition().z));
    m_textArea.m_screenSpace = true;
    m_textArea.setOwner(m_actor);
    m_textArea.setArea(m_fitMode == Fit_Scale ? Vec2d(-1.0f, -1.0f) : m_area);
    m_textArea.setMaxWidth(m_maxWidth);
    m_textArea.m_autoScrollSpeed = m_scrollSpeed;
    m_textArea.m_autoScrollPause = m_scrollPause;
    m_textArea.setAutoScrollXLoop(m_scrollLoop);
    m_textArea.setAutoScrollXLoopGap(m_scrollLoopGap);
    registerTextBoxEvents(*m_actor, this);
    m_textArea.setText(getInitText());
    if (currentLanguage() == ZOR_LANGUAGE_SIMPLIFIEDCHINESE &&
        std::strstr(m_actor->getUserFriendly().cStr(), "privacy") != nullptr)
        m_scale = Vec2d(1.2f, 1.2f);
}

void UITextBox::onFinalizeLoad()
{
    UIComponent::onFinalizeLoad();
    if (const UITextBox_Template* tpl = getTextBoxTemplate())
        for (const Path& path : tpl->m_preSpawnedActors)
            m_textArea.addPreSpawnedActor(path);
    setStyle(m_styleIndex);
}

void UITextBox::onStartDestroy(bool hotReload)
{
    UIComponent::onStartDestroy(hotReload);
    m_textArea.clear();
    while (!m_actorIcons.empty())
        releaseIcon(m_actorIcons.size() - 1);
}

void UITextBox::onBecomeActive()
{
    UIComponent::onBecomeActive();
    m_textArea.setIsActive(true);
    m_textArea.setOwner(m_actor);
    if (Actor* icon = iconActor(m_shownIcon))
        icon->setEnabled(true);
}

void UITextBox::onBecomeInactive()
{
    UIComponent::onBecomeInactive();
    if (Actor* icon = iconActor(m_shownIcon))
        icon->setEnabled(false);
    m_textArea.setIsActive(false);
}

// ---- style and text

void UITextBox::setStyle(u32 index)
{
    if (index == NoStyle)
        index = m_styleIndex;
    const UITextBox_Template* tpl = getTextBoxTemplate();
    if (tpl != nullptr && index < tpl->m_styles.size())
    {
        m_textArea.setStyle(tpl->m_styles[index]);
        m_refit = true;
        m_referenceFontSize = m_textArea.getSize();
        if (isColorSet(m_colorOverride))
            m_textArea.setColor(m_colorOverride);
        if (m_hAlignOverride != FONT_ALIGN_NONE)
            m_textArea.setHAlignment(m_hAlignOverride);
        if (m_vAlignOverride != FONT_ALIGN_NONE)
            m_textArea.setVAlignment(m_vAlignOverride);
        if (m_anchorOverride != AREA_ANCHOR_NONE)
            m_textArea.m_anchor = m_anchorOverride;
    }
    m_currentStyle = index;
}

void UITextBox::setBox(const Vec2d& size, i32 anchor)
{
    if (size != Vec2d(0.0f, 0.0f))
    {
        m_textArea.setArea(size);
        m_refit = true;
    }
    if (anchor != AREA_ANCHOR_NONE && m_anchorOverride != AREA_ANCHOR_NONE)
    {
        m_textArea.m_anchor = anchor;
        m_refit = true;
    }
}

void UITextBox::setFont(const Color& color, f32 size, i32 hAlignment, i32 vAlignment)
{
    if (!isColorSet(m_colorOverride))
    {
        m_textArea.setColor(color);
        m_refit = true;
    }
    if (size != 0.0f)
    {
        m_textArea.setSize(size);
        m_referenceFontSize = size;
        m_refit = true;
    }
    if (hAlignment != FONT_ALIGN_NONE && m_hAlignOverride != FONT_ALIGN_NONE)
        m_textArea.setHAlignment(hAlignment);
    if (vAlignment != FONT_ALIGN_NONE && m_vAlignOverride != FONT_ALIGN_NONE)
        m_textArea.setVAlignment(vAlignment);
}

void UITextBox::setColor(const Color& color)
{
    if (!isColorSet(m_colorOverride))
        m_textArea.setColor(color);
}

void UITextBox::setAlpha(f32 alpha)
{
    m_externalAlpha = alpha;
    applyAreaAlpha();
}

void UITextBox::applyAreaAlpha()
{
    m_textArea.m_alpha = m_externalAlpha * m_fade.m_alpha;
}

void UITextBox::setEffect(const StringID& preset, bool finishCurrent)
{
    const UITextManager* manager = UITextManager::get();
    const FontEffect_Template* effect = manager != nullptr ? manager->getFontEffect(preset) : nullptr;
    if (finishCurrent)
        m_textArea.terminateFontEffect();
    else
        m_textArea.clearFontEffects();
    m_textArea.requestTextRecompute();
    if (effect != nullptr)
        m_textArea.addFontEffect(effect, 0xFFFFFFFFu, 0xFFFFFFFFu);
    m_refit = true;
}

void UITextBox::setSize(f32 size)
{
    if (size == 0.0f)
        return;
    m_textArea.setSize(size);
    m_referenceFontSize = size;
    m_refit = true;
}

void UITextBox::setIsVisible(bool visible)
{
    m_textArea.setIsVisible(visible);
    m_refit = true;
}

void UITextBox::setActorScaleFactor(f32 factor)
{
    m_textArea.m_actorScale = factor;
    m_refit = true;
}

void UITextBox::setText(const String8& text)
{
    m_textArea.setText(text);
    m_refit = true;
}

void UITextBox::setLoc(const LocalisationId& locId)
{
    m_textArea.setText(textBoxLocalisedText(locId));
    m_refit = true;
}

// ---- events

void UITextBox::onEvent(Event* event)
{
    UIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (m_fade.startOnShow(event))
        applyAreaAlpha();
    else
        takeTextAreaEvent(m_textArea, event, m_actor);
}

// ---- per frame

void TextFade::start(f32 target, f32 duration)
{
    m_start = m_alpha;
    m_target = target;
    m_duration = duration;
    if (duration > 0.0f)
    {
        m_left = duration;
        return;
    }
    m_left = 0.0f;
    m_alpha = target;
    m_start = target;
}

bool TextFade::startOnShow(Event* event)
{
    if (!event->IsClassCRC(EventShow::GetClassCRCStatic()))
        return false;
    const EventShow* show = static_cast<const EventShow*>(event);
    start(show->getAlpha(), show->getFadeDuration());
    return true;
}

bool TextFade::step(f32 dt)
{
    return stepFade(m_alpha, m_start, m_target, m_left, m_duration, dt);
}

bool stepFade(f32& alpha, f32 start, f32 target, f32& left, f32 duration, f32 dt)
{
    if (!(left > 0.0f && duration > 0.0f))
        return false;
    left -= dt;
    if (left <= 0.0f)
        alpha = target;
    else
        alpha = start + (1.0f - left / duration) * (target - start);
    return true;
}

void TextFade::set(f32 alpha)
{
    m_alpha = alpha;
    m_start = alpha;
    m_target = alpha;
    m_left = 0.0f;
}

void setStylesLoaded(vector<FontTextArea::Style>& styles, bool loaded, const ActorComponent_Template& owner)
{
    const Actor_Template* actor = owner.getActorTemplate();
    ResourceContainer* container = actor != nullptr ? actor->getResourceContainer() : nullptr;
    for (FontTextArea::Style& style : styles)
    {
        if (loaded)
            style.onLoaded(container);
        else
            style.onUnLoaded(container);
    }
}

f32 scaleToFitFactor(const FontTextArea& area, const Vec2d& box)
{
    const AABB bounds = area.getLocalAABB();
    const f32 w = bounds.getWidth();
    const f32 h = bounds.getHeight();
    f32 factor = 1.0f;
    if (box.x >= 0.0f && w > box.x)
        factor = box.x / w;
    if (box.y >= 0.0f && h > box.y)
        factor = std::min(factor, box.y / h);
    return factor;
}

void UITextBox::place(const Vec2d& scaleFactor)
{
    const Vec2d actorScale = m_actor->getScale();
    placeTextAreaOnActor(m_textArea, *m_actor, m_offset, m_animScale, m_animOffset, m_depthOffset,
                         Vec2d(m_scale.x * actorScale.x * m_animScale.x * scaleFactor.x,
                               m_scale.y * actorScale.y * m_animScale.y * scaleFactor.y),
                         m_actor->getAngle());
}

void UITextBox::fitScale(f32 dt)
{
    const f32 factor = scaleToFitFactor(m_textArea, m_area);
    if (factor == 1.0f)
        return;
    place(Vec2d(factor, factor));
    m_textArea.Update(dt);
}

void UITextBox::fitFontSize()
{
    shrinkFontToBox(m_textArea, m_refit, m_referenceFontSize, m_area, FitSteps);
}

void shrinkFontToBox(FontTextArea& area, bool& refit, f32& referenceSize, const Vec2d& box, u32 steps)
{
    if (!refit || box.x < 0.0f || box.y < 0.0f || area.isWorkPending())
        return;
    if (referenceSize == 0.0f)
        referenceSize = area.getSize();
    refit = false;
    area.shrinkToHeight(referenceSize, box.y, steps);
}

String8 textBoxLocalisedText(const LocalisationId& id)
{
    Singletons* registry = Singletons::m_this;
    const LocalisationManager* localisation = registry != nullptr ? registry->m_localisationManager : nullptr;
    if (localisation != nullptr)
        return localisation->getText(id);
    return String8("<INVALID>");
}

void serializeTextBoxFields(UIComponent& box, CSerializerObject* serializer, u32 flags,
                            const std::function<void()>& fields)
{
    serializer->OpenGroupSuper("UIComponent");
    box.UIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        fields();
    serializer->endMeetsConditionFlags();
}

void serializeTextBoxPlacement(CSerializerObject* serializer, u32& styleIndex, Vec2d& offset, Vec2d& scale, Vec2d& area,
                               f32& maxWidth)
{
    serializer->Serialize("styleIndex", styleIndex);
    serializer->Serialize("offset", offset);
    serializer->Serialize("scale", scale);
    serializer->Serialize("area", area);
    serializer->Serialize("maxWidth", maxWidth);
}

void loadWorldTextArea(FontTextArea& area, const Actor& actor, const Vec2d& offset, const Vec2d& box, bool scaleToFit,
                       f32 maxWidth, f32 scrollSpeed, f32 scrollPause)
{
    area.m_screenSpace = false;
    Vec2d worldOffset = offset;
    actor.transformLocalVectorToWorld(worldOffset);
    const Vec3d pos = actor.getPos();
    area.setPosition(Vec3d(pos.x + worldOffset.x, pos.y + worldOffset.y, area.getPosition().z));
    area.setArea(scaleToFit ? Vec2d(-1.0f, -1.0f) : box);
    area.setMaxWidth(maxWidth);
    area.m_autoScrollSpeed = scrollSpeed;
    area.m_autoScrollPause = scrollPause;
}

void registerTextBoxEvents(Actor& actor, IEventListener* listener)
{
    actor.registerEvent(EventViewportVisibility::GetClassCRCStatic(), listener);
    actor.registerEvent(EventShow::GetClassCRCStatic(), listener);
    actor.registerEvent(EventSetText::GetClassCRCStatic(), listener);
}

void placeTextAreaOnActor(FontTextArea& area, const Actor& actor, const Vec2d& offset, const Vec2d& offsetScale,
                          const Vec2d& offsetShift, f32 depthOffset, const Vec2d& scale, f32 angle)
{
    Vec2d worldOffset(offset.x * offsetScale.x + offsetShift.x, offset.y * offsetScale.y + offsetShift.y);
    actor.transformLocalVectorToWorld(worldOffset);
    const Vec3d pos = actor.getPos();
    area.setPosition(Vec3d(pos.x + worldOffset.x, pos.y + worldOffset.y, pos.z + depthOffset));
    area.setLocalScale(scale);
    area.setLocalAngle(angle);
    if (const WorldUpdateElement* element = actor.getWorldUpdateElement())
        area.m_ownerUpdateState = element->m_viewMask;
}

bool takeTextAreaEvent(FontTextArea& area, Event* event, const Actor* actor)
{
    if (event->IsClassCRC(EventViewportVisibility::GetClassCRCStatic()))
    {
        area.setViewportVisibility(static_cast<const EventViewportVisibility*>(event)->getViewMask());
        return true;
    }
    if (event->IsClassCRC(EventSetText::GetClassCRCStatic()))
    {
        area.setText(static_cast<const EventSetText*>(event)->getText().getText(actor));
        return true;
    }
    return false;
}

void UITextBox::Update(f32 dt)
{
    UIComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    if (m_fade.step(dt))
        applyAreaAlpha();
    place(Vec2d(1.0f, 1.0f));
    m_textArea.Update(dt);
    if (m_fitMode == Fit_Scale)
        fitScale(dt);
    else if (m_fitMode == Fit_ShrinkFont)
        fitFontSize();
    updateIcons();
    m_actor->growAABB(m_textArea.getAABB(false));
}

void UITextBox::batchPrimitives2D(const vector<View*>& views)
{
    const UITextBox_Template* tpl = getTextBoxTemplate();
    if (m_actor == nullptr)
        return;
    m_textArea.Draw(views, tpl != nullptr ? tpl->m_depth : 0.0f, m_actor->getRef());
}

// ---- actor icons

Actor* UITextBox::iconActor(const StringID& name) const
{
    if (!name.isValid())
        return nullptr;
    for (const ActorIcon& icon : m_actorIcons)
        if (icon.m_name == name)
            return icon.m_actor.getActor();
    return nullptr;
}

void UITextBox::useActorIcon(const StringID& name, bool use)
{
    u32 index = 0;
    while (index < m_actorIcons.size() && m_actorIcons[index].m_name != name)
        ++index;
    if (!use)
    {
        if (index < m_actorIcons.size() && --m_actorIcons[index].m_useCount == 0)
            releaseIcon(index);
        return;
    }
    if (index < m_actorIcons.size())
    {
        ++m_actorIcons[index].m_useCount;
        return;
    }
    ActorIcon icon;
    icon.m_name = name;
    icon.m_useCount = 1;
    const ::ZOR::ActorIcon* config = findIconConfig(name);
    ActorSpawnPoolManager* pools = spawnPools();
    if (config != nullptr && pools != nullptr && m_actor != nullptr)
    {
        pools->registerForRequest(m_actor->getRef(), &m_actor->getResourceContainer(), config->actorPath, 1, 1);
        if (Actor* spawned = pools->requestSpawn(config->actorPath))
            icon.m_actor = spawned->getRef();
    }
    if (config != nullptr)
        icon.m_size = config->iconSize;
    m_actorIcons.push_back(icon);
}

void UITextBox::releaseIcon(u32 index)
{
    ActorIcon& icon = m_actorIcons[index];
    if (Actor* actor = icon.m_actor.getActor())
        actor->requestDestruction();
    const ::ZOR::ActorIcon* config = findIconConfig(icon.m_name);
    if (config != nullptr && m_actor != nullptr)
        if (ActorSpawnPoolManager* pools = spawnPools())
            pools->unregisterForRequest(m_actor->getRef(), config->actorPath);
    m_actorIcons[index] = m_actorIcons.back();
    m_actorIcons.pop_back();
}

void UITextBox::updateIcons()
{
    if (m_wantedIcon != m_shownIcon)
    {
        if (Actor* shown = iconActor(m_shownIcon))
            shown->setEnabled(false);
        if (Actor* wanted = iconActor(m_wantedIcon))
            wanted->setEnabled(true);
        m_shownIcon = m_wantedIcon;
    }
    if (!m_wantedIcon.isValid())
        return;
    const ActorIcon* icon = nullptr;
    for (const ActorIcon& entry : m_actorIcons)
        if (entry.m_name == m_wantedIcon)
            icon = &entry;
    Actor* actor = icon != nullptr ? icon->m_actor.getActor() : nullptr;
    // A fresh spawn is still loading: it joins the scene and is placed once
    // it is ready.
    if (actor == nullptr || actor->hasStatus(Pickable::Status_Loading))
        return;
    if (actor->getScene() == nullptr && m_actor->getScene() != nullptr)
    {
        m_actor->getScene()->registerPickable(actor);
        // Updated with the owner, not bound in place: the placement below
        // moves it every update, and a parent bind would put it back at
        // the place it had when bound.
        AIUtils::bindChild(m_actor, actor);
    }
    const f32 fontSize = m_textArea.getSize();
    const Vec2d offset =
        icon->m_size != 0.0f ? Vec2d(icon->m_offset.x - fontSize / 2.0f, icon->m_offset.y) : icon->m_offset;
    Vec3d position;
    Vec2d scale(1.0f, 1.0f);
    f32 angle = 0.0f;
    m_textArea.getFirstCharPos(position, scale, angle, offset);
    const f32 k = icon->m_size != 0.0f ? fontSize / icon->m_size : 1.0f;
    actor->setAngleAndPos(angle, position);
    actor->setScale(Vec2d(scale.x * k, scale.y * k));
    EventShow show(m_externalAlpha * m_fade.m_alpha, 0.0f);
    actor->onEvent(&show);
}

// ---- TextBoxComponent_Template

TextBoxComponent_Template::TextBoxComponent_Template()
{
    m_styles.push_back(FontTextArea::Style());
}

void TextBoxComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeStyledTemplate(*this, serializer, flags, [] {});
}

void TextBoxComponent_Template::onTemplateLoaded(bool keep)
{
    loadStyledTemplate(*this, keep);
}

void TextBoxComponent_Template::onTemplateDelete(bool keep)
{
    deleteStyledTemplate(*this, keep);
}

// ---- TextBoxComponent

TextBoxComponent::TextBoxComponent()
{
    m_textArea.setIsActive(false);
    m_textArea.setActorHost(&m_actorHost);
}

TextBoxComponent::~TextBoxComponent()
{
    // The area's actors go through the host before it goes.
    m_textArea.clear();
    m_textArea.setActorHost(nullptr);
}

void TextBoxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    const auto fields = [&]
    {
        serializeTextBoxPlacement(serializer, m_styleIndex, m_offset, m_scale, m_area, m_maxWidth);
        serializer->Serialize("text", m_text);
        m_locId.Serialize(serializer, "locId");
        serializer->Serialize("scaleToFit", m_scaleToFit);
        serializer->Serialize("scrollSpeed", m_scrollSpeed);
        serializer->Serialize("scrollPause", m_scrollPause);
        serializer->Serialize("colorOverride", m_colorOverride);
        serializer->SerializeEnum("hAlignOverride", m_hAlignOverride);
        serializer->SerializeEnum("vAlignOverride", m_vAlignOverride);
        serializer->Serialize("drawDepthOffset", m_drawDepthOffset);
    };
    serializeTextBoxFields(*this, serializer, flags, fields);
}

const TextBoxComponent_Template* TextBoxComponent::getTextBoxTemplate() const
{
    return getTemplateAs<TextBoxComponent_Template>();
}

void TextBoxComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    UIComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    loadWorldTextArea(m_textArea, *m_actor, m_offset, m_area, m_scaleToFit, m_maxWidth, m_scrollSpeed, m_scrollPause);
    m_textArea.setOwner(m_actor);
    registerTextBoxEvents(*m_actor, this);
    m_textArea.setText(m_locId.isValid() ? textBoxLocalisedText(m_locId) : m_text);
}

void TextBoxComponent::onFinalizeLoad()
{
    UIComponent::onFinalizeLoad();
    setStyle(m_styleIndex);
}

void TextBoxComponent::onStartDestroy(bool hotReload)
{
    UIComponent::onStartDestroy(hotReload);
    m_textArea.clear();
}

void TextBoxComponent::onBecomeActive()
{
    UIComponent::onBecomeActive();
    m_textArea.setIsActive(true);
    m_textArea.setOwner(m_actor);
}

void TextBoxComponent::onBecomeInactive()
{
    UIComponent::onBecomeInactive();
    m_textArea.setIsActive(false);
}

void TextBoxComponent::setStyle(u32 index)
{
    if (index == NoStyle)
        index = m_styleIndex;
    const TextBoxComponent_Template* tpl = getTextBoxTemplate();
    if (tpl != nullptr && index < tpl->m_styles.size())
    {
        m_textArea.setStyle(tpl->m_styles[index]);
        if (UITextBox::isColorSet(m_colorOverride))
            m_textArea.setColor(m_colorOverride);
        if (m_hAlignOverride != FONT_ALIGN_NONE)
            m_textArea.setHAlignment(m_hAlignOverride);
        if (m_vAlignOverride != FONT_ALIGN_NONE)
            m_textArea.setVAlignment(m_vAlignOverride);
    }
    m_currentStyle = index;
}

void TextBoxComponent::setSize(f32 size)
{
    if (size != 0.0f)
        m_textArea.setSize(size);
}

void TextBoxComponent::setAlpha(f32 alpha)
{
    m_fade.set(alpha);
    m_textArea.m_alpha = alpha;
}

void TextBoxComponent::setText(const String8& text)
{
    m_textArea.setText(text);
}

void TextBoxComponent::setLoc(const LocalisationId& locId)
{
    m_textArea.setText(textBoxLocalisedText(locId));
}

void TextBoxComponent::onEvent(Event* event)
{
    UIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (m_fade.startOnShow(event))
        m_textArea.m_alpha = m_fade.m_alpha;
    else
        takeTextAreaEvent(m_textArea, event, m_actor);
}

void TextBoxComponent::place(f32 fitFactor)
{
    const Vec2d actorScale = m_actor->getScale();
    placeTextAreaOnActor(m_textArea, *m_actor, m_offset, m_animScale, m_animOffset, 0.001f,
                         Vec2d(m_scale.x * actorScale.x * m_animScale.x * fitFactor,
                               m_scale.y * actorScale.y * m_animScale.y * fitFactor),
                         m_actor->getAngle() + m_animAngle);
}

f32 TextBoxComponent::fitFactor() const
{
    return m_scaleToFit ? scaleToFitFactor(m_textArea, m_area) : 1.0f;
}

void TextBoxComponent::textStep(f32 dt)
{
    place(1.0f);
    m_textArea.Update(dt);
    const f32 factor = fitFactor();
    if (factor != 1.0f)
    {
        place(factor);
        m_textArea.Update(dt);
    }
    m_actor->growAABB(m_textArea.getAABB(false));
}

void TextBoxComponent::Update(f32 dt)
{
    UIComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    textStep(dt);
    if (m_fade.step(dt))
        m_textArea.m_alpha = m_fade.m_alpha;
}

void TextBoxComponent::onScaleChanged(const Vec2d& oldScale, const Vec2d& newScale)
{
    UIComponent::onScaleChanged(oldScale, newScale);
    if (m_actor == nullptr)
        return;
    place(fitFactor());
    m_textArea.Update(0.0f);
    m_actor->growAABB(m_textArea.getAABB(false));
}

void TextBoxComponent::onResourceLoaded()
{
    UIComponent::onResourceLoaded();
    if (m_actor != nullptr)
        textStep(0.0f);
}

void TextBoxComponent::batchPrimitives(const vector<View*>& views)
{
    if (m_actor == nullptr)
        return;
    const TextBoxComponent_Template* tpl = getTextBoxTemplate();
    m_textArea.Draw(views, (tpl != nullptr ? tpl->m_depth : 0.0f) + m_drawDepthOffset, m_actor->getRef());
}

void installTextBoxColorReceivers()
{
    addTextColorReceiver<UITextBox>();
    addTextColorReceiver<TextBoxComponent>();
}
} // namespace ZOR
