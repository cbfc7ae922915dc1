#include "gameplay/Components/UI/UIComponent.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/display/View.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"
#include "gameplay/Components/UI/UIRemoteScreen.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace ZOR
{
namespace
{
constexpr f32 k_transitionLength = 0.81f;
constexpr f32 k_minScale = 0.001f;
constexpr u32 k_textBoxClassId = classIdOf("UITextBox");

const UIMenuManager* menuManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
}

// Calls f on the UI component of every entry of the menu manager's stacked
// child objects (the stacked menus' children, top menu first, and what menus
// added), in list order, until f returns false.
template <typename F>
void forEachStackedChild(F&& f)
{
    const UIMenuManager* manager = menuManager();
    if (manager == nullptr)
        return;
    const vector<ObjectRef>& children = manager->getStackedChildObjectsList();
    for (u32 i = 0; i < children.size(); ++i)
    {
        if (UIComponent* child = UIComponent::getUIComponent(children[i]))
        {
            if (!f(*child))
                return;
        }
    }
}
} // namespace

// ---------------------------------------------------------------- data

void UIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("useTransition", m_useTransition);
        serializer->Serialize("displayAtStart", m_displayAtStart);
        serializer->Serialize("neighbourLeft", m_neighbourLeft);
        serializer->Serialize("neighbourRight", m_neighbourRight);
        serializer->Serialize("neighbourUp", m_neighbourUp);
        serializer->Serialize("neighbourDown", m_neighbourDown);
        serializer->Serialize("padCursorOffset16_9", m_padCursorOffset16_9);
        serializer->Serialize("padCursorOffset", m_padCursorOffset);
        serializer->Serialize("padCursorAngle", m_padCursorAngle);
        i32 viewId = m_editableViewId;
        serializer->SerializeEnumBegin("editableViewId", viewId);
        for (i32 value : {0, 1, 2, 3, 4, 5, 6, -1})
            serializer->SerializeEnumVar(value, nullptr);
        serializer->SerializeEnumEnd();
        m_editableViewId = viewId;
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, 0xC0) && (flags & 0x1800) == 0)
        serializer->Serialize("referenceResolution", m_referenceResolution);
    serializer->endMeetsConditionFlags();
    serializer->meetsConditionFlags(flags, 0x200);
    serializer->endMeetsConditionFlags();
}

void UIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("is2D", m_is2D);
    serializer->Serialize("is2DNoScreenRatio", m_is2DNoScreenRatio);
    serializer->Serialize("showDuration", m_showDuration);
    serializer->Serialize("hideDuration", m_hideDuration);
}

// ---------------------------------------------------------------- template answers

bool UIComponent::is2D() const
{
    const auto* t = getTemplateAs<UIComponent_Template>();
    return t == nullptr || t->getIs2D();
}

bool UIComponent::needsDraw2DNoScreenRatio() const
{
    const auto* t = getTemplateAs<UIComponent_Template>();
    return t != nullptr && t->getIs2DNoScreenRatio();
}

f32 UIComponent::getShowDuration() const
{
    const auto* t = getTemplateAs<UIComponent_Template>();
    return t != nullptr ? t->getShowDuration() : 0.0f;
}

f32 UIComponent::getHideDuration() const
{
    const auto* t = getTemplateAs<UIComponent_Template>();
    return t != nullptr ? t->getHideDuration() : 0.0f;
}

// ---------------------------------------------------------------- load and life cycle

void UIComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_isMainUIComponent = getUIComponent(m_actor) == this;
    if (m_actor == nullptr)
        return;
    m_isDisplayRequested = hasUIParent() ? m_displayAtStart : m_actor->isEnabled();
    checkComponentState(true);
    checkDisplayState(0.0f);
    m_actor->registerEvent(EventQueryBackgroundBoxResizeAllowed::GetClassCRCStatic(),
                           static_cast<IEventListener*>(this));
}

void UIComponent::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    updateUIPositionForDeviceAspectRatio();
    m_isDisplayRequested = hasUIParent() ? m_displayAtStart : m_actor->isEnabled();
    checkDisplayState(0.0f);
    m_baseScale = m_actor->getLocalInitialScale();
    if (const UIComponent* parent = getParentComponent())
        m_useTransition = m_useTransition || parent->getUseTransition();
    if (m_isMainUIComponent)
    {
        setUIDisplayMask(isRemoteUI() ? View::getMaskIdFromEditableViewId(m_editableViewId) : View::MASK_3, false);
    }
}

void UIComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventQueryBackgroundBoxResizeAllowed::GetClassCRCStatic()) &&
        hasState(UIState_Hiding))
        static_cast<EventQueryBackgroundBoxResizeAllowed*>(event)->setAllowed(false);
}

void UIComponent::Update(f32 dt)
{
    checkComponentState(false);
    checkDisplayState(dt);
}

void UIComponent::onBecomeActive()
{
    if (!m_isMainUIComponent)
        return;
    setDisplayState(UIState_Showing);
    if (m_useTransition)
    {
        m_transitionTime = Math::clamp(m_transitionTime, 0.0f, k_transitionLength);
        m_transitionReady = false;
        m_springValue = Vec2d(0.2f, 0.4f);
        m_springVelocity = Vec2d(0.0f, 0.0f);
        updateTransition(0.0f);
    }
    if (!hasUIParent())
        m_isDisplayRequested = true;
}

void UIComponent::onBecomeInactive()
{
    if (!m_isMainUIComponent)
        return;
    // Read before the forced hide below: only a hide the element was running
    // ends with its actor disabled.
    const bool wasHiding = hasState(UIState_Hiding);
    if (hasState(UIState_Showing))
        onShowingEnd();
    if (hasState(UIState_Displayed))
        onHiddingBegin();
    setDisplayState(UIState_Hidden);
    if (!hasUIParent() && !hasState(UIState_Masked) && m_actor != nullptr)
    {
        if (wasHiding)
            setActorEnabled(false);
        else
            m_isDisplayRequested = m_actor->isEnabled();
    }
    const bool again = m_showAgain || m_isDisplayRequested;
    m_showAgain = false;
    setIsDisplay(again);
}

bool UIComponent::onIsShowing(f32 dt)
{
    return m_useTransition ? updateTransition(dt) : false;
}

void UIComponent::onShowingEnd()
{
    setDisplayState(UIState_Displayed);
}

void UIComponent::onHiddingBegin()
{
    setDisplayState(UIState_Hiding);
    if (m_useTransition)
    {
        m_transitionReady = false;
        m_transitionTime = k_transitionLength;
        m_springValue = Vec2d(0.2f, 0.4f);
        m_springVelocity = Vec2d(0.0f, 0.0f);
        updateTransition(0.0f);
    }
}

bool UIComponent::onIsHidding(f32 dt)
{
    return m_useTransition ? updateTransition(dt) : false;
}

// ---------------------------------------------------------------- display state

void UIComponent::setActorEnabled(bool enabled)
{
    if (m_actor != nullptr)
        m_actor->setEnabled(enabled);
}

bool UIComponent::isActorActive() const
{
    return m_actor != nullptr && m_actor->hasStatus(Pickable::Status_Active);
}

bool UIComponent::getIsDisplay() const
{
    return isActorActive() && !hasState(UIState_Hiding);
}

void UIComponent::setIsDisplay(bool display)
{
    if (display == m_isDisplayRequested)
    {
        if (!isActorActive())
        {
            if (!display)
                return;
        }
        else if (display == getIsDisplay())
            return;
    }
    m_isDisplayRequested = display;
    if (!display)
        m_showAgain = false;
    checkComponentState(false);
    checkDisplayState(0.0f);
}

void UIComponent::setIsMasked(bool masked)
{
    if (hasState(UIState_Masked) == masked)
        return;
    m_stateFlags = masked ? (m_stateFlags | UIState_Masked) : (m_stateFlags & ~static_cast<u32>(UIState_Masked));
    checkDisplayState(0.0f);
}

