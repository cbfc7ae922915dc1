#include "gameplay/Components/Misc/Breakable/BreakableStackManagerAIComponent.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "core/math/Transform3d.h"
#include "core/object/IdServer.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/actors/Actor.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/Breakable/BreakableMaterials.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ZOR
{
namespace breakablestack
{
constexpr u32 PhantomFilter = 4;
constexpr f32 Pi = 3.14159265f;
constexpr f32 FragmentSpin = 0.04712389f;
constexpr f32 FlightSpin = 0.15707964f;

f32 nextRandom()
{
    return Seeder::getSharedSeeder().getFloat();
}

// Hit points a hit of this level costs.
i32 hitCost(u32 level)
{
    if (level == 2)
        return 4;
    if (level == 1)
        return 2;
    return 1;
}

Vec2d turn(const Vec2d& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return Vec2d(v.x * c - v.y * s, v.x * s + v.y * c);
}

// 0xFFFFFFFF from a brightness or alpha of 1 up, else v in the given bytes.
u32 colourFromAlpha(f32 alpha)
{
    const f32 v = alpha * 256.0f;
    if (v > 255.0f)
        return 0xFFFFFFFFu;
    // Below 0 and NaN give 0.
    return (Math::checkedFloatToInt<u32>(v) << 24) | 0x00FFFFFFu;
}
} // namespace breakablestack

vector<BreakableStackManagerAIComponent*> BreakableStackManagerAIComponent::s_managerList;

// ---- template

void BreakableStackManagerAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent_Template");
    AIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent_Template");
    serializer->Serialize("shakeDuration", m_shakeDuration);
    serializer->Serialize("hitCooldown", m_hitCooldown);
    serializer->Serialize("fragmentGravity", m_fragmentGravity);
    serializer->Serialize("flyDuration", m_flyDuration);
    serializeBreakableMaterials(serializer, flags, m_blockMaterial, m_fragmentMaterial);
    serializer->Serialize("cellSize", m_cellSize);
    serializer->Serialize("reservedValue", m_reservedValue);
}

void BreakableStackManagerAIComponent_Template::onTemplateLoaded(bool hotReload)
{
    AIComponent_Template::onTemplateLoaded(hotReload);
    if (m_materialsLoaded)
        return;
    ResourceContainer* resources = m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr;
    m_blockMaterial.onLoaded(resources);
    m_fragmentMaterial.onLoaded(resources);
    m_materialsLoaded = true;
}

void BreakableStackManagerAIComponent_Template::onTemplateDelete(bool hotReload)
{
    if (m_materialsLoaded)
    {
        ResourceContainer* resources = m_actorTemplate != nullptr ? m_actorTemplate->getResourceContainer() : nullptr;
        m_blockMaterial.onUnLoaded(resources);
        m_fragmentMaterial.onUnLoaded(resources);
        m_materialsLoaded = false;
    }
    AIComponent_Template::onTemplateDelete(hotReload);
}

// ---- fragments

void BreakableStackManagerAIComponent::ParticlesGenerator::addParticles(u32 atlasIndex, const Vec2d& dir,
                                                                        const Vec2d& pos, f32 scale)
{
    Particle p;
    const f32 d = dir.x;
    p.m_spinPositive = 0.5f < d && d <= 1.0f;
    const bool throwLeft = 0.5f < -d && -d <= 1.0f;
    Vec2d u = dir;
    const f32 length = u.norm();
    u = length <= 0.00001f ? Vec2d::Zero() : Vec2d(u.x / length, u.y / length);
    const f32 r1 = breakablestack::nextRandom();
    if (p.m_spinPositive)
        u = breakablestack::turn(u, breakablestack::Pi / 3.0f);
    else if (throwLeft)
        u = breakablestack::turn(u, -breakablestack::Pi / 3.0f);
    const f32 r2 = breakablestack::nextRandom();
    u = breakablestack::turn(u, r2 * breakablestack::Pi / 3.0f - breakablestack::Pi / 6.0f);
    p.m_velocity = Vec2d(u.x * 10.0f * r1, u.y * 10.0f * r1);
    p.m_startPos = pos;
    p.m_pos = pos;
    p.m_scale = scale;
    p.m_atlasIndex = atlasIndex;
    m_particles.push_back(p);
}

void BreakableStackManagerAIComponent::ParticlesGenerator::update(f32 dt)
{
    for (auto it = m_particles.begin(); it != m_particles.end();)
    {
        Particle& p = *it;
        p.m_age += dt;
        if (p.m_age > p.m_lifetime)
        {
            it = m_particles.erase(it);
            continue;
        }
        const f32 t = p.m_age;
        p.m_pos.x = p.m_startPos.x + p.m_velocity.x * t;
        p.m_pos.y = p.m_startPos.y + p.m_velocity.y * t - 7.5f * t * t;
        const f32 q = t / p.m_lifetime;
        p.m_alpha = q <= 0.75f ? 1.0f : std::max(0.0f, 1.0f - 4.0f * (q - 0.75f));
        p.m_angle += p.m_spinPositive ? breakablestack::FragmentSpin : -breakablestack::FragmentSpin;
        ++it;
    }
}

// ---- boxes

BreakableStackManagerAIComponent::Box::~Box()
{
    desactiveBox();
    PhysWorld* world = PhysWorld::getptr();
    if (world != nullptr && m_phantom != nullptr)
        world->deallocPhantom(m_phantom);
    m_phantom = nullptr;
}

void BreakableStackManagerAIComponent::Box::setSidePoints(u32 k, const Vec2d& p, f32 c)
{
    static const Vec2d corners[4][2] = {
        {Vec2d(0.0f, 0.0f), Vec2d(0.0f, 1.0f)},
        {Vec2d(0.0f, 1.0f), Vec2d(1.0f, 1.0f)},
        {Vec2d(1.0f, 1.0f), Vec2d(1.0f, 0.0f)},
        {Vec2d(1.0f, 0.0f), Vec2d(0.0f, 0.0f)},
    };
    PolylineBox& side = m_sides[k];
    side.m_points.clear();
    side.m_points.push_back(Vec2d(p.x + corners[k][0].x * c, p.y + corners[k][0].y * c));
    side.m_points.push_back(Vec2d(p.x + corners[k][1].x * c, p.y + corners[k][1].y * c));
    side.m_polyline.setPoints(side.m_points);
}

void BreakableStackManagerAIComponent::Box::updateOnOffPolylineBox(NeighborBox& nb, f32 depth)
{
    Box* across[4] = {nb.m_left, nb.m_up, nb.m_right, nb.m_down};
    bool anyOn = false;
    for (u32 k = 0; k < 4; ++k)
    {
        ProceduralPolyline& polyline = m_sides[k].m_polyline;
        const bool on = across[k] == nullptr || !across[k]->m_present;
        if (on)
        {
            if (!polyline.isActive())
                polyline.activate();
            anyOn = true;
        }
        else if (polyline.isActive())
        {
            polyline.deactivate();
        }
    }
    PhysWorld* world = PhysWorld::getptr();
    if (m_phantom == nullptr || world == nullptr)
        return;
    if (anyOn && !m_phantomInserted)
    {
        world->insertPhantom(m_phantom, depth);
        m_phantomInserted = true;
    }
    else if (!anyOn && m_phantomInserted)
    {
        world->removePhantom(m_phantom);
        m_phantomInserted = false;
    }
}

void BreakableStackManagerAIComponent::Box::connect(PolylineBox& from, PolylineBox& to)
{
    PolyLine::Connection& connection = to.m_polyline.getPolyline().getConnection();
    // A side joined after an earlier one in this pass starts over (a side
    // has one previous); its own next join stays.
    if (connection.m_previous != nullptr)
        connection.reset();
    const PolyLine& fromLine = from.m_polyline.getPolyline();
    const Vec2d end = fromLine.getPosCount() > 1 ? fromLine.getPosAt(1) : from.m_points[1];
    connection.setPrevious(&from.m_polyline.getPolyline(), end);
}

