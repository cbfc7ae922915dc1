#include "gameplay/Components/Misc/Breakable/BreakableStackElementAIComponent.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/DataBounds.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/GFXMaterial.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/Breakable/BreakableMaterials.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 k_stackElementPi = 3.14159265f;
// More boxes than this in one block is taken for corrupt data.
constexpr u32 k_stackElementMaxBoxes = 65536;
} // namespace

// ---- template

void BreakableStackElementAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent_Template");
    AIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent_Template");
    serializer->Serialize("gridElements", m_gridElements, flags);
    serializer->Serialize("width", m_width);
    serializer->Serialize("height", m_height);
    if (serializer->OpenGroup("fxData"))
    {
        m_fxData.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("gameMaterialPath", m_gameMaterialPath);
    serializer->Serialize("hitPoints", m_hitPoints);
    serializeBreakableMaterials(serializer, flags, m_blockMaterial, m_fragmentMaterial);
    serializer->Serialize("hitCooldown", m_hitCooldown);
    serializer->Serialize("fragmentGravity", m_fragmentGravity);
    serializer->Serialize("flyDuration", m_flyDuration);
    serializer->Serialize("cellSize", m_cellSize);
    serializer->Serialize("anchored", m_anchored);
    serializer->Serialize("printAtStart", m_printAtStart);
    serializer->Serialize("explosive", m_explosive);
    serializer->Serialize("blastRadius", m_blastRadius);
    serializer->Serialize("explosionDelay", m_explosionDelay);
    serializer->Serialize("eyePath", m_eyePath);
}

void BreakableStackElementAIComponent_Template::onTemplateLoaded(bool keep)
{
    AIComponent_Template::onTemplateLoaded(keep);
    if (!m_materialsLoaded)
    {
        ResourceContainer* owner = m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr;
        m_blockMaterial.onLoaded(owner);
        m_fragmentMaterial.onLoaded(owner);
        m_materialsLoaded = true;
    }
    m_loadValid = true;
    if (!m_gameMaterialPath.isEmpty() && m_gameMaterial == nullptr)
        m_loadValid = GameMaterialManager::requestGameMaterialInto(m_gameMaterialPath, m_gameMaterial,
                                                                   "BreakableStackElementAIComponent_Template");
}

void BreakableStackElementAIComponent_Template::onTemplateDelete(bool keep)
{
    if (m_materialsLoaded)
    {
        ResourceContainer* owner = m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr;
        m_blockMaterial.onUnLoaded(owner);
        m_fragmentMaterial.onUnLoaded(owner);
        m_materialsLoaded = false;
    }
    GameMaterialManager::releaseGameMaterialFrom(m_gameMaterial);
    AIComponent_Template::onTemplateDelete(keep);
}

const InfoElement* BreakableStackElementAIComponent_Template::findGridElement(u32 row, u32 col) const
{
    if (row >= m_height || col >= m_width || row >= m_gridElements.size())
        return nullptr;
    const vector<InfoElement>& cells = m_gridElements[row].m_list;
    return col < cells.size() ? &cells[col] : nullptr;
}

// ---- component

void BreakableStackElementAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent");
    AIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
        serializer->Serialize("managerPath", m_managerPath);
    serializer->endMeetsConditionFlags();
    serializer->Serialize("maxPrints", m_maxPrints);
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
    {
        serializer->Serialize("destroyed", m_destroyed);
        serializer->Serialize("printRow", m_printRow);
        serializer->Serialize("printCol", m_printCol);
        serializer->Serialize("savedState", m_savedState);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        serializer->Serialize("reservedFlag", m_reservedFlag);
    serializer->endMeetsConditionFlags();
}

BreakableStackElementAIComponent::BreakableStackElementAIComponent()
    : m_blockBatch(std::make_unique<AtlasDynamicObject>()), m_fragmentBatch(std::make_unique<AtlasDynamicObject>())
{
}

BreakableStackElementAIComponent::~BreakableStackElementAIComponent()
{
    m_block.resetConnection();
    m_blockBatch->clear();
    m_fragmentBatch->clear();
}

const BreakableStackElementAIComponent_Template* BreakableStackElementAIComponent::getElementTemplate() const
{
    return getTemplateAs<BreakableStackElementAIComponent_Template>();
}

