#include "gameplay/Components/UI/TextBoxComponents.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/UI/UITextManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponentHooks.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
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

String8 localisedText(const LocalisationId& id)
{
    Singletons* registry = Singletons::m_this;
    const LocalisationManager* localisation = registry != nullptr ? registry->m_localisationManager : nullptr;
    if (localisation != nullptr)
        return localisation->getText(id);
    return String8("<INVALID>");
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
    serializer->OpenGroupSuper("UIComponent");
    UIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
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
    }
    serializer->endMeetsConditionFlags();
}

const UITextBox_Template* UITextBox::getTextBoxTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(UITextBox_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const UITextBox_Template*>(m_template);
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
    return m_locId.isValid() ? localisedText(m_locId) : m_text;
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
    m_actorHost.setOwner(m_actor);
    m_textArea.setArea(m_fitMode == Fit_Scale ? Vec2d(-1.0f, -1.0f) : m_area);
    m_textArea.setMaxWidth(m_maxWidth);
    m_textArea.m_autoScrollSpeed = m_scrollSpeed;
    m_textArea.m_autoScrollPause = m_scrollPause;
    m_textArea.setAutoScrollXLoop(m_scrollLoop);
    m_textArea.setAutoScrollXLoopGap(m_scrollLoopGap);
    m_actor->registerEvent(EventViewportVisibility::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventShow::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetText::GetClassCRCStatic(), this);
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
    m_actorHost.setOwner(m_actor);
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
    m_textArea.setText(localisedText(locId));
    m_refit = true;
}

// ---- events

void UITextBox::onEvent(Event* event)
{
    UIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
    {
        const EventShow* show = static_cast<const EventShow*>(event);
        m_fade.start(show->getAlpha(), show->getFadeDuration());
        applyAreaAlpha();
    }
    else if (event->IsClassCRC(EventViewportVisibility::GetClassCRCStatic()))
    {
        m_textArea.setViewportVisibility(static_cast<const EventViewportVisibility*>(event)->getViewMask());
    }
    else if (event->IsClassCRC(EventSetText::GetClassCRCStatic()))
    {
        m_textArea.setText(static_cast<const EventSetText*>(event)->getText().getText(m_actor));
    }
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

bool TextFade::step(f32 dt)
{
    if (!(m_left > 0.0f && m_duration > 0.0f))
        return false;
    m_left -= dt;
    if (m_left <= 0.0f)
        m_alpha = m_target;
    else
        m_alpha = m_start + (1.0f - m_left / m_duration) * (m_target - m_start);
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
    Vec2d offset(m_offset.x * m_animScale.x + m_animOffset.x, m_offset.y * m_animScale.y + m_animOffset.y);
    m_actor->transformLocalVectorToWorld(offset);
    const Vec3d pos = m_actor->getPos();
    m_textArea.setPosition(Vec3d(pos.x + offset.x, pos.y + offset.y, pos.z + m_depthOffset));
    const Vec2d actorScale = m_actor->getScale();
    m_textArea.setLocalScale(Vec2d(m_scale.x * actorScale.x * m_animScale.x * scaleFactor.x,
                                   m_scale.y * actorScale.y * m_animScale.y * scaleFactor.y));
    m_textArea.setLocalAngle(m_actor->getAngle());
    if (const WorldUpdateElement* element = m_actor->getWorldUpdateElement())
        m_textArea.m_ownerUpdateState = element->m_viewMask;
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
    if (!m_refit || m_area.x < 0.0f || m_area.y < 0.0f || m_textArea.isWorkPending())
        return;
    if (m_referenceFontSize == 0.0f)
        m_referenceFontSize = m_textArea.getSize();
    m_refit = false;
    m_textArea.shrinkToHeight(m_referenceFontSize, m_area.y, FitSteps);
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
    if (actor == nullptr)
        return;
    if (actor->getScene() == nullptr && m_actor->getScene() != nullptr)
    {
        m_actor->getScene()->registerPickable(actor);
        actor->createParentBind(true, m_actor, Bind::Type_Root, Bind::InvalidBoneId, false, false, false, true);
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
}

TextBoxComponent::~TextBoxComponent()
{
    m_textArea.clear();
}

void TextBoxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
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
        serializer->Serialize("text", m_text);
        m_locId.Serialize(serializer, "locId");
        serializer->Serialize("scaleToFit", m_scaleToFit);
        serializer->Serialize("scrollSpeed", m_scrollSpeed);
        serializer->Serialize("scrollPause", m_scrollPause);
        serializer->Serialize("colorOverride", m_colorOverride);
        serializer->SerializeEnum("hAlignOverride", m_hAlignOverride);
        serializer->SerializeEnum("vAlignOverride", m_vAlignOverride);
        serializer->Serialize("drawDepthOffset", m_drawDepthOffset);
    }
    serializer->endMeetsConditionFlags();
}