void BreakableStackManagerAIComponent::Box::updateConnectionBox(NeighborBox& nb)
{
    // Each side runs on, clockwise, into the side after it: across the
    // corner cell's previous side when both the corner and the side cell
    // stand, into the side cell's same side when only it stands, or round
    // this box's own corner otherwise.
    Box* const corners[4] = {nb.m_upLeft, nb.m_upRight, nb.m_downRight, nb.m_downLeft};
    Box* const beside[4] = {nb.m_up, nb.m_right, nb.m_down, nb.m_left};
    for (u32 k = 0; k < 4; ++k)
    {
        if (!isSideActive(k))
            continue;
        PolylineBox* next = &m_sides[(k + 1) % 4];
        if (corners[k] != nullptr && beside[k] != nullptr)
            next = &corners[k]->m_sides[(k + 3) % 4];
        else if (corners[k] == nullptr && beside[k] != nullptr)
            next = &beside[k]->m_sides[k];
        connect(m_sides[k], *next);
    }
}

void BreakableStackManagerAIComponent::Box::activeBox(f32 depth)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world != nullptr && m_phantom != nullptr && !m_phantomInserted)
    {
        world->insertPhantom(m_phantom, depth);
        m_phantomInserted = true;
    }
    for (PolylineBox& side : m_sides)
    {
        if (!side.m_polyline.isActive())
            side.m_polyline.activate();
    }
}

void BreakableStackManagerAIComponent::Box::desactiveBox()
{
    PhysWorld* world = PhysWorld::getptr();
    if (world != nullptr && m_phantom != nullptr && m_phantomInserted)
        world->removePhantom(m_phantom);
    m_phantomInserted = false;
    for (PolylineBox& side : m_sides)
    {
        if (side.m_polyline.isActive())
            side.m_polyline.deactivate();
    }
}

// ---- blocks

void BreakableStackManagerAIComponent::Block::Init(Actor* owner, IEventListener* listener, u32 row, u32 col,
                                                   f32 cellSize, const InfoHeadElement& info, const FxData& fx)
{
    destroyBoxes();
    m_width = info.m_width;
    m_height = info.m_height;
    m_hitPoints = info.m_hitPoints;
    setFlag(Anchored, info.m_anchored);
    setFlag(Explosive, info.m_explosive);
    m_blastRadius = info.m_blastRadius;
    m_explosionDelay = info.m_explosionDelay;
    m_cellSize = cellSize;
    m_row = row;
    m_col = col;
    m_fx = fx;
    const Vec3d o3 = owner != nullptr ? owner->getWorldInitialPos() : Vec3d(0.0f, 0.0f, 0.0f);
    const Vec2d o(o3.x, o3.y);
    m_x = cellSize * static_cast<f32>(col);
    m_y = cellSize * (static_cast<f32>(row) - static_cast<f32>(m_firstRow));
    m_boxes.clear();
    m_boxes.reserve(static_cast<size_t>(m_width) * m_height);
    const bool withMaterial = !info.m_gameMaterialPath.isEmpty();
    for (u32 i = 0; i < m_height; ++i)
    {
        for (u32 j = 0; j < m_width; ++j)
        {
            auto b = std::make_unique<Box>();
            const f32 X = o.x + m_x + static_cast<f32>(j) * cellSize;
            const f32 Y = o.y + m_y + (static_cast<f32>(i) - static_cast<f32>(m_firstRow)) * cellSize;
            b->m_pos = Vec2d(X - o.x + cellSize / 2.0f, Y - o.y + cellSize / 2.0f);
            for (u32 k = 0; k < 4; ++k)
            {
                ProceduralPolyline& polyline = b->m_sides[k].m_polyline;
                polyline.init(owner, listener, false);
                b->setSidePoints(k, Vec2d(X, Y), cellSize);
                if (withMaterial)
                    polyline.setGameMaterial(StringID(info.m_gameMaterialPath.getStringID()));
                polyline.deactivate();
            }
            m_boxes.push_back(std::move(b));
        }
    }
}

bool BreakableStackManagerAIComponent::Block::checkEmptyRow()
{
    bool dropped = false;
    while (m_firstRow < m_height)
    {
        bool any = false;
        for (u32 j = 0; j < m_width && !any; ++j)
            any = box(m_firstRow, j)->m_present;
        if (any)
            break;
        ++m_row;
        ++m_firstRow;
        m_y += m_cellSize;
        dropped = true;
    }
    if (m_firstRow >= m_height)
        m_state = Dead;
    return dropped;
}

BreakableStackManagerAIComponent::Box* BreakableStackManagerAIComponent::Block::getGlobalBox(u32 gridRow, u32 gridCol)
{
    const u32 i = gridRow - m_row + m_firstRow;
    const u32 j = gridCol - m_col;
    if (i >= m_height || j >= m_width)
        return nullptr;
    return box(i, j);
}

namespace breakablestack
{
// Neighbour cells in NeighborBox order: (row offset, column offset).
constexpr i32 NeighborOffsets[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};

BreakableStackManagerAIComponent::Box*& neighborSlot(BreakableStackManagerAIComponent::NeighborBox& nb, u32 n)
{
    BreakableStackManagerAIComponent::Box** slots[8] = {&nb.m_upLeft,    &nb.m_up,   &nb.m_upRight,  &nb.m_right,
                                                        &nb.m_downRight, &nb.m_down, &nb.m_downLeft, &nb.m_left};
    return *slots[n];
}
} // namespace breakablestack

void BreakableStackManagerAIComponent::Block::getLocalBoxNeighbor(u32 gridRow, u32 gridCol, NeighborBox& nb)
{
    for (u32 n = 0; n < 8; ++n)
    {
        const u32 r = gridRow + static_cast<u32>(breakablestack::NeighborOffsets[n][0]);
        const u32 c = gridCol + static_cast<u32>(breakablestack::NeighborOffsets[n][1]);
        Box* b = getGlobalBox(r, c);
        breakablestack::neighborSlot(nb, n) = (b != nullptr && b->m_present) ? b : nullptr;
    }
}

void BreakableStackManagerAIComponent::Block::resetConnection()
{
    for (auto& b : m_boxes)
    {
        for (PolylineBox& side : b->m_sides)
            side.m_polyline.getPolyline().getConnection().reset();
    }
}

void BreakableStackManagerAIComponent::Block::destroyBoxes()
{
    resetConnection();
    m_boxes.clear();
    m_width = 0;
    m_height = 0;
}

// ---- component

static_assert(alignof(BreakableStackManagerAIComponent) == 8);

BreakableStackManagerAIComponent::BreakableStackManagerAIComponent()
    : m_blockBatch(std::make_unique<AtlasDynamicObject>()), m_fragmentBatch(std::make_unique<AtlasDynamicObject>())
{
    buildCellShape();
}

BreakableStackManagerAIComponent::~BreakableStackManagerAIComponent()
{
    clearConnection();
    m_blocks.clear();
    for (u32 i = 0; i < s_managerList.size(); ++i)
    {
        if (s_managerList[i] == this)
        {
            s_managerList[i] = s_managerList[s_managerList.size() - 1];
            s_managerList.pop_back();
            break;
        }
    }
}

void BreakableStackManagerAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent");
    AIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent");
    serializer->Serialize("columns", m_columns);
    serializer->Serialize("rows", m_rows);
    serializer->Serialize("fallStep", m_fallStep);
    serializer->Serialize("scrollMode", m_scrollMode);
    serializer->Serialize("frameSync", m_frameSync);
    serializer->Serialize("scrollSpeed", m_scrollSpeed);
    // Fields edited on a loaded stack (a property-edit pass, flag 1, by a
    // serializer without kind flag 4): start over. Cooked loads and
    // checkpoint loads read the same fields and keep the blocks.
    if ((flags & 1u) != 0 && (serializer->getKindFlags() & 4u) == 0 && m_actor != nullptr && !serializer->hasFailed())
        postLoadProperties();
}

const BreakableStackManagerAIComponent_Template* BreakableStackManagerAIComponent::getStackTemplate() const
{
    return getTemplateAs<BreakableStackManagerAIComponent_Template>();
}