void UIComponent::checkDisplayState(f32 dt)
{
    if (!m_isMainUIComponent || m_actor == nullptr)
        return;
    bool want = m_isDisplayRequested && !hasState(UIState_Masked);
    if (const UIComponent* parent = getParentComponent())
    {
        const Actor* parentActor = parent->m_actor;
        const bool parentShown = !parent->hasState(UIState_Hiding) &&
                                 (parentActor->hasStatus(Pickable::Status_Active) || parentActor->isEnabled());
        want = want && parentShown;
    }
    updateState(want, dt);
    const bool now = isActorActive() && !hasState(UIState_Hiding);
    if (dt != 0.0f && want == now)
        return;
    forEachChild(
        [dt](UIComponent& child)
        {
            child.checkDisplayState(dt);
            return true;
        });
}

void UIComponent::updateState(bool display, f32 dt)
{
    if (hasState(UIState_Hidden))
        setActorEnabled(display);
    else if (hasState(UIState_Showing))
    {
        if (!display || !onIsShowing(dt))
            onShowingEnd();
    }
    if (hasState(UIState_Displayed))
    {
        onUpdate(dt);
        if (!display)
            onHiddingBegin();
    }
    if (hasState(UIState_Hiding))
    {
        if (display)
        {
            setActorEnabled(false);
            m_showAgain = true;
        }
        else if (!onIsHidding(dt))
        {
            setActorEnabled(false);
            m_showAgain = false;
        }
    }
}

bool UIComponent::isTransitionReady() const
{
    if (m_transitionReady)
        return true;
    // A background still fitting itself to its texts holds the show.
    if (const TextAnimScaleComponent* fit =
            m_actor != nullptr ? m_actor->GetComponent<TextAnimScaleComponent>() : nullptr)
        if (!fit->isReady())
            return false;
    bool ready = true;
    forEachChild(
        [&ready](UIComponent& child)
        {
            if (child.m_useTransition && child.m_isDisplayRequested && !child.isTransitionReady())
                ready = false;
            return ready;
        });
    return ready;
}

bool UIComponent::updateTransition(f32 dt)
{
    if (m_actor == nullptr)
        return false;
    dt = std::min(dt, 0.05f);
    Vec2d scale = m_actor->getWorldInitialScale();
    const f32 showDuration = getShowDuration();
    const f32 hideDuration = getHideDuration();
    bool running = false;
    f32 alpha = 1.0f;
    if (hasState(UIState_Showing))
    {
        m_transitionReady = isTransitionReady();
        const UIComponent* parent = getParentComponent();
        if (!m_transitionReady || (parent != nullptr && parent->m_useTransition && !parent->m_transitionReady))
        {
            running = true;
            alpha = 0.0f;
        }
        else
        {
            m_transitionTime += dt;
            if (showDuration > 0.0f)
            {
                if (dt == 0.0f && m_alpha == 1.0f)
                {
                    running = true;
                    alpha = 0.0f;
                }
                else
                {
                    alpha = m_alpha + dt / showDuration;
                    running = alpha < 1.0f;
                    if (!running)
                        alpha = 1.0f;
                }
            }
            else
            {
                const Vec2d before = m_springValue;
                const Vec2d accel(600.0f * (1.0f - before.x) - 15.5f * m_springVelocity.x,
                                  400.0f * (1.0f - before.y) - 8.0f * m_springVelocity.y);
                m_springVelocity = m_springVelocity + accel * dt;
                m_springValue = m_springValue + m_springVelocity * dt;
                const bool settled = std::fabs(1.0f - before.x) <= 0.001f && std::fabs(1.0f - before.y) <= 0.001f &&
                                     accel.x < 0.01f && accel.y < 0.01f && m_springVelocity.x < 0.01f &&
                                     m_springVelocity.y < 0.01f;
                running = !settled;
                alpha = 1.0f;
            }
        }
        if (m_transitionType == 1)
        {
            const Vec3d initial = m_actor->getWorldInitialPos();
            setAbsolutePosition(Vec2d((initial.x + 100.0f) * m_springValue.y - 100.0f, m_actor->get2DPos().y), false);
        }
        else
            scale = Vec2d(scale.x * m_springValue.x, scale.y * m_springValue.y);
    }
    else if (hasState(UIState_Hiding))
    {
        m_transitionTime -= dt;
        if (hideDuration > 0.0f)
        {
            alpha = m_alpha - dt / hideDuration;
            running = alpha > 0.0f;
            if (!running)
                alpha = 0.0f;
        }
        else
        {
            const f32 e = std::pow(std::max(m_transitionTime, 0.0f) / k_transitionLength, 16.0f);
            scale = scale * Math::clamp(e, 0.0f, 1.3f);
            running = e > 0.001f;
            alpha = 1.0f;
        }
    }

    f32 factor = 1.0f;
    bool refresh = false;
    if (showDuration == 0.0f && hideDuration == 0.0f)
    {
        const Vec2d current = m_actor->getScale();
        if (scale.x < k_minScale || scale.y < k_minScale)
            factor = 0.0f;
        if ((scale.x > k_minScale && current.x <= k_minScale) || (scale.y > k_minScale && current.y <= k_minScale))
            refresh = factor != 0.0f;
        scale = Vec2d(std::max(scale.x, k_minScale), std::max(scale.y, k_minScale));
        m_actor->setScale(scale);
        m_baseScale = scale;
        // The scale curve keeps the alpha at 1, so a comparison with the last
        // alpha alone would never tell the graphics that the element became
        // invisible: the first step below the minimum scale sends alpha 0.
        if (factor == 0.0f && current.x > k_minScale && current.y > k_minScale)
            refresh = true;
    }
    if (refresh || alpha != m_alpha)
    {
        EventShow show(factor * std::sin(alpha * MTH_PIBY2), 0.0f);
        show.setSender(m_actor->getRef());
        m_actor->onEvent(&show);
    }
    m_alpha = alpha;
    return running;
}