InfoHeadElement BreakableStackElementAIComponent::getInfoElement() const
{
    InfoHeadElement header;
    header.m_width = m_width;
    header.m_height = m_height;
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr)
        return header;
    header.m_hitPoints = static_cast<i32>(t->m_hitPoints);
    header.m_gameMaterialPath = t->m_gameMaterialPath;
    header.m_anchored = t->m_anchored;
    header.m_explosive = t->m_explosive;
    header.m_blastRadius = t->m_blastRadius;
    header.m_explosionDelay = t->m_explosionDelay;
    return header;
}

const FxData& BreakableStackElementAIComponent::getFxData() const
{
    static const FxData none;
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    return t != nullptr ? t->m_fxData : none;
}

const vector<InfoElementList>& BreakableStackElementAIComponent::getGridElement() const
{
    static const vector<InfoElementList> none;
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    return t != nullptr ? t->m_gridElements : none;
}

bool BreakableStackElementAIComponent::hasEye() const
{
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    return t != nullptr && !t->m_eyePath.isEmpty();
}

void BreakableStackElementAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIComponent::onActorLoaded(hotReload);
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (m_actor == nullptr || t == nullptr)
        return;
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(HitStim::GetClassCRCStatic(), this);
    if (hasEye())
        m_actor->registerEvent(EventDRCTapped::GetClassCRCStatic(), this);
    m_actor->setUpdateGroup(0);
    m_fxController = AIComponent::getFXControllerComponent();
    m_manager = ObjectRef();
    if (m_managerPath.isValid())
    {
        if (Pickable* manager = SceneObjectPathUtils::getObjectFromRelativePath(m_actor, m_managerPath))
            m_manager = manager->getRef();
    }
    m_cellSize = t->m_cellSize;
    // The sizes come from data: a block of more than k_stackElementMaxBoxes
    // boxes keeps the rows that fit. A block with no column has no row: its
    // rows hold no box, and walking a height from data at load and in every
    // frame would stall the game (0 x 2^32 - 1).
    const char* name = m_actor != nullptr ? m_actor->getUserFriendly().cStr() : GetObjectClassName();
    m_width = boundDataCount(t->m_width, k_stackElementMaxBoxes, name, "width");
    m_height = boundDataCount(t->m_height, m_width != 0 ? k_stackElementMaxBoxes / m_width : 0, name, "height");
    m_halfWidth = m_cellSize * static_cast<f32>(m_width) / 2.0f;
    m_halfHeight = m_cellSize * static_cast<f32>(m_height) / 2.0f;
    const f32 h = m_cellSize / 2.0f;
    const Vec2d points[4] = {Vec2d(-h, -h), Vec2d(-h, h), Vec2d(h, h), Vec2d(h, -h)};
    m_cellShape.setPoints(points, 4);
    initAtlas();
    initBlock();
}

void BreakableStackElementAIComponent::initAtlas()
{
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr)
        return;
    const u32 quads = m_width * m_height;
    if (t->m_blockMaterial.getTexture(TEXSET_ID_DIFFUSE) != nullptr)
        m_blockBatch->initialize(t->m_blockMaterial, quads);
    if (t->m_fragmentMaterial.getTexture(TEXSET_ID_DIFFUSE) != nullptr)
        m_fragmentBatch->initialize(t->m_fragmentMaterial, 4 * quads);
}

