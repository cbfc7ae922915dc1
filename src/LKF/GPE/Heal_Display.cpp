// The screen side of the healing mini-game: the track and its elements, the
// notes' actors and animations, the pad buttons and the shake.

#include "LKF/GPE/Heal.h"

#include <algorithm>

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/events/EventShow.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

namespace ZOR
{
namespace
{
const StringID k_healIdleAnim("IDLE");
const StringID k_healSuccessAnim("Success");
const StringID k_healFailureAnim("Failure");
constexpr f32 k_healShakeAmplitude = 0.03f;
// The single-precision float one step below 0.8.
constexpr f32 k_healGaugeSpan = 0.79999995f;

bool healActorUsable(const Actor* actor)
{
    return actor != nullptr && !actor->hasStatus(Pickable::Status_DestructionRequested);
}

void healPlay(Actor* actor, const StringID& anim, bool restart)
{
    if (!healActorUsable(actor) || !anim.isValid())
        return;
    if (AnimLightComponent* light = actor->GetComponent<AnimLightComponent>())
        light->setAnim(anim, 0xFFFFFFFFu, restart);
}

StringID healCurrentAnim(const Actor* actor)
{
    const AnimLightComponent* light = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    return light != nullptr ? light->getLastAnimSet() : StringID();
}

bool healAnimFinished(const Actor* actor)
{
    const AnimLightComponent* light = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    return light != nullptr && light->isAnimToPlayFinished();
}

void healDestroy(const ActorRef& ref)
{
    if (Actor* actor = ref.getActor(); healActorUsable(actor))
        actor->requestDestruction();
}
} // namespace

Scene* LKF_Heal::rootScene() const
{
    if (m_actor == nullptr)
        return nullptr;
    // An actor outside any world keeps its display in its own scene.
    World* world = m_actor->getWorld();
    Scene* root = world != nullptr ? world->getRootScene() : nullptr;
    return root != nullptr ? root : m_actor->getScene();
}

Actor* LKF_Heal::spawnDisplayActor(const Path& path) const
{
    WorldManager* worlds = WorldManager::getptr();
    const Scene* scene = rootScene();
    if (path.isEmpty() || worlds == nullptr || scene == nullptr)
        return nullptr;
    SpawnActorInfo info;
    info.path = path;
    info.position = m_actor->getPos();
    info.scene = scene->getRef();
    return worlds->spawnActor(info);
}

const ActorRef& LKF_Heal::Display_GetSlotActor(u32 slot) const
{
    static const ActorRef none;
    return slot < SlotCount ? m_slots[slot].actor : none;
}

void LKF_Heal::Display_SetSlotActor(u32 slot, const ActorRef& actor)
{
    if (slot < SlotCount && slot != Slot_Unused)
    {
        m_slots[slot].actor = actor;
        m_slots[slot].placed = false;
    }
}

Vec2d LKF_Heal::Display_GetFrameSize() const
{
    const Actor* frame = m_slots[Slot_Frame].placed ? m_slots[Slot_Frame].actor.getActor() : nullptr;
    return frame != nullptr ? frame->getAABB().getSize() : Vec2d(0.0f, 0.0f);
}

Vec2d LKF_Heal::Display_GetHitZoneCentre() const
{
    const f32 total = getTotalTime();
    const f32 fraction = total > 0.0f ? (m_curTravelTime + m_curHitWindow / 2.0f) / total : 0.0f;
    return Vec2d(m_trackOriginPixels.x + Display_GetFrameSize().x * fraction, m_trackOriginPixels.y);
}

f32 LKF_Heal::Display_GetGaugeTargetAlpha(u32 segment) const
{
    const f32 x = (static_cast<f32>(m_life) / 100.0f - 0.1f) / k_healGaugeSpan * 4.0f;
    return std::clamp(1.0f + static_cast<f32>(segment) - x, 0.0f, 1.0f);
}

Vec2d LKF_Heal::Shake_GetScreenRatioOffset() const
{
    const LKF_Heal_Template* tpl = getHealTemplate();
    if (tpl == nullptr)
        return Vec2d(0.0f, 0.0f);
    // Without a shake length the track rests where the curves end.
    const f32 t = tpl->m_shakeDuration > 0.0f ? 1.0f - m_shakeTimer / tpl->m_shakeDuration : 1.0f;
    return Vec2d((tpl->m_shakeCurveX.getValue(t) - 0.5f) * 2.0f * k_healShakeAmplitude,
                 (tpl->m_shakeCurveY.getValue(t) - 0.5f) * 2.0f * k_healShakeAmplitude);
}

void LKF_Heal::Display_UpdateTrackOrigin()
{
    const View* view = View::m_currentView != nullptr ? View::m_currentView : View::m_mainView;
    const f32 width = view != nullptr ? view->getScreenWidth() : 0.0f;
    const f32 height = view != nullptr ? view->getScreenHeight() : 0.0f;
    const Vec2d shake = Shake_GetScreenRatioOffset();
    m_trackOriginPixels = Vec2d(width * (m_trackOrigin.x + shake.x), height * (m_trackOrigin.y + shake.y));
}

void LKF_Heal::Display_Create()
{
    const LKF_Heal_Template* tpl = getHealTemplate();
    const f32 total = getTotalTime();
    m_hitFraction = total > 0.0f ? (m_curTravelTime + m_curHitWindow / 2.0f) / total : 0.0f;
    for (PermanentElement& slot : m_slots)
        slot.placed = false;
    if (tpl != nullptr)
    {
        const Path* paths[SlotCount] = {&tpl->m_framePath,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        &tpl->m_overlayPath,
                                        nullptr,
                                        &tpl->m_touchMarkerPath,
                                        &tpl->m_padMarkerPath};
        for (u32 i = 0; i < GaugeSegmentCount && i < tpl->m_gaugeSegmentPaths.size(); ++i)
            paths[Slot_Gauge0 + i] = &tpl->m_gaugeSegmentPaths[i];
        const f32 depths[SlotCount] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 0.0f, 9.5f, 10.5f};
        for (u32 i = 0; i < SlotCount; ++i)
        {
            PermanentElement& slot = m_slots[i];
            slot.depth = depths[i];
            slot.xFraction = 0.5f;
            slot.yFraction = 0.0f;
            slot.animatedTexture = i <= Slot_Overlay;
            if (i == Slot_Unused || slot.actor.isValid() || paths[i] == nullptr || paths[i]->isEmpty())
                continue;
            if (const Actor* spawned = spawnDisplayActor(*paths[i]))
                slot.actor = spawned->getRef();
        }
    }
    for (u32 i : {u32(Slot_Unused), u32(Slot_TouchMarker), u32(Slot_PadMarker)})
        m_slots[i].xFraction = m_hitFraction;

