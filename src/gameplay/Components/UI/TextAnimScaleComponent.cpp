#include "gameplay/Components/UI/TextAnimScaleComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "gameplay/Components/UI/MultiTextBoxComponent.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <algorithm>

namespace ZOR
{
namespace
{
void serializePaths(CSerializerObject* serializer, const char* name, vector<ObjectPath>& paths, u32 flags)
{
    serializer->SerializeContainerDesc(name, 0, nullptr, "ObjectPath", false);
    serializer->Serialize(name, paths, flags);
}

// Calls visit on every text area of actor's text components.
template <typename Visit>
void forEachTextArea(Actor* actor, Visit visit)
{
    if (UITextBox* box = actor->GetComponent<UITextBox>())
        visit(box->getTextArea());
    if (TextBoxComponent* box = actor->GetComponent<TextBoxComponent>())
        visit(box->getTextArea());
    if (MultiTextBoxComponent* texts = actor->GetComponent<MultiTextBoxComponent>())
        for (u32 i = 0; i < texts->getTextBoxCount(); ++i)
            if (FontTextArea* area = texts->getTextArea(i).m_textArea)
                visit(*area);
}

bool hasText(const Actor* actor)
{
    return actor->GetComponent<UITextBox>() != nullptr || actor->GetComponent<TextBoxComponent>() != nullptr ||
           actor->GetComponent<MultiTextBoxComponent>() != nullptr;
}

Actor* resolveActor(Actor* from, const ObjectPath& path)
{
    Pickable* object = SceneObjectPathUtils::getObjectFromRelativePath(from, path);
    return object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()) ? static_cast<Actor*>(object) : nullptr;
}

void resolveActors(Actor* from, const vector<ObjectPath>& paths, vector<ActorRef>& refs, bool textOnly)
{
    refs.clear();
    for (const ObjectPath& path : paths)
    {
        Actor* actor = resolveActor(from, path);
        if (actor != nullptr && (!textOnly || hasText(actor)))
            refs.push_back(actor->getRef());
    }
}

// Grows half along an axis away from the centre line (not on it).
f32 pushAway(f32 value, f32 centre, f32 half)
{
    if (value < centre)
        return value - half;
    if (value > centre)
        return value + half;
    return value;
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

const TextAnimScaleComponent_Template* TextAnimScaleComponent::getFitTemplate() const
{
    return getTemplateAs<TextAnimScaleComponent_Template>();
}

f32 TextAnimScaleComponent::unitScale() const
{
    return m_actor != nullptr && m_actor->getIs2D() ? UITextBox::AnimToUIUnits : 1.0f;
}

void TextAnimScaleComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_animated = m_actor->GetComponent<AnimatedComponent>();
    m_renderBox = m_actor->GetComponent<RenderBoxComponent>();
    if (m_renderBox == nullptr && m_animated != nullptr)
        m_animated->setInputUpdater(this);
    const TextAnimScaleComponent_Template* tpl = getFitTemplate();
    const f32 units = unitScale();
    const Vec2d size = tpl != nullptr ? tpl->m_referenceSize * units : Vec2d(0.0f, 0.0f);
    const Vec2d pivot = tpl != nullptr ? tpl->m_pivot * units : Vec2d(0.0f, 0.0f);
    m_currentSize = size;
    m_center = Vec2d(0.0f, 0.0f);
    if (!m_wantedBox.isValid())
        m_wantedBox = AABB(Vec2d(-pivot.x, -pivot.y), Vec2d(size.x - pivot.x, size.y - pivot.y));
    applyFit(m_wantedBox);
}

void TextAnimScaleComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    m_textActors.clear();
    if (m_actor == nullptr)
        return;
    resolveActors(m_actor, m_textActorPaths, m_textActors, true);
    if (hasText(m_actor))
        m_textActors.insert(m_textActors.begin(), m_actor->getRef());
    resolveActors(m_actor, m_boxEdgeActorPaths, m_boxEdgeActors, false);
    resolveActors(m_actor, m_textEdgeActorPaths, m_textEdgeActors, false);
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
    if (AnimMeshVertexComponent* meshes = m_actor->GetComponent<AnimMeshVertexComponent>())
        meshes->setDrawEnabled(ready);
    if (UITextBox* textBox = m_actor->GetComponent<UITextBox>())
        textBox->setIsVisible(ready);
    if (TextBoxComponent* textBox = m_actor->GetComponent<TextBoxComponent>())
        textBox->setIsVisible(ready);
    if (MultiTextBoxComponent* texts = m_actor->GetComponent<MultiTextBoxComponent>())
        for (u32 i = 0; i < texts->getTextBoxCount(); ++i)
            texts->setIsVisible(i, ready);
}