const TextBoxComponent_Template* TextBoxComponent::getTextBoxTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(TextBoxComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const TextBoxComponent_Template*>(m_template);
}

void TextBoxComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    UIComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    m_textArea.m_screenSpace = false;
    Vec2d offset = m_offset;
    m_actor->transformLocalVectorToWorld(offset);
    const Vec3d pos = m_actor->getPos();
    m_textArea.setPosition(Vec3d(pos.x + offset.x, pos.y + offset.y, m_textArea.getPosition().z));
    m_textArea.setArea(m_scaleToFit ? Vec2d(-1.0f, -1.0f) : m_area);
    m_textArea.setMaxWidth(m_maxWidth);
    m_textArea.m_autoScrollSpeed = m_scrollSpeed;
    m_textArea.m_autoScrollPause = m_scrollPause;
    m_actor->registerEvent(EventViewportVisibility::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventShow::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventSetText::GetClassCRCStatic(), this);
    m_textArea.setText(m_locId.isValid() ? localisedText(m_locId) : m_text);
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
    m_textArea.setText(localisedText(locId));
}

void TextBoxComponent::onEvent(Event* event)
{
    UIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
    {
        const EventShow* show = static_cast<const EventShow*>(event);
        m_fade.start(show->getAlpha(), show->getFadeDuration());
        m_textArea.m_alpha = m_fade.m_alpha;
    }
    else if (event->IsClassCRC(EventViewportVisibility::GetClassCRCStatic()))
    {
        m_textArea.setViewportVisibility(static_cast<const EventViewportVisibility*>(event)->getViewMask());
    }
    else if (event->IsClassCRC(EventSetText::GetClassCRCStatic()))
    {
        m_textArea.setText(static_cast<const EventSetText*>(event)->getText().getText(m_actor));
    }
}

void TextBoxComponent::place(f32 fitFactor)
{
    Vec2d offset(m_offset.x * m_animScale.x + m_animOffset.x, m_offset.y * m_animScale.y + m_animOffset.y);
    m_actor->transformLocalVectorToWorld(offset);
    const Vec3d pos = m_actor->getPos();
    m_textArea.setPosition(Vec3d(pos.x + offset.x, pos.y + offset.y, pos.z + 0.001f));
    const Vec2d actorScale = m_actor->getScale();
    m_textArea.setLocalScale(Vec2d(m_scale.x * actorScale.x * m_animScale.x * fitFactor,
                                   m_scale.y * actorScale.y * m_animScale.y * fitFactor));
    m_textArea.setLocalAngle(m_actor->getAngle() + m_animAngle);
    if (const WorldUpdateElement* element = m_actor->getWorldUpdateElement())
        m_textArea.m_ownerUpdateState = element->m_viewMask;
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

namespace
{
void uiTextBoxSetAlpha(ActorComponent* component, f32 alpha)
{
    static_cast<UITextBox*>(component)->setAlpha(alpha);
}

void uiTextBoxSetColor(ActorComponent* component, const Color& color)
{
    static_cast<UITextBox*>(component)->setColor(color);
}

void textBoxSetAlpha(ActorComponent* component, f32 alpha)
{
    static_cast<TextBoxComponent*>(component)->setAlpha(alpha);
}

void textBoxSetColor(ActorComponent* component, const Color& color)
{
    static_cast<TextBoxComponent*>(component)->setColor(color);
}
} // namespace

void installTextBoxColorReceivers()
{
    ColorAlphaReceiver uiTextBox;
    uiTextBox.classId = UITextBox::GetClassCRCStatic();
    uiTextBox.setAlpha = &uiTextBoxSetAlpha;
    uiTextBox.setColor = &uiTextBoxSetColor;
    addColorAlphaReceiver(uiTextBox);

    ColorAlphaReceiver textBox;
    textBox.classId = TextBoxComponent::GetClassCRCStatic();
    textBox.setAlpha = &textBoxSetAlpha;
    textBox.setColor = &textBoxSetColor;
    addColorAlphaReceiver(textBox);
}
} // namespace ZOR