void BreakableStackManagerAIComponent::buildCellShape()
{
    const f32 h = m_cellSize / 2.0f;
    const Vec2d points[4] = {Vec2d(-h, -h), Vec2d(-h, h), Vec2d(h, h), Vec2d(h, -h)};
    m_cellShape.setPoints(points, 4);
}

Vec2d BreakableStackManagerAIComponent::getOrigin() const
{
    if (m_actor == nullptr)
        return m_offset;
    const Vec3d p = m_actor->getBoundWorldInitialPos(true);
    return Vec2d(p.x + m_offset.x, p.y + m_offset.y);
}

void BreakableStackManagerAIComponent::postLoadProperties()
{
    clearConnection();
    m_reloading = true;
    for (auto& block : m_blocks)
    {
        if (block == nullptr)
            continue;
        for (auto& b : block->m_boxes)
        {
            for (PolylineBox& side : b->m_sides)
            {
                if (side.m_polyline.isActive())
                    side.m_polyline.deactivate();
            }
        }
        block.reset();
    }
    m_blocks.clear();
    m_freeSlots.clear();
    m_blockBatch->clear();
    m_fragmentBatch->clear();
    m_reloading = false;
    gridInit();
}

void BreakableStackManagerAIComponent::gridInit()
{
    const BreakableStackManagerAIComponent_Template* t = getStackTemplate();
    m_cellSize = t != nullptr ? t->m_cellSize : 1.0f;
    buildCellShape();
    m_atlasEntryCount = 0;
    m_atlasUVs.clear();
    // Both sizes are cooked data: a grid whose cell count overflows is
    // refused (no cells) rather than wrapped to a wrong size.
    const u64 cells = static_cast<u64>(m_columns) * static_cast<u64>(m_rows);
    if (!checkDataCount(cells, MaxGridCells, m_actor != nullptr ? m_actor->getUserFriendly().cStr() : "",
                        "columns x rows"))
    {
        m_columns = 0;
        m_rows = 0;
    }
    const u32 cellCount = m_columns * m_rows;
    if (t != nullptr)
    {
        const Texture* blockTexture = t->m_blockMaterial.getTexture(TEXSET_ID_DIFFUSE);
        if (blockTexture != nullptr)
        {
            m_blockBatch->initialize(t->m_blockMaterial, cellCount);
            if (const UVAtlas* atlas = blockTexture->getUVAtlas())
            {
                m_atlasEntryCount = atlas->getEntryCount();
                for (u32 i = 0; i < m_atlasEntryCount; ++i)
                {
                    Vec2d uv[4];
                    atlas->get4UVAt(static_cast<i32>(i), uv);
                    for (const Vec2d& corner : uv)
                        m_atlasUVs.push_back(corner);
                }
            }
        }
        if (t->m_fragmentMaterial.getTexture(TEXSET_ID_DIFFUSE) != nullptr)
            m_fragmentBatch->initialize(t->m_fragmentMaterial, 4 * cellCount);
    }
    m_grid.clear();
    m_nextGrid.clear();
    for (u32 i = 0; i < cellCount; ++i)
    {
        m_grid.push_back(EmptyCell);
        m_nextGrid.push_back(EmptyCell);
    }
}

void BreakableStackManagerAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    AIComponent::onActorLoaded(hotReload);
    s_managerList.push_back(this);
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(HitStim::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventQueryBlocksHits::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventBreakableQuery::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDRCInteract::GetClassCRCStatic(), this);
    m_fxController = m_actor->GetComponent<FXControllerComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    gridInit();
    m_actor->setAABB(getMinMaxBox());
}

void BreakableStackManagerAIComponent::onBecomeActive()
{
    AIComponent::onBecomeActive();
    activateAllBox(true);
    if (!m_drcRegistered && DRCInteractManager::ms_instance != nullptr && m_actor != nullptr)
    {
        m_drcRegistered = true;
        DRCInteractManager::ms_instance->registerActor(m_actor, 10);
    }
}

void BreakableStackManagerAIComponent::onBecomeInactive()
{
    AIComponent::onBecomeInactive();
    activateAllBox(false);
    if (m_drcRegistered)
    {
        m_drcRegistered = false;
        if (DRCInteractManager::ms_instance != nullptr)
            DRCInteractManager::ms_instance->unregisterActor(m_actor);
    }
}

void BreakableStackManagerAIComponent::onStartDestroy(bool hotReload)
{
    AIComponent::onStartDestroy(hotReload);
    clearConnection();
    m_blocks.clear();
    m_freeSlots.clear();
    m_blockBatch->clear();
    m_fragmentBatch->clear();
    for (u32 i = 0; i < s_managerList.size(); ++i)
    {
        if (s_managerList[i] == this)
        {
            s_managerList[i] = s_managerList[s_managerList.size() - 1];
            s_managerList.pop_back();
            break;
        }
    }
}

AABB BreakableStackManagerAIComponent::getMinMaxBox() const
{
    const Vec2d p = m_actor != nullptr ? m_actor->get2DPos() : Vec2d::Zero();
    return AABB(p, Vec2d(p.x + m_cellSize * static_cast<f32>(m_columns), p.y + m_cellSize * static_cast<f32>(m_rows)));
}

void BreakableStackManagerAIComponent::createBlocks(Actor* elementActor, u32 row, u32 col)
{
    IBreakableStackElement* element = IBreakableStackElement::findOn(elementActor);
    if (element == nullptr)
        return;
    createBlocks(*element, elementActor->getRef(), elementActor->getBoundWorldInitialPos(true), row, col);
}

void BreakableStackManagerAIComponent::createBlocks(IBreakableStackElement& element, const ActorRef& elementActor,
                                                    const Vec3d& elementPos, u32 row, u32 col)
{
    if (m_actor == nullptr)
        return;
    if (row == NoGridPos || col == NoGridPos)
    {
        const Vec2d origin = getOrigin();
        const f32 dx = elementPos.x + 0.00001f - origin.x;
        const f32 dy = elementPos.y + 0.00001f - origin.y;
        // Beyond the u32 range saturates; NaN and below 0 give 0.
        const u32 ux = Math::checkedFloatToInt<u32>(dx);
        const u32 uy = Math::checkedFloatToInt<u32>(dy);
        const u32 cell = Math::checkedFloatToInt<u32>(m_cellSize);
        col = cell != 0 ? ux / cell : 0;
        row = cell != 0 ? uy / cell : 0;
    }
    const InfoHeadElement info = element.getInfoElement();
    auto block = std::make_unique<Block>();
    block->Init(m_actor, this, row, col, m_cellSize, info, element.getFxData());
    block->m_elementActor = elementActor;
    block->setFlag(HasEye, element.hasEye());
    const vector<InfoElementList>& rows = element.getGridElement();
    PhysWorld* world = PhysWorld::getptr();
    const Vec2d actorPos = m_actor->get2DPos();
    // Element data that disagrees with the block's size is read no further
    // than both.
    const u32 height = std::min<u32>(rows.size(), block->m_height);
    for (u32 i = 0; i < block->m_height; ++i)
    {
        for (u32 j = 0; j < block->m_width; ++j)
        {
            const InfoElement* e = nullptr;
            if (i < height && j < rows[i].m_list.size())
                e = &rows[i].m_list[j];
            Box* b = block->box(i, j);
            b->m_present = e != nullptr && e->m_present;
            if (!b->m_present)
                continue;
            if (block->m_hitPoints >= 1 && world != nullptr)
            {
                PhysPhantomInitCommonInfo phantomInfo;
                phantomInfo.m_pos = Vec2d(actorPos.x + b->m_pos.x, actorPos.y + b->m_pos.y);
                phantomInfo.m_owner = m_actor->getRef();
                phantomInfo.m_shape = &m_cellShape;
                phantomInfo.m_collisionFilter = breakablestack::PhantomFilter;
                b->m_phantom = world->allocPhantom(phantomInfo);
                if (b->m_phantom != nullptr)
                {
                    b->m_phantom->updateAABB();
                    world->insertPhantom(b->m_phantom, m_actor->getDepth());
                    b->m_phantomInserted = true;
                }
            }
            b->m_intactAtlas = e->m_intactAtlas;
            b->m_damagedAtlas = e->m_damagedAtlas;
            b->m_fragments = e->m_fragments.m_list;
            b->m_atlasPlayer.init(&b->m_intactAtlas);
        }
    }
    Block* raw = block.get();
    if (addBlockInGrid(raw))
    {
        block.release();
        raw->checkEmptyRow();
    }
}