void UIComponent::resetInitState(bool recursive)
{
    if (recursive)
        forEachChild(
            [](UIComponent& child)
            {
                child.resetInitState(true);
                return true;
            });
    if (m_actor == nullptr)
        return;
    m_actor->resetTransformationToInitial();
    EventShow show(1.0f, 0.0f);
    m_actor->onEvent(&show);
}

void UIComponent::checkComponentState(bool force)
{
    if (!m_isMainUIComponent || m_actor == nullptr || !m_actor->getIs2D())
        return;
    bool converted = false;
    if (m_referenceResolution != Vec2d(1280.0f, 720.0f))
    {
        const Vec2d f = m_actor->referenceToCurrentResolutionFactor();
        if (Bind* bind = m_actor->getParentBind())
        {
            m_actor->updateWorldCoordinatesFromBoundParent();
            const Vec3d boundInitial = m_actor->getBoundWorldInitialPos(true);
            const Vec3d current = m_actor->getPos();
            if (boundInitial != current)
            {
                const Vec3d moved(current.x * f.x, current.y * f.y, current.z);
                m_actor->setBoundWorldInitialPos(moved, true);
                m_actor->setWorldInitialPos(moved, true, nullptr, true);
                bind->m_localPos = bind->m_initialLocalPos;
                if (bind->m_inheritScale)
                    m_actor->setWorldInitialScale(m_actor->getWorldInitialScale() * f, true, nullptr);
            }
            if (!bind->m_inheritScale)
            {
                m_actor->setWorldInitialScale(m_actor->getWorldInitialScale() * f, true, nullptr);
                m_actor->setScale(m_actor->getScale() * f);
            }
        }
        else
        {
            const Vec3d initial = m_actor->getWorldInitialPos();
            const Vec2d moved = m_actor->referencePos2dToCurrentResolution(initial.truncateTo2D());
            m_actor->setWorldInitialPos(Vec3d(moved, initial.z), true, nullptr, true);
            m_actor->setWorldInitialScale(m_actor->getWorldInitialScale() * f, true, nullptr);
        }
        m_referenceResolution = Vec2d(1280.0f, 720.0f);
        converted = true;
    }
    if (!converted && !force)
    {
        m_baseScale = m_actor->getLocalInitialScale();
        return;
    }
    m_actor->resetTransformationToInitial();
    m_screenSize = Pickable::getScreenSize();
    m_baseScale = m_actor->getLocalInitialScale();
}

// ---------------------------------------------------------------- identity and lookup

StringID UIComponent::getFriendlyID() const
{
    return m_actor != nullptr ? m_actor->getUserFriendlyID() : StringID();
}