    if (tpl != nullptr && m_actor != nullptr)
    {
        const u32 count = tpl->m_inputs.size();
        ResourceContainer* resources = &m_actor->getResourceContainer();
        if (!tpl->m_buttonPath.isEmpty() && !m_buttonSpawner.isRegistered())
            m_buttonSpawner.registerInPool(m_actor->getRef(), resources, tpl->m_buttonPath, count, count);
        if (!tpl->m_buttonFeedbackPath.isEmpty() && !m_buttonFeedbackSpawner.isRegistered())
            m_buttonFeedbackSpawner.registerInPool(m_actor->getRef(), resources, tpl->m_buttonFeedbackPath, count,
                                                   count);
        if (!tpl->m_noteBasePath.isEmpty() && !m_noteBaseSpawner.isRegistered())
            m_noteBaseSpawner.registerInPool(m_actor->getRef(), resources, tpl->m_noteBasePath, 1, 1);
        if (!tpl->m_noteIconPath.isEmpty() && !m_noteIconSpawner.isRegistered())
            m_noteIconSpawner.registerInPool(m_actor->getRef(), resources, tpl->m_noteIconPath, 1, 1);
        InputsDisplay_RemoveAll();
        for (u32 i = 0; i < count; ++i)
        {
            InputButton button;
            if (m_buttonSpawner.isRegistered())
                button.actors[0] = m_buttonSpawner.spawnActor().m_actorRef;
            if (m_buttonFeedbackSpawner.isRegistered())
                button.actors[1] = m_buttonFeedbackSpawner.spawnActor().m_actorRef;
            m_buttons.push_back(button);
        }
    }
    Display_CheckVisibility();
}

