#include "gameplay/Components/Trigger/Detector/PlayerDetectorComponent.h"

#include "core/container/FixedArray.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/physics/PhysBody.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/UI/UIRemoteScreen.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

#include <algorithm>

namespace ZOR
{
namespace
{
bool overlaps(const AABB& a, const AABB& b)
{
    return a.getMin().x <= b.getMax().x && b.getMin().x <= a.getMax().x && a.getMin().y <= b.getMax().y &&
           b.getMin().y <= a.getMax().y;
}

bool inside(const AABB& box, const Vec2d& p)
{
    return p.x >= box.getMin().x && p.x <= box.getMax().x && p.y >= box.getMin().y && p.y <= box.getMax().y;
}
} // namespace

void PlayerDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent_Template");
    ShapeDetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent_Template");
    serializer->Serialize("includeDeadPlayers", m_includeDeadPlayers);
    serializer->Serialize("firstPlayerOnly", m_firstPlayerOnly);
    serializer->Serialize("gameMode", m_gameMode);
    serializer->Serialize("radiusFactor", m_radiusFactor);
    serializer->Serialize("extraGameMode", m_extraGameMode);
    serializer->Serialize("ignoreDepth", m_ignoreDepth);
    serializer->Serialize("mainControllerOnly", m_mainControllerOnly);
    serializer->Serialize("pointTest", m_pointTest);
}

void PlayerDetectorComponent::Update(f32 dt)
{
    ShapeDetectorComponent::Update(dt);
    m_actorsInside.resize(0);
    const PhysShape* shape = getActiveShape();
    const auto* tpl = getTemplateAs<PlayerDetectorComponent_Template>();
    GameManager* manager = GameManager::s_instance;
    if (m_disabled || shape == nullptr || tpl == nullptr || manager == nullptr || m_actor == nullptr)
        return;
    if (tpl->m_gameMode != 0xFFFFFFFFu && !manager->areAllActivePlayersInGameMode(tpl->m_gameMode))
        return;
    const Vec2d scale = getShapeScale();
    const f32 reach = tpl->m_radiusFactor * std::max(scale.x, scale.y);
    const f32 limit = tpl->m_radiusFactor > 0.0f ? reach * reach : 1e30f;
    const Vec2d shapePos = getShapePos();
    const f32 angle = m_actor->getAngle();
    const DepthRange depth(m_actor->getDepth());

    u32 flags = 0xB004u;
    if (tpl->m_extraGameMode)
        flags |= 0x10000u;
    if (!tpl->m_includeDeadPlayers)
        flags |= PlayerIterator::Flag_Alive;
    const PlayerIterator players(flags);
    bool firstSeen = false;
    bool boxReady = false;
    AABB shapeBox;
    u32 index = 0, end = 0, offset = 0;
    players.init(index, end, offset, 0);
    for (players.browse(index, end, offset); index < end; ++index, players.browse(index, end, offset))
    {
        const Player* player = manager->getPlayer(players.slotOf(index, end, offset));
        if (player == nullptr)
            continue;
        // On a remote screen only touch controllers count as the main one.
        if (tpl->m_mainControllerOnly &&
            (isRemoteUI() ? !AIUtils::isTouchScreenController(player->getControllerId())
                          : player->getControllerId() != manager->getMainPlayerControllerId()))
            continue;
        Actor* actor = player->getActor();
        if (actor == nullptr)
            continue;
        const PhysPhantom* phantom = nullptr;
        if (const PhantomComponent* phantoms = actor->GetComponent<PhantomComponent>())
            if (!phantoms->getPhantoms().empty() && phantoms->getPhantoms()[0] != nullptr &&
                phantoms->getPhantoms()[0]->isInWorld())
                phantom = phantoms->getPhantoms()[0];
        if (phantom == nullptr && !tpl->m_pointTest)
            continue;
        if (tpl->m_firstPlayerOnly)
        {
            if (firstSeen)
                break;
            firstSeen = true;
        }
        const Vec2d pos = actor->get2DPos();
        const Vec2d d(pos.x - shapePos.x, pos.y - shapePos.y);
        if (d.x * d.x + d.y * d.y > limit)
            continue;
        if (!tpl->m_ignoreDepth && !(DepthRange(actor->getDepth()) == depth))
            continue;
        if (!boxReady)
        {
            shape->calculateAABB(shapePos, shapePos, angle, shapeBox);
            boxReady = true;
        }
        const ActorRef ref(actor->getRef());
        if (tpl->m_pointTest)
        {
            if (inside(shapeBox, pos))
                addActorUnique(ref);
            continue;
        }
        const PhysShape* phantomShape = phantom->m_shape;
        if (phantomShape == nullptr)
            continue;
        AABB phantomBox;
        phantomShape->calculateAABB(pos, pos, actor->getAngle(), phantomBox);
        if (!overlaps(shapeBox, phantomBox))
            continue;
        FixedArray<SCollidableContact, 31> contacts;
        if (AIUtils::collideShapes(pos, shapePos, actor->getAngle(), angle, phantomShape, shape, contacts) &&
            !contacts.empty())
            addActorUnique(ref);
    }
}
} // namespace ZOR