void BreakableStackElementAIComponent::initBlock()
{
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    m_block.destroyBoxes();
    if (t == nullptr)
        return;
    m_block.Init(m_actor, this, 0, 0, m_cellSize, getInfoElement(), t->m_fxData);
    bool mismatched = t->m_gridElements.size() != m_height;
    for (const InfoElementList& row : t->m_gridElements)
        mismatched = mismatched || row.m_list.size() != m_width;
    if (mismatched)
        ZOR_LOG_WARNING("BreakableStackElementAIComponent: grid data of another size than %u x %u; missing cells "
                        "are holes, extra ones are ignored",
                        m_width, m_height);
    PhysWorld* world = PhysWorld::getptr();
    const Vec2d p = m_actor != nullptr ? m_actor->get2DPos() : Vec2d::Zero();
    const f32 a = m_actor != nullptr ? m_actor->getAngle() : 0.0f;
    for (u32 i = 0; i < m_height; ++i)
    {
        for (u32 j = 0; j < m_width; ++j)
        {
            Box* box = m_block.box(i, j);
            const InfoElement* cell = t->findGridElement(i, j);
            box->m_present = cell != nullptr && cell->m_present;
            if (!box->m_present)
            {
                box->desactiveBox();
                continue;
            }
            if (world != nullptr && m_actor != nullptr)
            {
                PhysPhantomInitCommonInfo info;
                info.m_pos = p + box->m_pos;
                info.m_angle = a;
                info.m_owner = m_actor->getRef();
                info.m_shape = &m_cellShape;
                info.m_collisionFilter = 4;
                box->m_phantom = world->allocPhantom(info);
                if (box->m_phantom != nullptr)
                    box->m_phantom->updateAABB();
            }
            box->m_intactAtlas = cell->m_intactAtlas;
            box->m_damagedAtlas = cell->m_damagedAtlas;
            box->m_fragments = cell->m_fragments.m_list;
            box->m_atlasPlayer.init(&box->m_intactAtlas);
        }
    }
}

void BreakableStackElementAIComponent::onFinalizeLoad()
{
    AIComponent::onFinalizeLoad();
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr || m_actor == nullptr)
        return;
    // The side polylines' game material stays loaded with the actor.
    if (t->m_gameMaterial != nullptr && t->m_gameMaterial->getResourceContainer() != nullptr)
        m_actor->getResourceContainer().addChild(t->m_gameMaterial->getResourceContainer());
    if (!hasEye())
        return;
    if (ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools())
        pools->registerForRequest(m_actor->getRef(), &m_actor->getResourceContainer(), t->m_eyePath, 1, 5);
}

void BreakableStackElementAIComponent::onStartDestroy(bool hotReload)
{
    AIComponent::onStartDestroy(hotReload);
    m_block.destroyBoxes();
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr || m_actor == nullptr || !hasEye())
        return;
    if (Actor* eye = AIUtils::getActor(m_eye))
        eye->requestDestruction();
    m_eye = ObjectRef();
    if (ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools())
        pools->unregisterForRequest(m_actor->getRef(), t->m_eyePath);
}

void BreakableStackElementAIComponent::updateEye(Vec3d* pos)
{
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr || m_actor == nullptr || !hasEye())
        return;
    // Broken or dead alike: once the flight has ended (saved state 4) the
    // block is no less gone, and asking the pool again would bring back an
    // eye over nothing.
    if (m_savedState == SavedBroken || m_savedState == SavedDead || m_destroyed)
    {
        if (Actor* eye = AIUtils::getActor(m_eye))
            eye->requestDestruction();
        m_eye = ObjectRef();
        return;
    }
    Actor* eye = nullptr;
    if (m_eye.isValid())
    {
        eye = AIUtils::getActor(m_eye);
        if (eye == nullptr)
        {
            // Gone: a new one is asked for at the next call.
            m_eye = ObjectRef();
            return;
        }
    }
    else
    {
        ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools();
        eye = pools != nullptr ? pools->requestSpawn(t->m_eyePath) : nullptr;
        if (eye == nullptr)
            return;
        m_eye = eye->getRef();
    }
    if (eye->hasStatus(Pickable::Status_Loading))
        return;
    if (eye->getScene() == nullptr)
    {
        AIUtils::bindChild(m_actor, m_eye);
        if (Scene* scene = m_actor->getScene())
            scene->registerPickable(eye);
    }
    if (pos != nullptr)
    {
        eye->setPos(*pos);
        return;
    }
    Vec2d at = m_actor->get2DPos();
    if (AIUtils::getActor(m_manager) != nullptr)
        at = at + Vec2d(static_cast<f32>(t->m_width) / 2.0f, static_cast<f32>(t->m_height) / 2.0f);
    eye->setPos(Vec3d(at.x, at.y, m_actor->getPos().z));
}

BreakableStackManagerAIComponent* BreakableStackElementAIComponent::getManagerComponent() const
{
    Actor* manager = AIUtils::getActor(m_manager);
    return manager != nullptr ? manager->GetComponent<BreakableStackManagerAIComponent>() : nullptr;
}