bool BreakableStackManagerAIComponent::gridZoneIsFree(Block* block) const
{
    for (u32 i = block->m_firstRow; i < block->m_height; ++i)
    {
        for (u32 j = 0; j < block->m_width; ++j)
        {
            if (!block->box(i, j)->m_present)
                continue;
            const u32 r = block->gridRow(i);
            const u32 c = block->m_col + j;
            if (r >= m_rows || c >= m_columns || m_grid[r * m_columns + c] != EmptyCell)
                return false;
        }
    }
    return true;
}

bool BreakableStackManagerAIComponent::addBlockInGrid(Block* block)
{
    if (block == nullptr || !gridZoneIsFree(block))
        return false;
    u32 slot = 0;
    if (!m_freeSlots.empty() && m_freeSlots[m_freeSlots.size() - 1] < m_blocks.size() &&
        m_blocks[m_freeSlots[m_freeSlots.size() - 1]] == nullptr)
    {
        slot = m_freeSlots[m_freeSlots.size() - 1];
        m_freeSlots.pop_back();
        m_blocks[slot].reset(block);
    }
    else
    {
        slot = static_cast<u32>(m_blocks.size());
        m_blocks.emplace_back(block);
    }
    block->forEachPresentBox(
        [&](u32 i, u32 j, Box&)
        {
            const u32 r = block->gridRow(i);
            const u32 c = block->m_col + j;
            if (r < m_rows && c < m_columns)
            {
                m_grid[r * m_columns + c] = slot;
                m_nextGrid[r * m_columns + c] = slot;
            }
        });
    return true;
}

BreakableStackManagerAIComponent::Block* BreakableStackManagerAIComponent::getBlock(u32 row, u32 col) const
{
    if (row >= m_rows || col >= m_columns)
        return nullptr;
    const u32 slot = m_grid[row * m_columns + col];
    if (slot == EmptyCell || slot >= m_blocks.size())
        return nullptr;
    return m_blocks[slot].get();
}

BreakableStackManagerAIComponent::Box* BreakableStackManagerAIComponent::getBox(u32 row, u32 col) const
{
    Block* block = getBlock(row, col);
    if (block == nullptr || !block->isStanding())
        return nullptr;
    return block->getGlobalBox(row, col);
}

void BreakableStackManagerAIComponent::activateAllBox(bool on)
{
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    for (auto& block : m_blocks)
    {
        if (block == nullptr || !block->isStanding())
            continue;
        block->forEachPresentBox(
            [&](u32, u32, Box& b)
            {
                if (on)
                    b.activeBox(depth);
                else
                    b.desactiveBox();
            });
    }
}

u32 BreakableStackManagerAIComponent::slotOf(const Block* block) const
{
    for (u32 i = 0; i < m_blocks.size(); ++i)
    {
        if (m_blocks[i].get() == block)
            return i;
    }
    return EmptyCell;
}

void BreakableStackManagerAIComponent::freeSlot(u32 slot)
{
    if (slot < m_blocks.size())
        m_blocks[slot].reset();
}

void BreakableStackManagerAIComponent::emptyCell(u32 gridRow, u32 gridCol)
{
    if (gridRow >= m_rows || gridCol >= m_columns)
        return;
    m_grid[gridRow * m_columns + gridCol] = EmptyCell;
    m_nextGrid[gridRow * m_columns + gridCol] = EmptyCell;
}

void BreakableStackManagerAIComponent::clearConnection()
{
    for (auto& block : m_blocks)
    {
        if (block != nullptr)
            block->resetConnection();
    }
}

void BreakableStackManagerAIComponent::getGlobalBoxNeighbor(u32 gridRow, u32 gridCol, NeighborBox& nb) const
{
    for (u32 n = 0; n < 8; ++n)
    {
        const u32 r = gridRow + static_cast<u32>(breakablestack::NeighborOffsets[n][0]);
        const u32 c = gridCol + static_cast<u32>(breakablestack::NeighborOffsets[n][1]);
        Block* block = getBlock(r, c);
        Box*& slot = breakablestack::neighborSlot(nb, n);
        slot = nullptr;
        if (block != nullptr && block->m_state == Resting)
            slot = block->getGlobalBox(r, c);
    }
}

u32 BreakableStackManagerAIComponent::playFx(const StringID& id, const Vec3d& pos)
{
    if (m_fxController == nullptr)
        return FXControllerComponent::InvalidHandle;
    const u32 handle = m_fxController->playFX(id);
    m_fxController->setFXPosFromHandle(handle, pos, true);
    return handle;
}

void BreakableStackManagerAIComponent::playSound(const StringID& id, const Vec2d& localPos)
{
    if (m_fxController == nullptr || !id.isValid() || m_actor == nullptr)
        return;
    const u32 handle = m_fxController->playFX(id);
    const Vec3d p = m_actor->getPos();
    m_fxController->setFXPosFromHandle(handle, Vec3d(p.x + localPos.x, p.y + localPos.y, p.z), true);
}

// ---- update

void BreakableStackManagerAIComponent::Update(f32 dt)
{
    AIComponent::Update(dt);
    m_time += dt;
    if (m_frameSync)
        ++m_frameCounter;
    if (m_scrollMode)
        updateOffset(dt);
    updateGravityTree();
    updateBlock(dt);
    m_grid = m_nextGrid;
    clearConnection();
    removeAllDisabledBlock();
    updatePosPolyline();
    updateConnection();
    updatePolyline(dt);
    updateParticles(dt);
    growAABB();
}

void BreakableStackManagerAIComponent::growAABB()
{
    if (m_actor != nullptr)
        m_actor->setAABB(getMinMaxBox());
}

void BreakableStackManagerAIComponent::updateOffset(f32 dt)
{
    m_offset.y -= m_scrollSpeed * dt;
    if (-m_cellSize < m_offset.y && m_offset.y < m_cellSize)
        return;
    const Vec2d originBefore = getOrigin();
    m_offset = Vec2d::Zero();
    if (m_linkComponent != nullptr && m_actor != nullptr)
    {
        EventGeneric event;
        event.setSender(m_actor->getRef());
        event.setId(StringID(ScrollStepId));
        m_linkComponent->sendEventToChildren(&event, false);
    }
    // A negative speed moves the stack up: no row leaves at the bottom, and
    // blocks that rise out of the top die in the connection pass.
    const bool up = m_scrollSpeed < 0.0f;
    if (!up)
    {
        for (u32 c = 0; c < m_columns; ++c)
        {
            if (m_grid.empty() || m_grid[c] == EmptyCell)
                continue;
            Block* block = getBlock(0, c);
            Box* b = getBox(0, c);
            if (b == nullptr)
                continue;
            const Vec2d world(originBefore.x + b->m_pos.x, originBefore.y + b->m_pos.y);
            b->desactiveBox();
            b->m_present = false;
            emptyCell(0, c);
            if (block != nullptr)
            {
                playFx(block->m_fx.m_removeFx, Vec3d(world.x, world.y, 0.0f));
                block->checkEmptyRow();
            }
        }
    }
    for (auto& block : m_blocks)
    {
        if (block != nullptr && block->isStanding())
            startFallBlock(*block, true);
    }
    m_grid = m_nextGrid;
}

