#include "gameplay/Components/UI/MultiTextBoxComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/scene/WorldUpdateElement.h"
#include "gameplay/Components/UI/TextAreaActorHost.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

namespace ZOR
{
// ---- MultiTextBoxComponent_Template

MultiTextBoxComponent_Template::MultiTextBoxComponent_Template()
{
    m_styles.push_back(FontTextArea::Style());
}

void MultiTextBoxComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("styles", m_styles, flags);
}

void MultiTextBoxComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    setStylesLoaded(m_styles, true, *this);
}

void MultiTextBoxComponent_Template::onTemplateDelete(bool keep)
{
    setStylesLoaded(m_styles, false, *this);
    ActorComponent_Template::onTemplateDelete(keep);
}

// ---- MultiTextBoxComponent::TextBox

MultiTextBoxComponent::TextBox::TextBox()
{
    m_smartText.m_literalText = String8("Text");
}

void MultiTextBoxComponent::TextBox::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        if (serializer->OpenGroup("smartText"))
        {
            m_smartText.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        serializer->Serialize("area", m_area);
        serializer->Serialize("offset", m_offset);
        serializer->Serialize("scale", m_scale);
        serializer->Serialize("styleIndex", m_styleIndex);
        serializer->Serialize("scaleToFit", m_scaleToFit);
        serializer->Serialize("maxWidth", m_maxWidth);
        serializer->Serialize("scrollSpeed", m_scrollSpeed);
        serializer->Serialize("scrollPause", m_scrollPause);
        serializer->Serialize("colorOverride", m_colorOverride);
        serializer->SerializeEnum("hAlignOverride", m_hAlignOverride);
        serializer->SerializeEnum("vAlignOverride", m_vAlignOverride);
        serializer->SerializeEnum("anchorOverride", m_anchorOverride);
    }
    serializer->endMeetsConditionFlags();
}

// ---- MultiTextBoxComponent

struct MultiTextBoxComponent::Area
{
    Area()
    {
        m_text.setIsActive(false);
        m_text.setActorHost(&m_host);
    }
    ~Area()
    {
        // The text's actors go through the host before it goes.
        m_text.clear();
        m_text.setActorHost(nullptr);
    }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    FontTextArea m_text;
    TextAreaActorHost m_host;
};

MultiTextBoxComponent::MultiTextBoxComponent()
{
    m_textBoxes.push_back(TextBox());
}

MultiTextBoxComponent::~MultiTextBoxComponent()
{
    releaseAreas();
}

void MultiTextBoxComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        serializer->Serialize("textBoxes", m_textBoxes, flags);
    serializer->endMeetsConditionFlags();
    // A list read anew holds no areas: each text gets one back.
    if (serializer->isReading())
        ensureAreas();
}

const MultiTextBoxComponent_Template* MultiTextBoxComponent::getMultiTextTemplate() const
{
    return getTemplateAs<MultiTextBoxComponent_Template>();
}

bool MultiTextBoxComponent::actorIs2D() const
{
    return m_actor != nullptr && m_actor->getIs2D();
}

bool MultiTextBoxComponent::needsDraw() const
{
    return !actorIs2D();
}

bool MultiTextBoxComponent::needsDraw2D() const
{
    return actorIs2D();
}

bool MultiTextBoxComponent::needsDraw2DNoScreenRatio() const
{
    return m_actor != nullptr && m_actor->getIs2DNoScreenRatio();
}

void MultiTextBoxComponent::ensureAreas()
{
    while (m_areas.size() > m_textBoxes.size())
    {
        delete m_areas.back();
        m_areas.pop_back();
    }
    while (m_areas.size() < m_textBoxes.size())
    {
        Area* area = new Area();
        if (area == nullptr || !m_areas.push_back(area))
        {
            delete area;
            break;
        }
    }
    // A text without an area (no memory for one) is left out of every pass.
    for (u32 i = 0; i < m_textBoxes.size(); ++i)
        m_textBoxes[i].m_textArea = i < m_areas.size() ? &m_areas[i]->m_text : nullptr;
}

void MultiTextBoxComponent::releaseAreas()
{
    for (TextBox& box : m_textBoxes)
        box.m_textArea = nullptr;
    for (Area* area : m_areas)
        delete area;
    m_areas.clear();
}

void MultiTextBoxComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_textBoxes.empty())
        m_textBoxes.push_back(TextBox());
    ensureAreas();
    const bool screenSpace = actorIs2D();
    for (u32 i = 0; i < m_textBoxes.size(); ++i)
    {
        TextBox& box = m_textBoxes[i];
        FontTextArea* area = box.m_textArea;
        if (area == nullptr)
            continue;
        area->setIsActive(false);
        area->m_screenSpace = screenSpace;
        m_areas[i]->m_text.setOwner(m_actor);
        area->setText(box.m_smartText.getText(m_actor));
        area->setArea(box.m_scaleToFit ? Vec2d(-1.0f, -1.0f) : box.m_area);
        area->setMaxWidth(box.m_maxWidth);
        area->m_autoScrollSpeed = box.m_scrollSpeed;
        area->m_autoScrollPause = box.m_scrollPause;
        setStyle(i, box.m_styleIndex);
    }
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(EventViewportVisibility::GetClassCRCStatic(), this);
        m_actor->registerEvent(EventShow::GetClassCRCStatic(), this);
    }
}

void MultiTextBoxComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    for (Area* area : m_areas)
        area->m_text.clear();
}

void MultiTextBoxComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    for (Area* area : m_areas)
    {
        area->m_text.setIsActive(true);
        area->m_text.setOwner(m_actor);
    }
}

void MultiTextBoxComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    for (Area* area : m_areas)
        area->m_text.setIsActive(false);
}

void MultiTextBoxComponent::setStyle(u32 text, u32 style)
{
    TextBox& box = m_textBoxes[text];
    if (style == NoStyle)
        style = box.m_styleIndex;
    const MultiTextBoxComponent_Template* tpl = getMultiTextTemplate();
    FontTextArea* area = box.m_textArea;
    if (area != nullptr && tpl != nullptr && style < tpl->m_styles.size())
    {
        area->setStyle(tpl->m_styles[style]);
        if (UITextBox::isColorSet(box.m_colorOverride))
            area->setColor(box.m_colorOverride);
        if (box.m_hAlignOverride != FONT_ALIGN_NONE)
            area->setHAlignment(box.m_hAlignOverride);
        if (box.m_vAlignOverride != FONT_ALIGN_NONE)
            area->setVAlignment(box.m_vAlignOverride);
        if (box.m_anchorOverride != AREA_ANCHOR_NONE)
            area->m_anchor = box.m_anchorOverride;
    }
    box.m_currentStyle = style;
}

void MultiTextBoxComponent::setIsVisible(u32 text, bool visible)
{
    if (FontTextArea* area = m_textBoxes[text].m_textArea)
        area->setIsVisible(visible);
}

void MultiTextBoxComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventShow::GetClassCRCStatic()))
    {
        m_shownAlpha = static_cast<const EventShow*>(event)->getAlpha();
    }
    else if (event->IsClassCRC(EventViewportVisibility::GetClassCRCStatic()))
    {
        const u32 mask = static_cast<const EventViewportVisibility*>(event)->getViewMask();
        for (Area* area : m_areas)
            area->m_text.setViewportVisibility(mask);
    }
}

// ---- per frame

void MultiTextBoxComponent::place(TextBox& box, f32 fitFactor) const
{
    FontTextArea& area = *box.m_textArea;
    // Screen y runs downwards on a 2D actor: the offset is turned in a y-up
    // frame.
    const bool is2D = m_actor->getIs2D();
    Vec2d offset(box.m_offset.x, is2D ? -box.m_offset.y : box.m_offset.y);
    m_actor->transformLocalVectorToWorld(offset);
    if (is2D)
        offset.y = -offset.y;
    const Vec3d pos = m_actor->getPos();
    area.setPosition(Vec3d(pos.x + offset.x, pos.y + offset.y, pos.z + box.m_offset.z + 0.001f));
    const Vec2d actorScale = m_actor->getScale();
    area.setLocalScale(Vec2d(box.m_scale.x * actorScale.x * fitFactor, box.m_scale.y * actorScale.y * fitFactor));
    area.setLocalAngle(m_actor->getAngle());
    area.m_alpha = m_alpha * m_shownAlpha;
    if (const WorldUpdateElement* element = m_actor->getWorldUpdateElement())
        area.m_ownerUpdateState = element->m_viewMask;
}

void MultiTextBoxComponent::updateTexts(f32 dt)
{
    for (TextBox& box : m_textBoxes)
    {
        if (box.m_textArea == nullptr)
            continue;
        place(box, 1.0f);
        box.m_textArea->Update(dt);
        if (!box.m_scaleToFit)
            continue;
        const f32 factor = scaleToFitFactor(*box.m_textArea, box.m_area);
        if (factor != 1.0f)
        {
            place(box, factor);
            box.m_textArea->Update(dt);
        }
    }
    for (const TextBox& box : m_textBoxes)
        if (box.m_textArea != nullptr)
            m_actor->growAABB(box.m_textArea->getAABB(false));
}

void MultiTextBoxComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_actor != nullptr)
        updateTexts(dt);
}

void MultiTextBoxComponent::onScaleChanged(const Vec2d& oldScale, const Vec2d& newScale)
{
    ActorComponent::onScaleChanged(oldScale, newScale);
    if (m_actor != nullptr)
        updateTexts(0.0f);
}

void MultiTextBoxComponent::onResourceLoaded()
{
    ActorComponent::onResourceLoaded();
    if (m_actor != nullptr)
        updateTexts(0.0f);
}

void MultiTextBoxComponent::draw(const vector<View*>& views)
{
    if (m_actor == nullptr)
        return;
    for (Area* area : m_areas)
        area->m_text.Draw(views, 0.0f, m_actor->getRef());
}

void MultiTextBoxComponent::batchPrimitives(const vector<View*>& views)
{
    draw(views);
}

void MultiTextBoxComponent::batchPrimitives2D(const vector<View*>& views)
{
    draw(views);
}
} // namespace ZOR