void BreakableStackElementAIComponent::onSceneActive()
{
    AIComponent::onSceneActive();
    if (BreakableStackManagerAIComponent* manager = getManagerComponent(); manager != nullptr && m_actor != nullptr)
        m_actor->setAABB(manager->getMinMaxBox());
}

void BreakableStackElementAIComponent::onBecomeActive()
{
    AIComponent::onBecomeActive();
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr || m_actor == nullptr)
        return;
    if (!isLinked())
    {
        activateAllBox(true);
        return;
    }
    // The element's own boxes never collide while linked.
    activateAllBox(false);
    if (t->m_printAtStart && !m_printed && !m_destroyed)
    {
        printBlock();
        m_printed = true;
        m_actor->setIsRunning(false);
    }
}

void BreakableStackElementAIComponent::onBecomeInactive()
{
    AIComponent::onBecomeInactive();
    if (!isLinked())
        activateAllBox(false);
}

void BreakableStackElementAIComponent::printBlock()
{
    if (m_maxPrints != 0 && m_printCount >= m_maxPrints)
        return;
    BreakableStackManagerAIComponent* manager = getManagerComponent();
    if (manager == nullptr || m_actor == nullptr)
        return;
    // Where the block last landed, or (no landing saved) at the element.
    manager->createBlocks(m_actor, m_printRow, m_printCol);
    ++m_printCount;
}

void BreakableStackElementAIComponent::Update(f32 dt)
{
    AIComponent::Update(dt);
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr || m_actor == nullptr)
        return;
    if (t->m_printAtStart && !m_printed && !m_destroyed)
    {
        printBlock();
        m_printed = true;
        if (isLinked())
            m_actor->setIsRunning(false);
    }
    m_time += dt;
    if (isLinked())
    {
        updateEye(nullptr);
        return;
    }
    if (m_block.m_hitCooldown > 0.0f)
        m_block.m_hitCooldown -= dt;
    if (m_block.hasFlag(Jolting))
    {
        m_block.m_timer -= dt;
        if (m_block.m_timer <= 0.0f)
            m_block.m_flags = static_cast<u16>(m_block.m_flags & ~Jolting);
    }
    if (m_block.m_state == Dead)
    {
        m_actor->setIsRunning(false);
    }
    else if (m_block.m_state == Broken)
    {
        updatePosBallistics(dt);
        updateParticles(dt);
    }
    else
    {
        updatePolyline(dt);
        updateParticles(dt);
    }
    growAABB();
    updateEye(nullptr);
}

void BreakableStackElementAIComponent::onEvent(Event* event)
{
    AIComponent::onEvent(event);
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (event == nullptr || t == nullptr)
        return;
    if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (!t->m_printAtStart)
            printBlock();
    }
    else if (event->IsClassCRC(HitStim::GetClassCRCStatic()))
    {
        const HitStim* stim = static_cast<const HitStim*>(event);
        hitBlock(stim->getDirection(), stim->getHitLevel(), stim->getSender());
    }
    else if (event->IsClassCRC(EventDRCTapped::GetClassCRCStatic()))
    {
        if (hasEye())
            hitBlock(Vec2d(1.0f, 0.0f), 1, event->getSender());
    }
    else if (auto* stick =
                 IRTTIObject::SafeDynamicCast<EventStickOnPolyline>(event, EventStickOnPolyline::GetClassCRCStatic()))
    {
        sendEventToPolyline(event, stick->getPolyline());
    }
    else if (auto* hang = IRTTIObject::SafeDynamicCast<EventHanging>(event, EventHanging::GetClassCRCStatic()))
    {
        sendEventToPolyline(event, hang->getPolyline());
    }
}

void BreakableStackElementAIComponent::onCheckpointLoaded()
{
    AIComponent::onCheckpointLoaded();
    if (m_savedState == SavedDead)
        m_block.m_state = Dead;
    // A checkpoint saved after the print at start holds the actor stopped.
    // Loaded into a level that has just loaded (a continued game), whose
    // stack holds none of its blocks, it would keep the element from ever
    // printing: the actor runs again and prints where its block last landed,
    // then stops. Once printed in this load, the stack still holds the block
    // and the actor stays stopped; a paused actor stays paused.
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t != nullptr && t->m_printAtStart && isLinked() && !m_printed && !m_destroyed && m_actor != nullptr &&
        !isPausedRec(m_actor))
        m_actor->setIsRunning(true);
}