void BreakableStackManagerAIComponent::startFallBlock(Block& block, bool byScroll)
{
    const bool up = byScroll && m_scrollSpeed < 0.0f;
    if (!up && block.m_row == 0)
        return;
    const u32 slot = slotOf(&block);
    block.forEachPresentBox(
        [&](u32 i, u32 j, Box&)
        {
            const u32 r = block.gridRow(i);
            const u32 c = block.m_col + j;
            if (r < m_rows && c < m_columns && m_nextGrid[r * m_columns + c] == slot)
                m_nextGrid[r * m_columns + c] = EmptyCell;
        });
    if (up)
    {
        block.m_row += 1;
        block.m_y += m_cellSize;
    }
    else
    {
        block.m_row -= 1;
        if (byScroll)
        {
            block.m_y -= m_cellSize;
        }
        else
        {
            block.m_state = Falling;
            block.m_timer = 0.0f;
            block.m_y -= m_fallStep;
        }
    }
    block.forEachPresentBox(
        [&](u32 i, u32 j, Box&)
        {
            const u32 r = block.gridRow(i);
            const u32 c = block.m_col + j;
            if (r < m_rows && c < m_columns)
                m_nextGrid[r * m_columns + c] = slot;
        });
}

void BreakableStackManagerAIComponent::updateGravityTree()
{
    for (auto& block : m_blocks)
    {
        if (block != nullptr && block->isStanding())
            block->setFlag(Unsupported, true);
    }
    if (!m_grid.empty() && m_columns > 0)
    {
        for (u32 c = 0; c < m_columns; ++c)
        {
            Block* block = getBlock(0, c);
            if (block != nullptr && block->hasFlag(Unsupported))
            {
                block->setFlag(Unsupported, false);
                checkContacts(block);
            }
        }
    }
    for (auto& block : m_blocks)
    {
        if (block != nullptr && block->m_state == Shaking)
        {
            block->setFlag(Unsupported, false);
            checkContacts(block.get());
        }
    }
    for (auto& block : m_blocks)
    {
        if (block != nullptr && block->hasFlag(Anchored) && block->isStanding())
        {
            block->setFlag(Unsupported, false);
            checkContacts(block.get());
        }
    }
    // Only blocks that were already shaking hold what stands on them: a block
    // standing only on one that starts shaking in this update starts shaking
    // with it, and the two fall together when their timers run out.
    const BreakableStackManagerAIComponent_Template* t = getStackTemplate();
    for (auto& block : m_blocks)
    {
        if (block != nullptr && block->m_state == Resting && block->hasFlag(Unsupported))
        {
            block->m_state = Shaking;
            block->m_timer = t != nullptr ? t->m_shakeDuration : 0.3f;
        }
    }
}

void BreakableStackManagerAIComponent::checkContacts(Block* block)
{
    block->forEachPresentBox(
        [&](u32 i, u32 j, Box&)
        {
            Block* above = getBlock(block->gridRow(i) + 1, block->m_col + j);
            if (above != nullptr && above != block && above->hasFlag(Unsupported))
            {
                above->setFlag(Unsupported, false);
                checkContacts(above);
            }
        });
}

void BreakableStackManagerAIComponent::updateBlock(f32 dt)
{
    const ObjectRef self = m_actor != nullptr ? m_actor->getRef() : ObjectRef();
    bool passOver = false;
    for (u32 cell = 0; cell < m_grid.size() && !passOver; ++cell)
    {
        const u32 slot = m_grid[cell];
        if (slot == EmptyCell || slot >= m_blocks.size())
            continue;
        Block* block = m_blocks[slot].get();
        if (block == nullptr || block->m_state == Dead || block->hasFlag(Visited))
            continue;
        block->setFlag(Visited, true);
        if (block->m_hitCooldown > 0.0f)
            block->m_hitCooldown -= dt;
        if (block->hasFlag(Jolting))
        {
            block->m_timer -= dt;
            if (block->m_timer <= 0.0f)
                block->setFlag(Jolting, false);
        }
        if (block->hasFlag(Detonating))
        {
            block->m_detonationTimer -= dt;
            block->m_blinkTimer -= dt;
            if (block->m_detonationTimer <= 0.0f)
            {
                destroyBlock(*block, block->m_detonationDir, self, block->m_detonationSender);
                // The pass ends with the explosion: the blocks after it are
                // handled in the next update.
                passOver = true;
                continue;
            }
        }
        // One state step a pass: a block whose shake ends here has made its
        // first fall step in startFallBlock and slides on from the next pass.
        if (block->m_state == Shaking)
        {
            block->m_timer -= dt;
            if (block->m_timer <= 0.0f)
            {
                block->m_timer = 0.0f;
                startFallBlock(*block, false);
            }
        }
        else if (block->m_state == Falling)
        {
            block->m_y -= m_fallStep;
            const f32 target = m_cellSize * static_cast<f32>(block->m_row);
            if (block->m_y + 0.01f > target)
                continue;
            block->m_y = target;
            block->m_state = Resting;
            if (block->hasFlag(Unsupported))
            {
                startFallBlock(*block, false);
                continue;
            }
            playSound(block->m_fx.m_landSound, Vec2d(block->m_x + m_cellSize * static_cast<f32>(block->m_width) / 2.0f,
                                                     target + m_cellSize * static_cast<f32>(block->m_height) / 2.0f));
            block->setFlag(Jolting, true);
            block->m_timer = 0.1f;
            if (IBreakableStackElement* element =
                    IBreakableStackElement::findOn(AIUtils::getActor(block->m_elementActor)))
                element->saveCheckpointPos(block->m_row, block->m_col);
        }
    }
    const Vec2d origin = getOrigin();
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || block->m_state == Dead)
            continue;
        if (block->m_state == Broken)
            updatePosBallistics(block, dt);
        if (block->hasFlag(HasEye))
        {
            if (IBreakableStackElement* element =
                    IBreakableStackElement::findOn(AIUtils::getActor(block->m_elementActor)))
            {
                Vec2d centre(origin.x + block->m_x + m_cellSize * static_cast<f32>(block->m_width) / 2.0f,
                             origin.y + block->m_y + m_cellSize * static_cast<f32>(block->m_height) / 2.0f);
                if (block->m_state == Shaking || block->hasFlag(Jolting))
                {
                    const bool jolt = block->hasFlag(Jolting);
                    const Vec2d shake = getShake(0.01f, 40.0f, jolt ? 0.06f : 0.03f, 58.0f, jolt);
                    centre = Vec2d(centre.x + shake.x, centre.y + shake.y);
                }
                Vec3d pos(centre.x, centre.y, m_actor != nullptr ? m_actor->getDepth() : 0.0f);
                element->updateEye(&pos);
            }
        }
        block->setFlag(Visited, false);
    }
}

void BreakableStackManagerAIComponent::removeAllDisabledBlock()
{
    for (u32 slot = 0; slot < m_blocks.size(); ++slot)
    {
        if (m_blocks[slot] != nullptr && m_blocks[slot]->m_state == Dead)
        {
            freeSlot(slot);
            m_freeSlots.push_back(slot);
            return;
        }
    }
}

void BreakableStackManagerAIComponent::updatePosPolyline()
{
    const Vec2d origin = getOrigin();
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || !block->isStanding() || (!m_scrollMode && block->m_state != Falling))
            continue;
        block->forEachPresentBox(
            [&](u32 i, u32 j, Box& b)
            {
                const f32 fi = static_cast<f32>(i - block->m_firstRow);
                const f32 fj = static_cast<f32>(j);
                b.m_pos = Vec2d(block->m_x + (fj + 0.5f) * m_cellSize, block->m_y + (fi + 0.5f) * m_cellSize);
                const Vec2d lowerLeft(origin.x + block->m_x + fj * m_cellSize, origin.y + block->m_y + fi * m_cellSize);
                for (u32 k = 0; k < 4; ++k)
                    b.setSidePoints(k, lowerLeft, m_cellSize);
                if (b.m_phantom != nullptr)
                {
                    b.m_phantom->setPos(Vec2d(origin.x + b.m_pos.x, origin.y + b.m_pos.y));
                    b.m_phantom->updateAABB();
                }
            });
    }
}