UIComponent* UIComponent::getUIComponent(const Actor* actor)
{
    if (actor == nullptr)
        return nullptr;
    for (ActorComponent* component : actor->getComponents())
    {
        if (component != nullptr && component->IsClassCRC(GetClassCRCStatic()))
            return static_cast<UIComponent*>(component);
    }
    return nullptr;
}

UIComponent* UIComponent::getUIComponent(const ObjectRef& ref)
{
    return getUIComponent(ActorRef(ref).getActor());
}

const BindHandler::ChildList* UIComponent::getChildObjectsList() const
{
    return m_actor != nullptr ? &m_actor->getBindHandler().getChildren() : nullptr;
}

ObjectRef UIComponent::getParentObject() const
{
    const Actor* parent = m_actor != nullptr ? m_actor->getBoundParent() : nullptr;
    return parent != nullptr ? parent->getRef() : ObjectRef();
}

UIComponent* UIComponent::getParentComponent() const
{
    return m_actor != nullptr ? getUIComponent(m_actor->getBoundParent()) : nullptr;
}

namespace
{
// The first element a walk visits whose friendly id is id; with recursive,
// each element's own children are searched right after it (depth first).
template <typename Walk>
UIComponent* findByFriendlyId(Walk&& walk, const StringID& id, bool recursive)
{
    UIComponent* found = nullptr;
    walk(
        [&](UIComponent& child)
        {
            if (child.getFriendlyID() == id)
                found = &child;
            else if (recursive)
                found = child.getChildComponent(id, true);
            return found == nullptr;
        });
    return found;
}
} // namespace

UIComponent* UIComponent::getChildComponent(const StringID& id, bool recursive) const
{
    return findByFriendlyId([this](auto&& f) { forEachChild(f); }, id, recursive);
}

Actor* UIComponent::getChildActor(const StringID& id, bool recursive) const
{
    UIComponent* child = getChildComponent(id, recursive);
    return child != nullptr ? child->m_actor : nullptr;
}

ObjectRef UIComponent::getChildObject(const StringID& id) const
{
    const Actor* child = getChildActor(id, false);
    return child != nullptr ? child->getRef() : ObjectRef();
}

UIComponent* UIComponent::getStackedChildComponent(const StringID& id, bool recursive) const
{
    return findByFriendlyId([](auto&& f) { forEachStackedChild(f); }, id, recursive);
}

ActorComponent* UIComponent::findChildComponentOfClass(const StringID& id, u32 classId) const
{
    const BindHandler::ChildList* children = getChildObjectsList();
    if (children == nullptr)
        return nullptr;
    for (u32 i = 0; i < children->size(); ++i)
    {
        const Actor* child = ActorRef((*children)[i]).getActor();
        if (child == nullptr || child->getUserFriendlyID() != id)
            continue;
        if (ActorComponent* found = child->getComponentFromStaticClassCRC(classId))
            return found;
    }
    return nullptr;
}

bool UIComponent::contains(const Vec2d& pos) const
{
    if (m_actor == nullptr)
        return false;
    if (m_actor->getIs2D())
    {
        const AABB& box = m_actor->getAABB();
        return pos.x >= box.getMin().x && pos.x <= box.getMax().x && pos.y >= box.getMin().y && pos.y <= box.getMax().y;
    }
    // A 3D element is touched through each view it is seen in.
    const WorldUpdateElement* element = m_actor->getWorldUpdateElement();
    if (element == nullptr)
        return false;
    const AABB3d& box = m_actor->getAABB3d();
    for (View* view : element->m_visibleViews)
    {
        Vec3d world;
        if (view == nullptr || !view->compute2DTo3D(pos, m_actor->getDepth(), world))
            continue;
        if (world.x >= box.getMin().x && world.x <= box.getMax().x && world.y >= box.getMin().y &&
            world.y <= box.getMax().y && world.z >= box.getMin().z && world.z <= box.getMax().z)
            return true;
    }
    return false;
}

UIComponent* UIComponent::getChildComponentFromPosition(const Vec2d& pos, u32 required, u32 forbidden) const
{
    UIComponent* hit = nullptr;
    forEachChild(
        [&](UIComponent& child)
        {
            if (!child.passesFilter(required, forbidden))
                return true;
            hit = child.getChildComponentFromPosition(pos, required, forbidden);
            if (hit == nullptr && child.contains(pos))
                hit = &child;
            return hit == nullptr;
        });
    return hit;
}