void BreakableStackElementAIComponent::playSound(const StringID& id)
{
    if (m_fxController != nullptr && id.isValid())
        m_fxController->playFX(id);
}

void BreakableStackElementAIComponent::hitBlock(const Vec2d& dir, u32 level, const ObjectRef& sender)
{
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr || m_actor == nullptr)
        return;
    if (m_block.m_hitPoints < 1 || m_block.m_hitCooldown > 0.0f)
        return;
    m_block.m_hitCooldown = t->m_hitCooldown;
    m_block.m_hitPoints -= level == 2 ? 4 : level == 1 ? 2 : 1;
    const f32 scale = m_block.m_hitPoints > 0 ? 0.3f : 1.0f;
    const Vec2d p = m_actor->get2DPos();
    const f32 half = m_cellSize / 2.0f;
    for (u32 i = m_block.m_firstRow; i < m_block.m_height; ++i)
    {
        for (u32 j = 0; j < m_block.m_width; ++j)
        {
            Box* box = m_block.box(i, j);
            box->m_atlasPlayer.init(&box->m_damagedAtlas);
            if (!box->m_present)
                continue;
            const u32 n = std::min<u32>(box->m_fragments.size(), 4u);
            for (u32 k = 0; k < n; ++k)
            {
                const f32 angle = static_cast<f32>(k) * 2.0f * k_stackElementPi / static_cast<f32>(n);
                box->m_particles.addParticles(box->m_fragments[k], dir,
                                              p + box->m_pos + Vec2d(half * std::cos(angle), half * std::sin(angle)),
                                              scale);
            }
        }
    }
    if (m_block.m_hitPoints > 0)
    {
        playSound(m_block.m_fx.m_hitSound);
        m_block.m_flags = static_cast<u16>(m_block.m_flags | Jolting);
        m_block.m_timer = JoltDuration;
    }
    else
    {
        destroyBlock(dir, level, sender);
    }
}

void BreakableStackElementAIComponent::destroyBlock(const Vec2d& dir, u32 level, const ObjectRef& sender)
{
    (void)level;
    (void)sender;
    if (isLinked() || m_actor == nullptr)
        return;
    if (dir.x > 0.0f && dir.x <= 1.0f)
        m_block.m_flags = static_cast<u16>(m_block.m_flags | SpinClockwise);
    const Vec3d initial = m_actor->getBoundWorldInitialPos(true);
    const Vec2d b(initial.x, initial.y);
    const f32 a = m_actor->getAngle();
    Seeder& seeder = Seeder::getSharedSeeder();
    for (auto& entry : m_block.m_boxes)
    {
        Box& box = *entry;
        if (!box.m_present)
            continue;
        box.m_startPos = b + (box.m_pos - Vec2d(m_halfWidth, m_halfHeight)).Rotate(a);
        box.m_velocity = dir;
        const f32 r1 = seeder.getFloat();
        box.m_zTravel = 4.0f + 2.0f * r1;
        const f32 r2 = seeder.getFloat();
        box.m_velocity = box.m_velocity.Rotate(r2 * k_stackElementPi / 3.0f - k_stackElementPi / 6.0f);
        const f32 r3 = seeder.getFloat();
        box.m_velocity = box.m_velocity * (9.0f * r3);
        box.desactiveBox();
    }
    playSound(m_block.m_fx.m_breakSound);
    m_block.m_state = Broken;
    m_savedState = SavedBroken;
}

void BreakableStackElementAIComponent::updatePosBallistics(f32 dt)
{
    const BreakableStackElementAIComponent_Template* t = getElementTemplate();
    if (t == nullptr)
        return;
    const f32 duration = t->m_flyDuration;
    const f32 g = t->m_fragmentGravity;
    m_block.m_flyTime += dt;
    const f32 time = m_block.m_flyTime;
    if (time >= duration)
    {
        m_block.m_state = Dead;
        m_savedState = SavedDead;
        return;
    }
    m_block.m_alpha = std::max(0.0f, 1.0f - time / duration);
    const f32 spin = m_block.hasFlag(SpinClockwise) ? -FlySpin : FlySpin;
    for (u32 k = m_block.m_firstRow * m_block.m_width; k < m_block.m_boxes.size(); ++k)
    {
        Box& box = *m_block.m_boxes[k];
        if (!box.m_present)
            continue;
        box.m_pos = box.m_startPos + box.m_velocity * time + Vec2d(0.0f, g * time * time / 2.0f);
        box.m_angle += spin;
        box.m_z = (time / duration) * box.m_zTravel;
    }
}