bool TextAnimScaleComponent::isLayoutPending() const
{
    bool pending = false;
    for (const ActorRef& ref : m_textActors)
    {
        Actor* actor = ref.getActor();
        if (actor != nullptr && actor->isEnabled())
            forEachTextArea(actor, [&pending](const FontTextArea& area) { pending |= area.isWorkPending(); });
    }
    return pending;
}

bool TextAnimScaleComponent::wasPlacedSinceTheLastFitRequest() const
{
    bool placed = false;
    for (const ActorRef& ref : m_textActors)
    {
        if (Actor* actor = ref.getActor())
            forEachTextArea(actor, [&](const FontTextArea& area)
                            { placed |= area.getLastTransformTime() >= m_fitRequestTime; });
    }
    return placed;
}

AABB TextAnimScaleComponent::measure() const
{
    AABB box;
    bool any = false;
    for (const ActorRef& ref : m_textActors)
    {
        Actor* actor = ref.getActor();
        if (actor == nullptr || !actor->isEnabled())
            continue;
        forEachTextArea(actor,
                        [&](const FontTextArea& area)
                        {
                            const AABB areaBox = area.getTextAreaAABBWithoutRotation();
                            if (!any)
                                box = areaBox;
                            else
                                box.grow(areaBox);
                            any = true;
                        });
    }
    if (!any || m_actor == nullptr)
        return AABB(Vec2d(0.0f, 0.0f), Vec2d(0.0f, 0.0f));
    const Vec2d pos = m_actor->get2DPos();
    const Vec2d scale = m_actor->getScale();
    const auto local = [&](Vec2d p)
    {
        p = p - pos;
        return Vec2d(scale.x != 0.0f ? p.x / scale.x : 0.0f, scale.y != 0.0f ? p.y / scale.y : 0.0f);
    };
    return AABB(local(box.getMin()), local(box.getMax()));
}

void TextAnimScaleComponent::applyFit(const AABB& text)
{
    const TextAnimScaleComponent_Template* tpl = getFitTemplate();
    const f32 units = unitScale();
    const Vec2d reference = tpl != nullptr ? tpl->m_referenceSize * units : Vec2d(0.0f, 0.0f);
    const Vec2d baseMargin = tpl != nullptr ? tpl->m_baseMargin * units : Vec2d(0.0f, 0.0f);
    const AABB previous = m_wantedBox;
    Vec2d size = m_currentSize;
    Vec2d center = m_center;
    Vec2d textSize = text.getSize();
    Vec2d previousTextSize = previous.getSize();
    const auto raise = [](f32& value, f32 minimum)
    {
        if (minimum > 0.0f && value < minimum)
            value = minimum;
    };
    const bool fitWidth = (m_axes & 1u) != 0;
    const bool fitHeight = (m_axes & 2u) != 0;
    if (fitWidth)
    {
        raise(textSize.x, m_minSize.x);
        raise(previousTextSize.x, m_minSize.x);
        size.x = std::max(0.0f, textSize.x + (baseMargin.x + m_marginLeft) + (baseMargin.x + m_marginRight));
        center.x = text.getCenter().x + (m_marginRight - m_marginLeft) * 0.5f;
    }
    if (fitHeight)
    {
        raise(textSize.y, m_minSize.y);
        raise(previousTextSize.y, m_minSize.y);
        size.y = std::max(0.0f, textSize.y + (baseMargin.y + m_marginTop) + (baseMargin.y + m_marginBottom));
        const f32 shift =
            m_actor != nullptr && m_actor->getIs2D() ? m_marginBottom - m_marginTop : m_marginTop - m_marginBottom;
        center.y = text.getCenter().y + shift * 0.5f;
    }
    const Vec2d axisMask(fitWidth ? 1.0f : 0.0f, fitHeight ? 1.0f : 0.0f);
    const auto masked = [&axisMask](const Vec2d& v) { return Vec2d(v.x * axisMask.x, v.y * axisMask.y); };
    moveEdgeActors(m_boxEdgeActors, center - m_center, masked((size - m_currentSize) * 0.5f), m_center);
    moveEdgeActors(m_textEdgeActors, text.getCenter() - previous.getCenter(),
                   masked((textSize - previousTextSize) * 0.5f), m_center);

    if (m_actor != nullptr && m_renderBox != nullptr)
    {
        const Vec2d factor = m_actor->getIs2D() ? m_actor->referenceToCurrentResolutionFactor() : Vec2d(1.0f, 1.0f);
        m_renderBox->setSize(Vec2d(size.x * factor.x, size.y * factor.y));
        m_renderBox->setOffset(Vec2d(center.x * factor.x, center.y * factor.y));
    }
    else if (m_actor != nullptr && m_animComponent != nullptr)
    {
        const bool noInputs = tpl == nullptr || (!tpl->m_inputX.isValid() && !tpl->m_inputY.isValid());
        if (noInputs)
        {
            // An axis without a reference size keeps its scale: dividing by
            // the zero size would make it infinite.
            Vec2d animScale = m_animComponent->getAnimScale();
            if (reference.x != 0.0f)
                animScale.x = size.x / reference.x;
            if (reference.y != 0.0f)
                animScale.y = size.y / reference.y;
            m_animComponent->setAnimScale(animScale);
        }
        else
        {
            if (fitWidth && reference.x != 0.0f)
                m_inputValueX = (size.x - reference.x) / reference.x;
            if (fitHeight && reference.y != 0.0f)
                m_inputValueY = (size.y - reference.y) / reference.y;
        }
        const Vec2d scale = m_actor->getScale();
        m_animComponent->setOffset(Vec2d(center.x * scale.x, center.y * scale.y));
    }
    m_wantedBox = text;
    m_currentSize = size;
    m_center = center;
}