// ---------------------------------------------------------------- pad directions

StringID UIComponent::getNeighbour(const Vec2d& dir) const
{
    if (std::fabs(dir.x) >= 0.5f)
        return dir.x >= 0.5f ? m_neighbourRight : m_neighbourLeft;
    if (std::fabs(dir.y) >= 0.5f)
        return dir.y >= 0.5f ? m_neighbourDown : m_neighbourUp;
    return StringID();
}

void UIComponent::setNeighbours(const StringID& left, const StringID& right, const StringID& up, const StringID& down)
{
    m_neighbourLeft = left;
    m_neighbourRight = right;
    m_neighbourUp = up;
    m_neighbourDown = down;
}

UIComponent* UIComponent::getChildComponentByDirection(UIComponent* from, const Vec2d& dir) const
{
    if (from == nullptr)
        return nullptr;
    // A closed ring of hidden neighbours must end: no walk is longer than
    // the number of stacked children.
    u32 bound = 0;
    forEachStackedChild(
        [&bound](UIComponent&)
        {
            ++bound;
            return true;
        });
    UIComponent* current = from;
    for (u32 step = 0; step <= bound; ++step)
    {
        const StringID id = current->getNeighbour(dir);
        if (!id.isValid())
            return nullptr;
        UIComponent* next = getStackedChildComponent(id, false);
        if (next == nullptr || next->getIsDisplay())
            return next;
        current = next;
    }
    return nullptr;
}

UIComponent* UIComponent::getChildComponentToDirection(UIComponent* current, Vec2d dir, bool nearest, u32 required,
                                                       u32 forbidden, f32 minDot, f32* inOutDistance) const
{
    UIComponent* candidate = current != nullptr && current->passesFilter(required, forbidden) ? current : nullptr;
    f32 best = inOutDistance != nullptr ? *inOutDistance : (nearest ? FLT_MAX : 0.0f);
    Vec2d origin = getAbsolutePosition();
    if (candidate != nullptr)
    {
        origin = candidate->getAbsolutePosition();
        if (UIComponent* neighbour = getChildComponentByDirection(current, dir))
        {
            if (neighbour->passesFilter(required, forbidden))
                return neighbour;
            const Vec2d neighbourPos = neighbour->getAbsolutePosition();
            origin = neighbourPos;
            if (dir.dot(neighbourPos - current->getAbsolutePosition()) < 0.0f)
                dir = -dir;
        }
    }
    forEachStackedChild(
        [&](UIComponent& child)
        {
            if (&child == current || !child.passesFilter(required, forbidden))
                return true;
            const Vec2d d = child.getAbsolutePosition() - origin;
            const f32 m = d.norm();
            const Vec2d u = m > 0.00001f ? d / m : d;
            if (u.dot(dir) > minDot && (nearest ? m <= best : m >= best))
            {
                candidate = &child;
                best = m;
            }
            return true;
        });
    if (inOutDistance != nullptr)
        *inOutDistance = best;
    return candidate != nullptr ? candidate : current;
}

// ---------------------------------------------------------------- texts

namespace
{
UIComponent* textBoxOf(const Actor* actor, const UIComponent* self)
{
    if (actor == nullptr)
        return nullptr;
    for (ActorComponent* component : actor->getComponents())
    {
        if (component == nullptr || component == self || !component->IsClassCRC(k_textBoxClassId))
            continue;
        return dynamic_cast<UIComponent*>(component);
    }
    return nullptr;
}
} // namespace

void UIComponent::setText(const String8& text)
{
    if (UIComponent* box = textBoxOf(m_actor, this))
        box->setText(text);
}

void UIComponent::setLoc(const LocalisationId& locId)
{
    if (UIComponent* box = textBoxOf(m_actor, this))
        box->setLoc(locId);
}

// ---------------------------------------------------------------- placement

Vec2d UIComponent::getAbsolutePosition() const
{
    return m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
}