void BreakableStackElementAIComponent::activateAllBox(bool on)
{
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    m_block.forEachPresentBoxWithLocalNeighbors(
        [&](Box& box, BreakableStackManagerAIComponent::NeighborBox& nb)
        {
            if (!on)
            {
                box.desactiveBox();
                return;
            }
            box.activeBox(depth);
            box.updateOnOffPolylineBox(nb, depth);
        });
}

void BreakableStackElementAIComponent::updatePolyline(f32 dt)
{
    (void)dt;
    if (m_actor == nullptr)
        return;
    const Vec2d p = m_actor->get2DPos();
    const f32 a = m_actor->getAngle();
    const f32 c = m_cellSize;
    const Vec2d half(m_halfWidth, m_halfHeight);
    m_block.forEachPresentBox(
        [&](u32 i, u32 j, Box& box)
        {
            const f32 left = static_cast<f32>(j) * c - m_halfWidth;
            const f32 bottom = static_cast<f32>(i) * c - m_halfHeight;
            const Vec2d bl = p + Vec2d(left, bottom).Rotate(a);
            const Vec2d tl = p + Vec2d(left, bottom + c).Rotate(a);
            const Vec2d tr = p + Vec2d(left + c, bottom + c).Rotate(a);
            const Vec2d br = p + Vec2d(left + c, bottom).Rotate(a);
            // Left, top, right, bottom, each running clockwise.
            const Vec2d ends[4][2] = {{bl, tl}, {tl, tr}, {tr, br}, {br, bl}};
            for (u32 k = 0; k < 4; ++k)
            {
                BreakableStackManagerAIComponent::PolylineBox& side = box.m_sides[k];
                side.m_points.clear();
                side.m_points.push_back(ends[k][0]);
                side.m_points.push_back(ends[k][1]);
                side.m_polyline.setPoints(side.m_points);
                PolyLine& polyline = side.m_polyline.getPolyline();
                if (polyline.isRecomputePending())
                    polyline.executeRecomputeData();
            }
            if (box.m_phantom != nullptr)
            {
                // The phantom turns with the actor as well as moving with it.
                box.m_phantom->m_angle = a;
                box.m_phantom->setPos(p + (box.m_pos - half).Rotate(a));
                box.m_phantom->updateAABB();
            }
        });
    const f32 depth = m_actor->getDepth();
    // Every side is switched on or off before any is joined to the next.
    m_block.forEachPresentBoxWithLocalNeighbors([depth](Box& box, BreakableStackManagerAIComponent::NeighborBox& nb)
                                                { box.updateOnOffPolylineBox(nb, depth); });
    m_block.forEachPresentBoxWithLocalNeighbors([](Box& box, BreakableStackManagerAIComponent::NeighborBox& nb)
                                                { box.updateConnectionBox(nb); });
}

void BreakableStackElementAIComponent::updateParticles(f32 dt)
{
    m_block.updateParticles(dt);
}

void BreakableStackElementAIComponent::sendEventToPolyline(Event* event, const ObjectRef& polyline)
{
    for (auto& entry : m_block.m_boxes)
    {
        if (!entry->m_present)
            continue;
        for (BreakableStackManagerAIComponent::PolylineBox& side : entry->m_sides)
        {
            if (side.m_polyline.getPolyline().getRef() == polyline)
                side.m_polyline.onEvent(event);
        }
    }
}

void BreakableStackElementAIComponent::growAABB()
{
    if (m_actor == nullptr)
        return;
    const Vec2d p = m_actor->get2DPos();
    const Vec2d half(m_halfWidth, m_halfHeight);
    AABB box(p - half, p + half);
    box.RotateAround(m_actor->getAngle(), p);
    m_actor->setAABB(box);
}