void BreakableStackManagerAIComponent::updateConnection()
{
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || !block->isStanding())
            continue;
        for (u32 i = block->m_firstRow; i < block->m_height; ++i)
        {
            const u32 r = block->gridRow(i);
            for (u32 j = 0; j < block->m_width; ++j)
            {
                Box* b = block->box(i, j);
                if (!b->m_present)
                    continue;
                const u32 c = block->m_col + j;
                if (r >= m_rows || c >= m_columns || m_grid[r * m_columns + c] == EmptyCell)
                {
                    block->m_state = Dead;
                    break;
                }
                NeighborBox nb;
                if (block->m_state == Resting)
                    getGlobalBoxNeighbor(r, c, nb);
                else
                    block->getLocalBoxNeighbor(r, c, nb);
                b->updateOnOffPolylineBox(nb, depth);
                b->updateConnectionBox(nb);
            }
        }
    }
}

void BreakableStackManagerAIComponent::updatePolyline(f32 dt)
{
    (void)dt;
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || !block->isStanding())
            continue;
        block->forEachPresentBox(
            [&](u32, u32, Box& b)
            {
                for (PolylineBox& side : b.m_sides)
                {
                    PolyLine& polyline = side.m_polyline.getPolyline();
                    if (side.m_polyline.isActive() && polyline.isRecomputePending())
                        polyline.executeRecomputeData();
                }
                if (m_frameSync)
                    b.m_atlasPlayer.setFrame(m_frameCounter);
                else
                    b.m_atlasPlayer.update();
            });
    }
}

void BreakableStackManagerAIComponent::updateParticles(f32 dt)
{
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || block->m_state == Dead)
            continue;
        block->updateParticles(dt);
    }
}

// ---- flight and drawing

void BreakableStackManagerAIComponent::updatePosBallistics(Block* block, f32 dt)
{
    const BreakableStackManagerAIComponent_Template* t = getStackTemplate();
    const f32 T = t != nullptr ? t->m_flyDuration : 3.0f;
    const f32 gravity = t != nullptr ? t->m_fragmentGravity : -15.0f;
    block->m_flyTime += dt;
    if (block->m_flyTime >= T)
    {
        block->m_state = Dead;
        return;
    }
    const f32 time = block->m_flyTime;
    block->m_alpha = std::max(0.0f, 1.0f - time / T);
    block->forEachPresentBox(
        [&](u32, u32, Box& b)
        {
            b.m_pos = Vec2d(b.m_startPos.x + b.m_velocity.x * time,
                            b.m_startPos.y + b.m_velocity.y * time + gravity * time * time / 2.0f);
            b.m_angle += block->hasFlag(SpinClockwise) ? -breakablestack::FlightSpin : breakablestack::FlightSpin;
            b.m_z = (time / T) * b.m_zTravel;
        });
}

Vec2d BreakableStackManagerAIComponent::getShake(f32 ampX, f32 freqX, f32 ampY, f32 freqY, bool jolt) const
{
    const f32 r1 = breakablestack::nextRandom();
    const f32 r2 = breakablestack::nextRandom();
    const f32 ax = ampX * (1.0f + 0.1f * r1);
    const f32 ay = ampY * (1.0f + 0.1f * r2);
    const f32 dx = ax * std::sin(m_time * freqX);
    const f32 dy = jolt ? ay / 2.0f + (ay / 2.0f) * std::sin(m_time * freqY) : ay * std::sin(m_time * freqY);
    return Vec2d(dx, dy);
}

u32 BreakableStackManagerAIComponent::packColour(f32 f) const
{
    const f32 v = std::max(f * 256.0f, 0.0f);
    if (v > 255.0f)
        return 0xFFFFFFFFu;
    const u32 b = static_cast<u32>(v) & 0xFFu;
    return 0xFF0000FFu | (b << 8) | (b << 16);
}

void BreakableStackManagerAIComponent::batchPrimitives(const vector<View*>& views)
{
    drawAtlas(views);
}

void BreakableStackManagerAIComponent::drawAtlas(const vector<View*>& views)
{
    const f32 margin = m_cellSize * m_quadMargin;
    const f32 h = m_cellSize / 2.0f;
    const f32 e = h + margin;
    const Vec2d origin = getOrigin();
    // The batch holds m_columns x m_rows quads: boxes beyond that (flying
    // boxes of broken blocks while new ones stand) are not drawn this frame.
    const u32 capacity = m_blockBatch->getMaxQuadCount();
    VertexPCT* vertices = m_blockBatch->startFillVertexBuffer();
    u32 quads = 0;
    auto writeQuad = [&](const Vec2d corners[4], f32 z, u32 colour, u32 atlas)
    {
        if (vertices == nullptr || quads >= capacity || 4 * atlas + 3 >= m_atlasUVs.size())
            return;
        VertexPCT* v = vertices + 4 * quads;
        for (u32 k = 0; k < 4; ++k)
            v[k].setData(Vec3d(corners[k].x, corners[k].y, z), m_atlasUVs[4 * atlas + k], colour);
        ++quads;
    };
    for (u32 r = 0; r < m_rows; ++r)
    {
        for (u32 cc = m_columns; cc-- > 0;)
        {
            Block* block = getBlock(r, cc);
            if (block == nullptr || block->m_state == Dead)
                continue;
            Box* b = block->getGlobalBox(r, cc);
            if (b == nullptr || !b->m_present)
                continue;
            f32 left = b->m_pos.x - e;
            f32 right = b->m_pos.x + e;
            f32 bottom = b->m_pos.y - e;
            f32 top = b->m_pos.y + e;
            if (block->m_state == Shaking || block->hasFlag(Jolting))
            {
                const bool jolt = block->hasFlag(Jolting);
                const Vec2d s = getShake(0.01f, 40.0f, jolt ? 0.06f : 0.03f, 58.0f, jolt);
                left += s.x;
                right += s.x;
                bottom += s.y;
                top += s.y;
            }
            f32 f = 1.0f;
            if (block->hasFlag(Detonating))
            {
                if (block->m_blinkDimmed == 1)
                {
                    if (block->m_blinkTimer > 0.0f)
                    {
                        f = 0.5f;
                    }
                    else
                    {
                        block->m_blinkTimer = 0.4f;
                        block->m_blinkDimmed = 0;
                    }
                }
                else if (block->m_blinkTimer <= 0.0f)
                {
                    block->m_blinkTimer =
                        std::clamp(0.1f - 0.025f * static_cast<f32>(block->m_blinkCount), 0.025f, 0.1f);
                    block->m_blinkDimmed = 1;
                    block->m_blinkCount += 1;
                    f = 0.5f;
                }
            }
            const u32 atlas = b->m_atlasPlayer.getCurAtlas();
            if (atlas < m_atlasEntryCount)
            {
                const Vec2d corners[4] = {
                    Vec2d(origin.x + left, origin.y + top), Vec2d(origin.x + left, origin.y + bottom),
                    Vec2d(origin.x + right, origin.y + bottom), Vec2d(origin.x + right, origin.y + top)};
                writeQuad(corners, 0.0f, packColour(f), atlas);
            }
            drawParticles(b);
        }
    }
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || block->m_state != Broken)
            continue;
        block->forEachPresentBox(
            [&](u32, u32, Box& b)
            {
                const u32 atlas = b.m_atlasPlayer.getCurAtlas();
                if (atlas < m_atlasEntryCount)
                {
                    const Vec2d local[4] = {Vec2d(-e, e), Vec2d(-e, -e), Vec2d(e, -e), Vec2d(e, e)};
                    Vec2d corners[4];
                    for (u32 k = 0; k < 4; ++k)
                    {
                        const Vec2d t = breakablestack::turn(local[k], b.m_angle);
                        corners[k] = Vec2d(b.m_pos.x + t.x, b.m_pos.y + t.y);
                    }
                    writeQuad(corners, b.m_z, breakablestack::colourFromAlpha(block->m_alpha), atlas);
                }
                drawParticles(&b);
            });
    }
    m_blockBatch->endFillVertexBuffer();
    m_lastBoxQuads = quads;
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : 0.0f;
    const ObjectRef owner = m_actor != nullptr ? m_actor->getRef() : ObjectRef();
    if (quads > 0)
        m_blockBatch->drawVertexBuffer(views, depth, quads, owner);
    m_fragmentBatch->draw(views, depth, 0.1f, true, owner);
}