void TextAnimScaleComponent::moveEdgeActors(const vector<ActorRef>& actors, const Vec2d& delta, const Vec2d& halfGrowth,
                                            const Vec2d& previousCenter) const
{
    if (m_actor == nullptr)
        return;
    for (const ActorRef& ref : actors)
    {
        Actor* actor = ref.getActor();
        if (actor == nullptr)
            continue;
        // A bound decoration is where its bind puts it (its own position may
        // not have followed the parent yet), and keeps its new place only
        // when its bind offsets follow it: the bind moves it every frame.
        Bind* bind = actor->getParentBind();
        Actor* parent = actor->getBoundParent();
        if (parent == nullptr)
            bind = nullptr;
        Vec2d local = actor->get2DPos();
        if (bind != nullptr)
        {
            Vec3d bound;
            f32 boundAngle = 0.0f;
            if (parent->getBindHandler().computeWorldCoordinates(bind, bind->m_localPos, bind->m_localAngle, bound,
                                                                 boundAngle))
                local = Vec2d(bound.x, bound.y);
        }
        m_actor->transformWorldPosToLocal(local);
        local.x = pushAway(local.x, previousCenter.x, halfGrowth.x);
        local.y = pushAway(local.y, previousCenter.y, halfGrowth.y);
        local = local + delta;
        m_actor->transformLocalPosToWorld(local);
        const Vec3d moved(local.x, local.y, actor->getPos().z);
        actor->setPos(moved);
        actor->setWorldInitialPos(moved, false, nullptr, true);
        if (bind != nullptr)
        {
            Vec3d offset;
            f32 offsetAngle = 0.0f;
            if (parent->getBindHandler().computeLocalCoordinates(bind, moved, actor->getAngle(), offset, offsetAngle))
                bind->m_localPos = offset;
            if (parent->getBindHandler().computeLocalInitialCoordinates(bind, moved, actor->getAngle(), offset,
                                                                        offsetAngle))
                bind->m_initialLocalPos = offset;
        }
    }
}

void TextAnimScaleComponent::updateAnimInput()
{
    const TextAnimScaleComponent_Template* tpl = getFitTemplate();
    if (tpl == nullptr || m_animated == nullptr)
        return;
    if (tpl->m_inputX.isValid())
        m_animated->setInput(tpl->m_inputX, m_inputValueX);
    if (tpl->m_inputY.isValid())
        m_animated->setInput(tpl->m_inputY, m_inputValueY);
}

void TextAnimScaleComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    const bool pending = isLayoutPending();
    // A text placed since the last fit request asks for a fit once every
    // layout has settled.
    if (!pending && wasPlacedSinceTheLastFitRequest())
    {
        m_fitRequestTime = FontTextArea::nextTimeStamp();
        m_fitNeeded = true;
    }
    if (m_resizeEnabled && m_fitNeeded && m_actor->getScale() != Vec2d(0.0f, 0.0f))
    {
        EventQueryBackgroundBoxResizeAllowed query;
        query.setAllowed(true);
        m_actor->onEvent(&query);
        if (query.getAllowed())
        {
            applyFit(measure());
            m_fitNeeded = false;
        }
    }
    if (!m_ready && !pending && !m_fitNeeded)
        setIsReady(true);
    if (m_animComponent != nullptr && m_renderBox == nullptr)
    {
        const Vec2d scale = m_actor->getScale();
        m_animComponent->setOffset(Vec2d(m_center.x * scale.x, m_center.y * scale.y));
    }
}
} // namespace ZOR