u32 BreakableStackElementAIComponent::fadeColour(f32 alpha)
{
    const f32 v = std::max(alpha * 256.0f, 0.0f);
    if (v > 255.0f)
        return 0xFFFFFFFFu;
    return (static_cast<u32>(v) << 24) | 0x00FFFFFFu;
}

void BreakableStackElementAIComponent::batchPrimitives(const vector<View*>& views)
{
    if (!isLinked())
        drawAtlas(views);
}

void BreakableStackElementAIComponent::drawAtlas(const vector<View*>& views)
{
    if (m_actor == nullptr || m_block.m_state == Dead)
        return;
    const f32 h = m_cellSize / 2.0f;
    const f32 margin = m_cellSize * m_quadMargin;
    const f32 e = h + margin;
    const Vec2d p = m_actor->get2DPos();
    const f32 a = m_actor->getAngle();
    const Vec2d half(m_halfWidth, m_halfHeight);
    const bool broken = m_block.m_state == Broken;
    const u32 brokenColour = fadeColour(m_block.m_alpha);
    for (u32 i = 0; i < m_height; ++i)
    {
        for (u32 j = m_width; j-- > 0;)
        {
            Box& box = *m_block.box(i, j);
            if (!box.m_present)
                continue;
            const Vec2d c = box.m_pos;
            Vec2d corners[4] = {Vec2d(c.x - e, c.y + e), Vec2d(c.x - e, c.y - e), Vec2d(c.x + e, c.y - e),
                                Vec2d(c.x + e, c.y + e)};
            if (m_block.hasFlag(Jolting))
            {
                const Vec2d shake = getShake(0.01f, 40.0f, 0.06f, 58.0f, true);
                for (Vec2d& corner : corners)
                    corner = corner + shake;
            }
            f32 z = 0.0f;
            u32 colour = 0xFFFFFFFFu;
            if (broken)
            {
                for (Vec2d& corner : corners)
                    corner = c + (corner - c).Rotate(box.m_angle);
                z = box.m_z;
                colour = brokenColour;
            }
            else
            {
                for (Vec2d& corner : corners)
                    corner = p + (corner - half).Rotate(a);
            }
            m_blockBatch->addQuad(static_cast<i32>(box.m_atlasPlayer.getCurAtlas()), corners[0], corners[1], corners[2],
                                  corners[3], z, colour);
            drawParticles(&box);
            box.m_atlasPlayer.update();
        }
    }
    const f32 depth = m_actor->getDepth();
    m_blockBatch->draw(views, depth, 0.0f, true, m_actor->getRef());
    m_fragmentBatch->draw(views, depth, 0.1f, true, m_actor->getRef());
}

void BreakableStackElementAIComponent::drawParticles(const Box* box) const
{
    const Vec2d half(m_halfWidth, m_halfHeight);
    for (const BreakableStackManagerAIComponent::ParticlesGenerator::Particle& particle :
         box->m_particles.getParticles())
    {
        const f32 s = particle.m_scale * m_cellSize * 0.375f;
        const Vec2d local[4] = {Vec2d(-s, s), Vec2d(-s, -s), Vec2d(s, -s), Vec2d(s, s)};
        Vec2d corners[4];
        for (u32 k = 0; k < 4; ++k)
            corners[k] = particle.m_pos + local[k].Rotate(particle.m_angle) - half;
        m_fragmentBatch->addQuad(static_cast<i32>(particle.m_atlasIndex), corners[0], corners[1], corners[2],
                                 corners[3], 0.0f, fadeColour(particle.m_alpha));
    }
}

Vec2d BreakableStackElementAIComponent::getShake(f32 ampX, f32 freqX, f32 ampY, f32 freqY, bool jolt) const
{
    Seeder& seeder = Seeder::getSharedSeeder();
    const f32 r1 = seeder.getFloat();
    const f32 r2 = seeder.getFloat();
    const f32 ax = ampX * (1.0f + 0.1f * r1);
    const f32 ay = ampY * (1.0f + 0.1f * r2);
    const f32 dx = ax * std::sin(m_time * freqX);
    const f32 dy = jolt ? ay / 2.0f + (ay / 2.0f) * std::sin(m_time * freqY) : ay * std::sin(m_time * freqY);
    return Vec2d(dx, dy);
}
} // namespace ZOR