void BreakableStackManagerAIComponent::drawParticles(Box* box)
{
    for (const ParticlesGenerator::Particle& p : box->m_particles.getParticles())
    {
        const f32 s = p.m_scale * m_cellSize * 0.375f;
        const Vec2d local[4] = {Vec2d(-s, s), Vec2d(-s, -s), Vec2d(s, -s), Vec2d(s, s)};
        Vec2d corners[4];
        for (u32 k = 0; k < 4; ++k)
        {
            const Vec2d t = breakablestack::turn(local[k], p.m_angle);
            corners[k] = Vec2d(p.m_pos.x + t.x, p.m_pos.y + t.y);
        }
        m_fragmentBatch->addQuad(static_cast<i32>(p.m_atlasIndex), corners[0], corners[1], corners[2], corners[3], 0.0f,
                                 breakablestack::colourFromAlpha(p.m_alpha));
    }
}

// ---- hits

void BreakableStackManagerAIComponent::onEvent(Event* event)
{
    AIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (auto* stim = IRTTIObject::SafeDynamicCast<HitStim>(event, HitStim::GetClassCRCStatic()))
    {
        if (canReceiveHit(stim))
            receiveHit(stim->getContacts(), stim->getDirection(), stim->getHitLevel(), stim->getSender(),
                       stim->getHitSource());
    }
    else if (auto* stick =
                 IRTTIObject::SafeDynamicCast<EventStickOnPolyline>(event, EventStickOnPolyline::GetClassCRCStatic()))
    {
        if (!m_reloading)
            sendEventToPolyline(event, stick->getPolyline());
    }
    else if (auto* hang = IRTTIObject::SafeDynamicCast<EventHanging>(event, EventHanging::GetClassCRCStatic()))
    {
        if (!m_reloading)
            sendEventToPolyline(event, hang->getPolyline());
    }
    else if (auto* query =
                 IRTTIObject::SafeDynamicCast<EventQueryBlocksHits>(event, EventQueryBlocksHits::GetClassCRCStatic()))
    {
        query->setBlocksHits(query->getHitLevel() < 2 ? true : getCanBlockHits(query->getContacts()));
    }
    else if (auto* breakable =
                 IRTTIObject::SafeDynamicCast<EventBreakableQuery>(event, EventBreakableQuery::GetClassCRCStatic()))
    {
        receiveQueryBreakable(breakable);
    }
    // Touches are handled apart from the chain above: a touch on a block
    // with an eye breaks it whatever else the event is.
    if (auto* touch = IRTTIObject::SafeDynamicCast<EventDRCInteract>(event, EventDRCInteract::GetClassCRCStatic()))
        receiveDRCInteract(touch);
}

bool BreakableStackManagerAIComponent::canReceiveHit(HitStim* stim) const
{
    if (m_actor != nullptr && stim->getSender() == m_actor->getRef())
        return true;
    return AIUtils::isDamageHit(stim, AIUtils::getFaction(m_actor));
}

void BreakableStackManagerAIComponent::receiveHit(const Contacts& contacts, const Vec2d& dir, u32 level,
                                                  const ObjectRef& sender, ObjectRef initiating)
{
    if (!initiating.isValid())
        initiating = sender;
    bool any = false;
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        if (!contacts[i].m_collidableRef.isValid())
            continue;
        if (searchDestroyBlock(contacts[i].m_collidableRef, dir, level, sender, initiating))
            any = true;
    }
    if (!any || m_actor == nullptr)
        return;
    if (Actor* hitter = AIUtils::getActor(sender))
    {
        EventHitSuccessful success;
        success.setSender(m_actor->getRef());
        hitter->onEvent(&success);
    }
}

BreakableStackManagerAIComponent::Block*
BreakableStackManagerAIComponent::searchBlockbyPhysCollidable(const ObjectRef& collidable)
{
    PolyLine* polyline = nullptr;
    bool resolved = false;
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || !block->isStanding())
            continue;
        for (u32 i = block->m_firstRow; i < block->m_height; ++i)
        {
            for (u32 j = 0; j < block->m_width; ++j)
            {
                Box* b = block->box(i, j);
                if (!b->m_present || b->m_phantom == nullptr)
                    continue;
                if (b->m_phantom->getRef() == collidable)
                    return block;
                if (!resolved)
                {
                    resolved = true;
                    BaseObject* object = collidable.getObject();
                    if (auto* physCollidable =
                            IRTTIObject::SafeDynamicCast<PhysCollidable>(object, PhysCollidable::GetClassCRCStatic()))
                        polyline = AIUtils::getPolyLine(physCollidable->m_owner);
                }
                if (polyline == nullptr)
                    continue;
                for (PolylineBox& side : b->m_sides)
                {
                    if (&side.m_polyline.getPolyline() == polyline)
                        return block;
                }
            }
        }
    }
    return nullptr;
}

bool BreakableStackManagerAIComponent::searchDestroyBlock(const ObjectRef& collidable, const Vec2d& dir, u32 level,
                                                          const ObjectRef& sender, const ObjectRef& initiating)
{
    Block* block = searchBlockbyPhysCollidable(collidable);
    if (block == nullptr)
        return false;
    hitBlock(*block, dir, level, sender, initiating);
    return true;
}

void BreakableStackManagerAIComponent::throwFragments(Block& block, Box& box, const Vec2d& dir, f32 scale)
{
    const Vec2d origin = getOrigin();
    const u32 n = std::min<u32>(box.m_fragments.size(), 4u);
    for (u32 k = 0; k < n; ++k)
    {
        const f32 angle = static_cast<f32>(k) * 2.0f * breakablestack::Pi / static_cast<f32>(n);
        const Vec2d pos(origin.x + box.m_pos.x + (block.m_cellSize / 2.0f) * std::cos(angle),
                        origin.y + box.m_pos.y + (block.m_cellSize / 2.0f) * std::sin(angle));
        box.m_particles.addParticles(box.m_fragments[k], dir, pos, scale);
    }
}

void BreakableStackManagerAIComponent::hitBlock(Block& block, const Vec2d& dir, u32 level, const ObjectRef& sender,
                                                const ObjectRef& initiating)
{
    if (block.m_hitPoints < 1)
        return;
    const bool fromSelf = m_actor != nullptr && sender == m_actor->getRef();
    if (block.hasFlag(Explosive))
    {
        if (block.hasFlag(Detonating))
            return;
        block.m_detonationSender = initiating;
        block.m_detonationTimer = fromSelf ? 0.5f : block.m_explosionDelay;
        block.m_detonationDir = dir;
        block.setFlag(Detonating, true);
    }
    if (block.m_hitCooldown > 0.0f)
        return;
    const BreakableStackManagerAIComponent_Template* t = getStackTemplate();
    block.m_hitCooldown = t != nullptr ? t->m_hitCooldown : 0.5f;
    if (!block.hasFlag(Detonating))
        block.m_hitPoints -= breakablestack::hitCost(level);
    for (u32 i = block.m_firstRow; i < block.m_height; ++i)
    {
        for (u32 j = 0; j < block.m_width; ++j)
        {
            Box* b = block.box(i, j);
            if (!block.hasFlag(Explosive))
                b->m_atlasPlayer.init(&b->m_damagedAtlas);
            if (b->m_present && block.m_hitPoints >= 1)
                throwFragments(block, *b, dir, 0.3f);
        }
    }
    if (block.m_hitPoints > 0)
    {
        playSound(block.m_fx.m_hitSound, Vec2d(block.m_x + block.m_cellSize * static_cast<f32>(block.m_width) / 2.0f,
                                               block.m_y + block.m_cellSize * static_cast<f32>(block.m_height) / 2.0f));
        block.setFlag(Anchored, false);
        block.setFlag(Jolting, true);
        block.m_timer = 0.2f;
    }
    else
    {
        destroyBlock(block, dir, sender, initiating);
    }
}