void LKF_Heal::Display_Destroy()
{
    for (PermanentElement& slot : m_slots)
    {
        healDestroy(slot.actor);
        slot.actor = ActorRef();
        slot.placed = false;
    }
    HealingInputs_RemoveAll(true);
    InputsDisplay_RemoveAll();
}

void LKF_Heal::Display_SetActive(bool active, u32 reason)
{
    const bool wasHidden = m_displayMask != 0;
    if (active)
        m_displayMask &= ~reason;
    else
        m_displayMask |= reason;
    const bool hidden = m_displayMask != 0;
    if (hidden == wasHidden)
        return;
    Display_CheckVisibility();
    if (const LKF_Heal_Template* tpl = getHealTemplate())
        playFx(hidden ? tpl->m_displayHiddenFx : tpl->m_displayShownFx);
}

void LKF_Heal::Display_CheckVisibility()
{
    const bool visible = Display_IsVisible();
    for (const HealingInput& note : m_notes)
    {
        const std::pair<ActorRef, bool> actors[2] = {{note.baseActor, note.basePlaced},
                                                     {note.iconActor, note.iconPlaced}};
        for (const auto& [ref, placed] : actors)
        {
            Actor* actor = placed ? ref.getActor() : nullptr;
            if (actor == nullptr)
                continue;
            actor->setIsRunning(visible);
            if (GraphicComponent* graphic = actor->GetComponent<GraphicComponent>())
                graphic->setAlpha(visible ? 1.0f : 0.0f);
        }
    }
    if (GameManagerServices::padConnected())
    {
        for (u32 i = 0; i < m_buttons.size(); ++i)
        {
            if (m_buttons[i].initialised)
                InputsDisplay_Show(m_buttons[i], i, visible);
        }
    }
    for (u32 i = 0; i < SlotCount; ++i)
        Display_CheckVisibilityOnPermanentElement(i);
}

void LKF_Heal::Display_CheckVisibilityOnPermanentElement(u32 index)
{
    PermanentElement& slot = m_slots[index];
    Actor* actor = slot.actor.getActor();
    if (actor == nullptr)
        return;
    const bool visible = Display_IsVisible();
    actor->setIsRunning(visible);
    TextureGraphicComponent* texture = actor->GetComponent<TextureGraphicComponent>();
    if (slot.animatedTexture && texture != nullptr)
    {
        GFX_MATERIAL material = texture->getMaterial();
        const f32 total = getTotalTime();
        for (u32 layer = 0; layer < 2; ++layer)
        {
            GFX_UVANIM& anim = material.getUVAnim(layer);
            if (visible)
            {
                anim.m_lastFrame = Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
                anim.m_flags |= GFX_UVANIM::UVANIM_F_TRANS;
                anim.m_speedU = total > 0.0f ? -1.0f / total : 0.0f;
                anim.m_speedV = 0.0f;
            }
            else
            {
                anim.m_flags &= ~u32(GFX_UVANIM::UVANIM_F_TRANS);
                anim.m_speedU = 0.0f;
            }
        }
        texture->setMaterial(material);
    }
    if (slot.placed && index >= Slot_Gauge0 && index < Slot_Gauge0 + GaugeSegmentCount && texture != nullptr)
        texture->setAlpha(Display_GetGaugeTargetAlpha(index - Slot_Gauge0));
}

void LKF_Heal::Display_UpdateMarkers()
{
    const bool pad = GameManagerServices::padConnected();
    const std::pair<u32, f32> shows[2] = {{Slot_PadMarker, pad ? 1.0f : 0.0f}, {Slot_TouchMarker, pad ? 0.0f : 1.0f}};
    for (const auto& [slot, alpha] : shows)
    {
        Actor* actor = m_slots[slot].actor.getActor();
        if (!healActorUsable(actor))
            continue;
        EventShow show(alpha);
        actor->onEvent(&show);
    }
}