void UIComponent::setAbsolutePosition(const Vec2d& pos, bool alsoInitial)
{
    if (m_actor == nullptr)
        return;
    Bind* bind = m_actor->getParentBind();
    Actor* parent = m_actor->getBoundParent();
    if (bind != nullptr && parent != nullptr)
    {
        Vec3d local;
        f32 localAngle = 0.0f;
        const Vec3d world(pos, m_actor->getDepth());
        if (parent->getBindHandler().computeLocalCoordinates(bind, world, m_actor->getAngle(), local, localAngle))
        {
            bind->m_localPos = local;
            if (alsoInitial)
                bind->m_initialLocalPos = local;
        }
    }
    m_actor->set2DPos(pos);
    if (alsoInitial)
        m_actor->setWorldInitialPos(Vec3d(pos, m_actor->getBoundWorldInitialPos(true).z), true, nullptr, true);
}

void UIComponent::updateUIPositionForDeviceAspectRatio()
{
    if (!m_isMainUIComponent || m_actor == nullptr || !m_actor->getIs2D() || m_actor->getIs2DNoScreenRatio() ||
        hasState(UIState_Menu))
        return;
    const GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr || adapter->getScreenWidth() == 0 || adapter->getScreenHeight() == 0)
        return;
    const f32 factor =
        static_cast<f32>(adapter->getScreenHeight()) / (static_cast<f32>(adapter->getScreenWidth()) * 9.0f / 16.0f);
    Vec2d pos = m_actor->get2DPos();
    pos.y = pos.y / m_aspectRatioFactor * factor;
    setAbsolutePosition(pos, true);
    m_aspectRatioFactor = factor;
}

i32 UIComponent::getAbsoluteDepth() const
{
    // The depth comes from data. It is held as a frame number is, within
    // the largest float below 2^31 either way (every depth in range keeps
    // its value), so that callers may still step it by a few (a drop-down
    // raises its entries by 10, a menu goes one above another's).
    return m_actor != nullptr ? Math::checkedFloatToFrame(m_actor->getDepth()) : 0;
}

void UIComponent::setAbsoluteDepth(i32 depth)
{
    if (m_actor == nullptr)
        return;
    const f32 z = static_cast<f32>(depth);
    Bind* bind = m_actor->getParentBind();
    if (const Actor* parent = m_actor->getBoundParent(); bind != nullptr && parent != nullptr)
    {
        bind->m_localPos.z = z - parent->getDepth();
        bind->m_initialLocalPos.z = z - parent->getDepth();
    }
    m_actor->setDepth(z);
    m_actor->setWorldInitialZ(z, true, nullptr);
}

i32 UIComponent::getAbsoluteDepthMax() const
{
    i32 depth = getAbsoluteDepth();
    forEachChild(
        [&depth](UIComponent& child)
        {
            depth = std::max(depth, child.getAbsoluteDepthMax());
            return true;
        });
    return depth;
}

i32 UIComponent::getUIDisplayMask() const
{
    const WorldUpdateElement* element = m_actor != nullptr ? m_actor->getWorldUpdateElement() : nullptr;
    return element != nullptr ? static_cast<i32>(element->m_viewMask) : UIItemInterface::getUIDisplayMask();
}

void UIComponent::setUIDisplayMask(i32 mask, bool recursive)
{
    if (recursive)
        forEachChild(
            [mask](UIComponent& child)
            {
                child.setUIDisplayMask(mask, true);
                return true;
            });
    UIItemInterface::setUIDisplayMask(mask, false);
    if (WorldUpdateElement* element = m_actor != nullptr ? m_actor->getWorldUpdateElement() : nullptr)
        element->m_viewMask = static_cast<u32>(mask);
}

void UIComponent::setUseTransition(bool use, bool recursive)
{
    if (recursive)
        forEachChild(
            [use](UIComponent& child)
            {
                child.setUseTransition(use, true);
                return true;
            });
    m_useTransition = use;
}

void UIComponent::setBaseScale(const Vec2d& scale)
{
    m_baseScale =
        (m_actor != nullptr && m_actor->getIs2D()) ? scale * m_actor->currentResolutionToReferenceFactor() : scale;
}

Vec2d UIComponent::getBaseScale() const
{
    return (m_actor != nullptr && m_actor->getIs2D()) ? m_baseScale * m_actor->referenceToCurrentResolutionFactor()
                                                      : m_baseScale;
}
} // namespace ZOR