void BreakableStackManagerAIComponent::destroyBlock(Block& block, const Vec2d& dir, const ObjectRef& sender,
                                                    const ObjectRef& initiating)
{
    (void)sender;
    block.m_flyTime = 0.0f;
    block.m_state = Broken;
    if (0.0f < dir.x && dir.x <= 1.0f)
        block.setFlag(SpinClockwise, true);
    if (IBreakableStackElement* element = IBreakableStackElement::findOn(AIUtils::getActor(block.m_elementActor)))
    {
        element->flagDestroy();
        element->updateEye(nullptr);
    }
    const Vec2d origin = getOrigin();
    Seeder& seeder = Seeder::getSharedSeeder();
    block.forEachPresentBox(
        [&](u32 i, u32 j, Box& b)
        {
            throwFragments(block, b, dir, 1.0f);
            b.m_startPos = Vec2d(origin.x + b.m_pos.x, origin.y + b.m_pos.y);
            const f32 r1 = seeder.getFloat();
            const f32 r2 = seeder.getFloat();
            const f32 r3 = seeder.getFloat();
            b.m_zTravel = 4.0f + 2.0f * r1;
            const Vec2d v = breakablestack::turn(dir, r2 * breakablestack::Pi / 3.0f - breakablestack::Pi / 6.0f);
            b.m_velocity = Vec2d(v.x * 9.0f * r3, v.y * 9.0f * r3);
            emptyCell(block.gridRow(i), block.m_col + j);
            if (block.hasFlag(Explosive))
            {
                b.m_atlasPlayer.init(&b.m_damagedAtlas);
                explodeAround(block, b, initiating);
            }
            b.desactiveBox();
        });
    const Vec2d centre(block.m_x + block.m_cellSize * static_cast<f32>(block.m_width) / 2.0f,
                       block.m_y + block.m_cellSize * static_cast<f32>(block.m_height) / 2.0f);
    if (block.hasFlag(Explosive))
    {
        playFx(StringID(ExplosionFxId), Vec3d(origin.x + centre.x, origin.y + centre.y, 0.0f));
        playSound(StringID(ExplosionSoundId), centre);
    }
    else
    {
        playSound(block.m_fx.m_breakSound, centre);
    }
    if (m_linkComponent != nullptr && m_actor != nullptr)
    {
        EventTrigger trigger;
        trigger.setSender(m_actor->getRef());
        trigger.setActivated(true);
        trigger.setActivator(sender);
        m_linkComponent->sendEventToChildren(&trigger, false);
    }
}

void BreakableStackManagerAIComponent::explodeAround(Block& block, Box& box, const ObjectRef& initiating)
{
    PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || m_actor == nullptr)
        return;
    HitStim stim;
    stim.setHitLevel(1);
    stim.setFaction(getFaction());
    stim.setSender(m_actor->getRef());
    if (Actor* initiator = AIUtils::getActor(initiating))
        stim.setHitSource(initiator->getRef());
    const Vec2d origin = getOrigin();
    const Vec2d c(origin.x + box.m_pos.x, origin.y + box.m_pos.y);
    PhysShapeCircle circle(block.m_blastRadius);
    PhysContactsContainer contacts;
    world->collidePhantoms(c, c, 0.0f, &circle, m_actor->getDepth(), breakablestack::PhantomFilter, contacts);
    // The contacts by the actor they belong to, in ascending reference order.
    std::map<u32, std::vector<u32>> byActor;
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        Actor* actor = AIUtils::getActorFromContact(contacts[i].m_ownerRef);
        if (actor == nullptr)
            continue;
        byActor[actor->getRef().getValue()].push_back(i);
    }
    for (const auto& [refValue, indices] : byActor)
    {
        Actor* actor = AIUtils::getActorFromContact(contacts[indices[0]].m_ownerRef);
        if (actor == nullptr)
            continue;
        const SCollidableContact& first = contacts[indices[0]];
        stim.setDirection(first.m_normal);
        stim.setHitPos(Vec3d(first.m_contactPoint.x, first.m_contactPoint.y, actor->getDepth()));
        stim.getContacts().clear();
        for (u32 index : indices)
        {
            if (stim.getContacts().size() >= CollidableContactMax)
                break;
            stim.getContacts().push_back(contacts[index]);
        }
        actor->onEvent(&stim);
        stim.getContacts().clear();
    }
}

bool BreakableStackManagerAIComponent::getCanBlockHits(const PhysContactsContainer* contacts)
{
    if (contacts == nullptr)
        return false;
    for (u32 i = 0; i < contacts->size(); ++i)
    {
        if (!(*contacts)[i].m_collidableRef.isValid())
            continue;
        Block* block = searchBlockbyPhysCollidable((*contacts)[i].m_collidableRef);
        if (block != nullptr && block->m_hitPoints < 1)
            return true;
    }
    return false;
}

void BreakableStackManagerAIComponent::receiveQueryBreakable(EventBreakableQuery* query)
{
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || !block->isStanding())
            continue;
        for (u32 i = block->m_firstRow; i < block->m_height; ++i)
        {
            for (u32 j = 0; j < block->m_width; ++j)
            {
                Box* b = block->box(i, j);
                if (b->m_phantom == nullptr)
                    continue;
                for (PolylineBox& side : b->m_sides)
                {
                    if (side.m_polyline.isActive() && side.m_polyline.getPolyline().getRef() == query->getObject())
                    {
                        query->setIsBreakable(true);
                        return;
                    }
                }
            }
        }
    }
}

void BreakableStackManagerAIComponent::sendEventToPolyline(Event* event, const ObjectRef& polyline)
{
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || !block->isStanding())
            continue;
        for (u32 i = block->m_firstRow; i < block->m_height; ++i)
        {
            for (u32 j = 0; j < block->m_width; ++j)
            {
                for (PolylineBox& side : block->box(i, j)->m_sides)
                {
                    if (side.m_polyline.isActive() && side.m_polyline.getPolyline().getRef() == polyline)
                        side.m_polyline.onEvent(event);
                }
            }
        }
    }
}

void BreakableStackManagerAIComponent::receiveDRCInteract(EventDRCInteract* event)
{
    if (event->getTouch().state != TouchData::State_Began || m_actor == nullptr)
        return;
    const GameManager* game = GameManager::s_instance;
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (game == nullptr || adapter == nullptr)
        return;
    const PlayerIterator it(0x10000);
    u32 index = 0, end = 0, offset = 0;
    it.init(index, end, offset, game->getPlayerIteratorBase());
    it.browse(index, end, offset);
    if (index >= end)
        return;
    const Player* player = game->getPlayer(it.slotOf(index, end, offset));
    const Actor* playerActor = player != nullptr ? player->getActor() : nullptr;
    if (playerActor != nullptr && !(DepthRange(playerActor->getDepth()) == DepthRange(m_actor->getDepth())))
        return;
    const f32 angle = m_actor->getBoundWorldInitialAngle(true);
    Transform3d transform;
    transform.setFrom(m_actor->getBoundWorldInitialPos(true), Vec2d(std::cos(angle), std::sin(angle)),
                      m_actor->getWorldInitialScale(), m_actor->getWorldInitialFlip());
    const Vec2d touch = event->getTouch().screenPos;
    for (auto& entry : m_blocks)
    {
        Block* block = entry.get();
        if (block == nullptr || !block->isStanding() || !block->hasFlag(HasEye))
            continue;
        const f32 w = block->m_cellSize * static_cast<f32>(block->m_width);
        const f32 h = block->m_cellSize * static_cast<f32>(block->m_height);
        Vec3d s0;
        Vec3d s1;
        adapter->compute3DTo2D(transform.transformPosAddDepth(Vec3d(block->m_x, block->m_y, 0.0f)), s0);
        adapter->compute3DTo2D(transform.transformPosAddDepth(Vec3d(block->m_x + w, block->m_y + h, 0.0f)), s1);
        if (s0.x <= touch.x && touch.x <= s1.x && s1.y <= touch.y && touch.y <= s0.y)
        {
            hitBlock(*block, Vec2d(1.0f, 0.0f), 1, ObjectRef(), ObjectRef());
            return;
        }
    }
}
} // namespace ZOR