void LKF_Heal::Display_PlaceElements(f32 dt)
{
    for (u32 i = 0; i < SlotCount; ++i)
    {
        PermanentElement& slot = m_slots[i];
        if (slot.placed || !healActorUsable(slot.actor.getActor()))
            continue;
        slot.placed = true;
        Display_CheckVisibilityOnPermanentElement(i);
    }
    if (!Display_IsVisible())
        return;
    const Vec2d frame = Display_GetFrameSize();
    for (u32 i = 0; i < SlotCount; ++i)
    {
        PermanentElement& slot = m_slots[i];
        Actor* actor = slot.placed ? slot.actor.getActor() : nullptr;
        if (actor == nullptr)
            continue;
        actor->setPos(Vec3d(m_trackOriginPixels.x + frame.x * slot.xFraction,
                            m_trackOriginPixels.y + frame.y * slot.yFraction, slot.depth));
        if (i < Slot_Gauge0 || i >= Slot_Gauge0 + GaugeSegmentCount)
            continue;
        if (TextureGraphicComponent* texture = actor->GetComponent<TextureGraphicComponent>())
        {
            const f32 target = Display_GetGaugeTargetAlpha(i - Slot_Gauge0);
            const f32 step = 3.0f * dt;
            const f32 alpha = texture->getAlpha();
            texture->setAlpha(alpha < target ? std::min(alpha + step, target) : std::max(alpha - step, target));
        }
    }
}

// ---- notes

void LKF_Heal::Display_PlaceNote(HealingInput& note)
{
    if (!Display_IsVisible())
        return;
    const Vec2d frame = Display_GetFrameSize();
    const Vec3d base(m_trackOriginPixels.x + frame.x * (1.0f - note.progress), m_trackOriginPixels.y, 0.0f);
    const std::pair<ActorRef*, bool*> actors[2] = {{&note.baseActor, &note.basePlaced},
                                                   {&note.iconActor, &note.iconPlaced}};
    const f32 depths[2] = {6.5f, 7.5f};
    for (u32 i = 0; i < 2; ++i)
    {
        Actor* actor = actors[i].first->getActor();
        if (!healActorUsable(actor) || actor->hasStatus(Pickable::Status_Loading))
            continue;
        if (!*actors[i].second)
        {
            actor->setEnabled(true);
            *actors[i].second = true;
        }
        actor->setPos(Vec3d(base.x, base.y, depths[i]));
    }
}

void LKF_Heal::Display_UpdateNoteIcon(HealingInput& note, f32 remaining)
{
    Actor* icon = note.iconPlaced ? note.iconActor.getActor() : nullptr;
    if (icon == nullptr || !note.hasInputLeft() || remaining > m_approachAnimTime)
        return;
    StringID wanted;
    if (GameManagerServices::padConnected())
        wanted = k_healIdleAnim;
    else if (remaining < m_curHitWindow + m_curLateTime)
        wanted = note.mustHit ? StringID() : StringID(IconDecoyInWindow);
    else
        wanted = StringID(note.mustHit ? IconApproachHit : IconApproachDecoy);
    if (wanted.isValid() && healCurrentAnim(icon) != wanted)
        healPlay(icon, wanted, false);
}

void LKF_Heal::Display_PlayIconResult(HealingInput& note, bool good, bool padPress)
{
    Actor* icon = note.iconPlaced ? note.iconActor.getActor() : nullptr;
    if (icon == nullptr)
        return;
    const bool pad = padPress || GameManagerServices::padConnected();
    StringID anim;
    if (good)
        anim = pad ? k_healSuccessAnim : StringID(note.mustHit ? IconGoodHit : IconGoodDecoy);
    else
        anim = pad ? k_healFailureAnim : StringID(IconMiss);
    healPlay(icon, anim, true);
}

bool LKF_Heal::Display_IsNoteFinished(const HealingInput& note) const
{
    const Actor* icon = note.iconPlaced ? note.iconActor.getActor() : nullptr;
    if (icon == nullptr)
        return false;
    const StringID anim = healCurrentAnim(icon);
    if (!anim.isValid() || anim == StringID(IconApproachDecoy) || anim == StringID(IconApproachHit) ||
        anim == k_healIdleAnim)
        return false;
    return healAnimFinished(icon);
}

// ---- markers and buttons

void LKF_Heal::Feedback_Add(u32 kind)
{
    const StringID anim = kind == Feedback_Good    ? k_healSuccessAnim
                          : kind == Feedback_Wrong ? k_healFailureAnim
                                                   : StringID(MarkerMiss);
    for (u32 slot : {u32(Slot_PadMarker), u32(Slot_TouchMarker)})
        healPlay(m_slots[slot].actor.getActor(), anim, true);
}

void LKF_Heal::InputsDisplay_AddFeedback(u32 index, u32 kind)
{
    const LKF_Heal_Template* tpl = getHealTemplate();
    if (index >= m_buttons.size() || !m_buttons[index].initialised || tpl == nullptr || index >= tpl->m_inputs.size())
        return;
    if (kind == Button_Press)
        healPlay(m_buttons[index].actors[0].getActor(), tpl->m_inputs[index].pressAnim, true);
    else
        healPlay(m_buttons[index].actors[1].getActor(), StringID(ButtonSuccessAnim), true);
}

void LKF_Heal::InputsDisplay_Show(InputButton& button, u32 index, bool show)
{
    const LKF_Heal_Template* tpl = getHealTemplate();
    for (const ActorRef& ref : button.actors)
    {
        if (Actor* actor = ref.getActor())
            actor->setEnabled(show);
    }
    if (show && tpl != nullptr && index < tpl->m_inputs.size())
        healPlay(button.actors[0].getActor(), tpl->m_inputs[index].inputId, false);
}

void LKF_Heal::InputsDisplay_RemoveAll()
{
    for (InputButton& button : m_buttons)
    {
        for (const ActorRef& ref : button.actors)
            healDestroy(ref);
    }
    m_buttons.clear();
}

void LKF_Heal::InputsDisplay_Refresh()
{
    const LKF_Heal_Template* tpl = getHealTemplate();
    const bool pad = GameManagerServices::padConnected();
    const bool showButtons = pad && Display_IsVisible();
    if (pad != m_lastPadConnected)
    {
        for (InputButton& button : m_buttons)
            button.initialised = false;
        m_lastPadConnected = pad;
    }
    // The inputs of the most advanced note are the expected ones.
    const HealingInput* next = mostAdvancedNote();
    const Vec2d frame = Display_GetFrameSize();
    const Vec2d centre = Display_GetHitZoneCentre();
    for (u32 i = 0; i < m_buttons.size(); ++i)
    {
        InputButton& button = m_buttons[i];
        if (!button.initialised)
        {
            Actor* first = button.actors[0].getActor();
            Actor* second = button.actors[1].getActor();
            if (!healActorUsable(first) || !healActorUsable(second))
                continue;
            button.initialised = true;
            first->setEnabled(true);
            second->setEnabled(true);
            button.anims[0] = first->GetComponent<AnimLightComponent>();
            button.anims[1] = second->GetComponent<AnimLightComponent>();
            InputsDisplay_Show(button, i, showButtons);
        }
        if (!showButtons || tpl == nullptr || i >= tpl->m_inputs.size())
            continue;
        const LKF_Heal_Template::InputDisplay& input = tpl->m_inputs[i];
        const Vec3d pos(centre.x + input.buttonPos.x * frame.x, centre.y + input.buttonPos.y * frame.y, 11.5f);
        for (u32 a = 0; a < 2; ++a)
        {
            // The cached animation is used only while its actor lives.
            Actor* actor = button.actors[a].getActor();
            if (actor == nullptr)
                continue;
            actor->setPos(pos);
            if (button.anims[a] != nullptr)
                button.anims[a]->setAlpha(1.0f);
        }
        bool expected = false;
        if (next != nullptr)
        {
            for (const HealingInput::Input& noteInput : next->inputs)
                expected = expected || noteInput.inputId == input.inputId;
        }
        const f32 factor = expected ? tpl->m_expectedButtonScale : tpl->m_otherButtonScale;
        const Vec2d target(4.0f * factor, 4.0f * factor);
        Actor* first = button.actors[0].getActor();
        if (first == nullptr)
            continue;
        const Vec2d scale = first->getScale();
        const bool smaller = scale.x * scale.x + scale.y * scale.y < target.x * target.x + target.y * target.y;
        const bool onIdle = healCurrentAnim(first) == input.inputId;
        bool grew = false;
        if (smaller || onIdle || healAnimFinished(first))
        {
            grew = smaller;
            first->setScale(target);
        }
        if (button.anims[0] != nullptr)
            button.anims[0]->setColor(expected ? tpl->m_expectedButtonColor : tpl->m_otherButtonColor);
        if (grew)
            healPlay(first, input.inputId, true);
    }
}
} // namespace ZOR
