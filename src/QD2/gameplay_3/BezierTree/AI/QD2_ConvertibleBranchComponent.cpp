#include "QD2/gameplay_3/BezierTree/AI/QD2_ConvertibleBranchComponent.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/Renderers/QD2_MultipassBranchRendererComponent.h"
#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertexResource.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "engine/resources/ResourceContainer.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"

#include <cmath>

namespace ZOR
{
namespace QD2ConvertibleBranchDetail
{
constexpr f32 HalfPi = 1.5707963f;

f32 clamp01(f32 x)
{
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;
}
} // namespace QD2ConvertibleBranchDetail

using namespace QD2ConvertibleBranchDetail;

// ---- template records

void QD2_ConvertibleBranchComponent_Template::SpriteBone::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("position", m_position);
    serializer->Serialize("reservedPoint", m_reservedPoint);
    serializer->Serialize("axisStart", m_axisStart);
    serializer->Serialize("axisEnd", m_axisEnd);
    serializer->Serialize("zOffset", m_zOffset);
}

void QD2_ConvertibleBranchComponent_Template::SpriteBone::onTemplateLoaded()
{
    const Vec2d axis = m_axisEnd - m_axisStart;
    m_length = axis.norm();
    m_angle = m_length > 0.0f ? std::atan2(axis.y, axis.x) - HalfPi : 0.0f;
}

void QD2_ConvertibleBranchComponent_Template::ConvertibleElement_Template::SerializeImpl(CSerializerObject* serializer,
                                                                                         u32)
{
    serializer->Serialize("spriteName", m_spriteName);
    serializer->Serialize("idleAnim", m_idleAnim);
    serializer->Serialize("convertAnim", m_convertAnim);
    serializer->Serialize("convertedAnim", m_convertedAnim);
    serializer->Serialize("flip", m_flip);
    serializer->Serialize("waitForFront", m_waitForFront);
    serializer->Serialize("minDelay", m_minDelay);
    serializer->Serialize("maxDelay", m_maxDelay);
    serializer->Serialize("probability", m_probability);
    serializer->Serialize("convertFx", m_convertFx);
}

// ---- template

QD2_ConvertibleBranchComponent_Template::~QD2_ConvertibleBranchComponent_Template()
{
    // The actor template's resources may be gone by now: only what this
    // template holds itself is released.
    releaseResources(nullptr);
}

void QD2_ConvertibleBranchComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
    serializer->Serialize("width", m_width);
    serializer->Serialize("anchorAtTip", m_anchorAtTip);
    serializer->Serialize("patternLength", m_patternLength);
    serializer->Serialize("bodySprites", m_bodySprites, flags);
    serializer->Serialize("tipLength", m_tipLength);
    serializer->Serialize("tipSprites", m_tipSprites, flags);
    serializer->Serialize("spriteAnimations", m_spriteAnimations);
    if (serializer->OpenGroup("spriteMaterial"))
    {
        m_spriteMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("zOffset", m_zOffset);
    serializer->Serialize("spriteScale", m_spriteScale);
    serializer->Serialize("fromTip", m_fromTip);
    serializer->Serialize("convertSpeed", m_convertSpeed);
    serializer->Serialize("convertedGameMaterial", m_convertedGameMaterial);
    serializer->Serialize("trailLength", m_trailLength);
    serializer->Serialize("blendLength", m_blendLength);
    serializer->Serialize("elements", m_elements, flags);
    serializer->Serialize("triggerDelay", m_triggerDelay);
    serializer->Serialize("reservedValue", m_reservedValue);
    serializer->Serialize("reservedFlagA", m_reservedFlagA);
    serializer->Serialize("reservedFlagB", m_reservedFlagB);
}

QD2_BezierBranchComponent* QD2_ConvertibleBranchComponent_Template::createInstance() const
{
    return new QD2_ConvertibleBranchComponent();
}

u32 QD2_ConvertibleBranchComponent_Template::getInstanceClassCRC() const
{
    return QD2_ConvertibleBranchComponent::GetClassCRCStatic();
}

bool QD2_ConvertibleBranchComponent_Template::onTemplateLoaded(bool)
{
    if (!(m_patternLength > 0.0f))
        ZOR_LOG_WARNING("[QD2_ConvertibleBranchComponent_Template] pattern length %f taken as 1",
                        static_cast<double>(m_patternLength));
    if (!m_spriteAnimations.isEmpty())
    {
        ResourceContainer* resources = getTemplateResources();
        if (resources != nullptr && !m_spriteAnimationsResource.isValid())
            m_spriteAnimationsResource =
                resources->addResourceFromFile(Resource::ResourceType_AnimMeshVertex, m_spriteAnimations);
        if (!m_spriteMaterialLoaded)
        {
            m_spriteMaterial.onLoaded(resources);
            m_spriteMaterialLoaded = true;
        }
        AnimManager* anims = AnimManager::getptr();
        if (anims != nullptr && m_spriteMaterialAmvId == InvalidAmvId)
            m_spriteMaterialAmvId = anims->getAnimMeshVertexIdFromMaterial(m_spriteMaterial);
    }
    for (SpriteBone& sprite : m_bodySprites)
        sprite.onTemplateLoaded();
    for (SpriteBone& sprite : m_tipSprites)
        sprite.onTemplateLoaded();
    if (m_convertedGameMaterial.isEmpty() || m_convertedGameMaterialTemplate != nullptr)
        return true;
    m_convertedGameMaterialTemplate = GameMaterialManager::requestGameMaterial(m_convertedGameMaterial);
    m_requestedGameMaterial = m_convertedGameMaterialTemplate != nullptr;
    if (m_convertedGameMaterialTemplate == nullptr)
        ZOR_LOG_WARNING("[QD2_ConvertibleBranchComponent_Template] the converted game material cannot be had");
    return m_convertedGameMaterialTemplate != nullptr;
}

void QD2_ConvertibleBranchComponent_Template::onTemplateDelete(bool)
{
    releaseResources(getTemplateResources());
}

void QD2_ConvertibleBranchComponent_Template::releaseResources(ResourceContainer* resources)
{
    if (m_spriteMaterialLoaded)
    {
        m_spriteMaterial.onUnLoaded(resources);
        m_spriteMaterialLoaded = false;
    }
    if (m_requestedGameMaterial)
        GameMaterialManager::releaseGameMaterial(m_convertedGameMaterialTemplate);
    m_requestedGameMaterial = false;
    m_convertedGameMaterialTemplate = nullptr;
    if (m_spriteMaterialAmvId != InvalidAmvId)
    {
        if (AnimManager* anims = AnimManager::getptr())
            anims->releaseAnimMeshVertexId(m_spriteMaterialAmvId);
        m_spriteMaterialAmvId = InvalidAmvId;
    }
    // The sprite animations stay in the container they were added to: it
    // goes with the actor template's resources.
}

const AnimMeshVertex* QD2_ConvertibleBranchComponent_Template::getSpriteData() const
{
    if (!m_spriteAnimationsResource.isValid())
        return nullptr;
    const Resource* resource = m_spriteAnimationsResource.getResource();
    if (resource->getType() != Resource::ResourceType_AnimMeshVertex)
        return nullptr;
    return static_cast<const AnimMeshVertexResource*>(resource)->getMeshVertex();
}

// ---- component: data and life cycle

void QD2_ConvertibleBranchComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent");
    QD2_BezierBranchComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent");
    serializer->Serialize("seed", m_seed);
}

const QD2_ConvertibleBranchComponent_Template* QD2_ConvertibleBranchComponent::getConvertibleTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const Template*>(m_template);
}

f32 QD2_ConvertibleBranchComponent::nextRandom()
{
    m_rngState = Seeder::nextState(m_rngState);
    return Seeder::unitFloatFromState(m_rngState);
}

void QD2_ConvertibleBranchComponent::onLoaded()
{
    m_rngState = m_seed != 0 ? m_seed : Seeder::getSharedSeeder().getU32();
    const Template* tpl = getConvertibleTemplate();
    if (tpl == nullptr || m_branch == nullptr)
        return;
    initUvCurve();
    initAnimDatas();
    // Room for every sprite: the update lists them without allocating.
    m_visibleRuntimes.clear();
    m_fxToPlay.clear();
    if (!m_visibleRuntimes.reserve(m_animDatas.size()) || !m_fxToPlay.reserve(m_animDatas.size()))
        ZOR_LOG_ERROR("[QD2_ConvertibleBranchComponent] no memory for %u sprites", m_animDatas.size());

    Actor* actor = m_branch->getActor();
    m_fxController = actor != nullptr ? actor->GetComponent<FXControllerComponent>() : nullptr;
    m_polyline = m_branch->getComponent<QD2_BezierBranchPolylineComponent>();
    if (actor != nullptr && !m_listening)
    {
        actor->registerEvent(EventConvertRoot::GetClassCRCStatic(), this);
        actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
        m_listening = true;
    }
}

void QD2_ConvertibleBranchComponent::onFinalizeLoad()
{
    const Template* tpl = getConvertibleTemplate();
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (tpl == nullptr || actor == nullptr)
        return;
    if (const GameMaterial_Template* material = tpl->getConvertedGameMaterialTemplate())
    {
        if (const ResourceContainer* container = material->getResourceContainer())
            actor->getResourceContainer().addChild(container);
    }
}

void QD2_ConvertibleBranchComponent::onDestroy()
{
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (m_listening && actor != nullptr)
    {
        actor->unregisterEvent(EventConvertRoot::GetClassCRCStatic(), this);
        actor->unregisterEvent(EventTrigger::GetClassCRCStatic(), this);
    }
    m_listening = false;
}

void QD2_ConvertibleBranchComponent::onResourceReady()
{
    initAnims();
    initRenderer();
}

void QD2_ConvertibleBranchComponent::initRenderer()
{
    m_renderer = nullptr;
    m_rendererPasses[Pass_Unconverted] = m_rendererPasses[Pass_Converted] = nullptr;
    auto* renderer = m_branch != nullptr ? m_branch->getComponent<QD2_MultipassBranchRendererComponent>() : nullptr;
    if (renderer == nullptr)
        return;
    QD2_BezierBranchRendererPass* unconverted = renderer->getPass(StringID(UnconvertedPassId));
    QD2_BezierBranchRendererPass* converted = renderer->getPass(StringID(ConvertedPassId));
    if (unconverted == nullptr || converted == nullptr)
        return;
    m_renderer = renderer;
    m_rendererPasses[Pass_Unconverted] = unconverted;
    m_rendererPasses[Pass_Converted] = converted;
}

void QD2_ConvertibleBranchComponent::onEvent(Event* event)
{
    const Template* tpl = getConvertibleTemplate();
    if (event == nullptr || tpl == nullptr)
        return;
    if (event->IsClassCRC(EventConvertRoot::GetClassCRCStatic()))
    {
        m_state = State_Converting;
        m_startDelay = -1.0f;
    }
    else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        if (tpl->m_triggerDelay >= 0.0f)
        {
            m_state = State_Converting;
            m_startDelay = tpl->m_triggerDelay;
        }
    }
}

void QD2_ConvertibleBranchComponent::update(f32 dt)
{
    updateState(dt);
    updateAnims(dt);
    updatePolylineMaterial();
    updateRenderer(dt);
}

void QD2_ConvertibleBranchComponent::postJobUpdate(f32)
{
    if (m_fxController == nullptr)
        return;
    for (const FXPlayInfo& info : m_fxToPlay)
        m_fxController->playFX(info.m_fx, info.m_pos, true);
}

// ---- layout

void QD2_ConvertibleBranchComponent::initUvCurve()
{
    const Template* tpl = getConvertibleTemplate();
    m_uvCurve.m_edges.clear();
    m_uvCurve.m_totalLength = 0.0f;
    if (tpl == nullptr || m_branch == nullptr)
        return;
    const BezierCurve4<Vec3d>& rest = m_branch->getRestCurve();
    const f32 pattern = tpl->getPatternLength();
    if (!m_uvCurve.m_edges.resize(rest.getNumEdges()))
    {
        ZOR_LOG_ERROR("[QD2_ConvertibleBranchComponent] no memory for %u UV edges", rest.getNumEdges());
        return;
    }
    f32 sum = 0.0f;
    for (u32 i = 0; i < rest.getNumEdges(); ++i)
    {
        const BezierEdge4<Vec3d>& edge = rest.getEdgeAt(i);
        const f32 delta = edge.m_length / pattern;
        const f32 e = (edge.m_p1 - edge.m_p0).norm();
        const f32 m = (edge.m_p3 - edge.m_p2).norm();
        const f32 c = (edge.m_p2 - edge.m_p1).norm();
        const f32 polygon = e + c + m;
        const f32 k = polygon > 0.0f ? delta / polygon : 0.0f;
        BezierEdge4<f32>& uv = m_uvCurve.m_edges[i];
        uv.m_p0 = sum;
        uv.m_p1 = sum + e * k;
        uv.m_p2 = sum + delta - m * k;
        uv.m_p3 = sum + delta;
        sum += delta;
    }
    const QD2_BezierTree_Template* tree = m_branch->getTemplate();
    m_uvCurve.buildEdges(tree != nullptr && tree->m_sampleCount > 0 ? tree->m_sampleCount : 1);
}

f32 QD2_ConvertibleBranchComponent::uvToDist(f32 uv) const
{
    if (m_branch == nullptr || !(uv > 0.0f))
        return 0.0f;
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    if (uv >= m_uvCurve.getTotalLength())
        return curve.getTotalLength();
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    f32 t = 0.0f;
    if (!m_uvCurve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, uv, t) || edgeIndex >= curve.getNumEdges())
        return 0.0f;
    return curve.getEdgeAt(edgeIndex).getDistanceAtT(t);
}

f32 QD2_ConvertibleBranchComponent::distToUV(f32 dist) const
{
    if (m_branch == nullptr || !(dist > 0.0f))
        return 0.0f;
    const BezierCurve4<Vec3d>& curve = m_branch->getCurve();
    if (dist >= curve.getTotalLength())
        return m_uvCurve.getTotalLength();
    u32 edgeIndex = 0;
    u32 sampleIndex = 0;
    f32 t = 0.0f;
    if (!curve.getEdgeAndTAtDistance(edgeIndex, sampleIndex, dist, t) || edgeIndex >= m_uvCurve.getNumEdges())
        return 0.0f;
    return m_uvCurve.getEdgeAt(edgeIndex).getDistanceAtT(t);
}

void QD2_ConvertibleBranchComponent::initAnimDatas()
{
    m_animDatas.clear();
    const Template* tpl = getConvertibleTemplate();
    if (tpl == nullptr || m_branch == nullptr)
        return;
    const f32 length = m_branch->getCurve().getTotalLength();
    const f32 tip = tpl->m_tipLength;
    const f32 pattern = tpl->getPatternLength();
    const f32 uvLength = m_uvCurve.getTotalLength();
    auto gridOf = [&](f32 stretch, f32& top, f32& shift)
    {
        const f32 n = stretch / pattern;
        top = tpl->m_anchorAtTip ? std::ceil(n) : n;
        shift = tpl->m_anchorAtTip ? std::ceil(n) - n : 0.0f;
    };
    f32 top = 0.0f;
    f32 shift = 0.0f;
    if (!(tip > 0.0f))
    {
        gridOf(length, top, shift);
        placeSprites(tpl->m_bodySprites, 0.0f, uvLength, shift, top);
        return;
    }
    const f32 uvTip = length > tip ? distToUV(length - tip) : 0.0f;
    if (length > tip)
    {
        gridOf(length - tip, top, shift);
        placeSprites(tpl->m_bodySprites, 0.0f, uvTip, shift, top);
    }
    const f32 missing = length < tip ? (tip - length) / tip : 0.0f;
    placeSprites(tpl->m_tipSprites, uvTip, uvLength, missing, 1.0f);
}

void QD2_ConvertibleBranchComponent::placeSprites(const vector<Template::SpriteBone>& list, f32 from, f32 to, f32 shift,
                                                  f32 top)
{
    const Template* tpl = getConvertibleTemplate();
    if (tpl == nullptr || list.empty() || !std::isfinite(shift) || !std::isfinite(top))
        return;
    const f64 first = std::floor(static_cast<f64>(shift));
    const f64 last = std::ceil(static_cast<f64>(top));
    if (last - first >= static_cast<f64>(MaxPatternRepeats))
    {
        ZOR_LOG_WARNING("[QD2_ConvertibleBranchComponent] %.0f pattern repeats along one branch: only the first %u "
                        "are dressed",
                        last - first + 1.0, MaxPatternRepeats);
    }
    for (u32 repeat = 0; repeat < MaxPatternRepeats && first + repeat <= last; ++repeat)
    {
        const f32 k = static_cast<f32>(first + repeat);
        for (const Template::SpriteBone& sprite : list)
        {
            const f32 u = from - shift + k + sprite.m_position.x;
            if (!(from < u && u < to))
                continue;
            u32 element = InvalidIndex;
            for (u32 e = 0; e < tpl->m_elements.size(); ++e)
            {
                if (tpl->m_elements[e].m_spriteName == sprite.m_name)
                {
                    element = e;
                    break;
                }
            }
            if (element == InvalidIndex)
                continue;
            if (nextRandom() > tpl->m_elements[element].m_probability)
                continue;
            AnimData data;
            data.m_elementIndex = element;
            data.m_uv = u;
            data.m_side = sprite.m_position.y;
            data.m_angle = sprite.m_angle;
            data.m_scale = sprite.m_length * tpl->m_spriteScale;
            data.m_zOffset = sprite.m_zOffset;
            data.m_flip = tpl->m_elements[element].m_flip;
            m_animDatas.push_back(data);
        }
    }
}

bool QD2_ConvertibleBranchComponent::isValidAnim(const AnimMeshVertex& data, u32 anim) const
{
    return anim < data.getAnimCount() && !data.m_animFrames[anim].empty();
}

void QD2_ConvertibleBranchComponent::initAnims()
{
    const Template* tpl = getConvertibleTemplate();
    const AnimMeshVertex* data = tpl != nullptr ? tpl->getSpriteData() : nullptr;
    if (data == nullptr)
        return;
    // An index the name table holds but the file has no animation for
    // counts as missing.
    auto indexOf = [data](const StringID& name)
    {
        const u32 index = data->getAnimIndexByFriendly(name);
        return index < data->getAnimCount() ? index : InvalidIndex;
    };
    if (!m_elementAnims.resize(tpl->m_elements.size()) || !m_runtimes.resize(m_animDatas.size()))
    {
        ZOR_LOG_ERROR("[QD2_ConvertibleBranchComponent] no memory for the sprites' animations");
        m_elementAnims.clear();
        m_runtimes.clear();
        return;
    }
    for (u32 i = 0; i < tpl->m_elements.size(); ++i)
    {
        const Template::ConvertibleElement_Template& element = tpl->m_elements[i];
        m_elementAnims[i].m_idleAnimIndex = indexOf(element.m_idleAnim);
        m_elementAnims[i].m_convertAnimIndex = indexOf(element.m_convertAnim);
        m_elementAnims[i].m_convertedAnimIndex = indexOf(element.m_convertedAnim);
    }
    for (u32 i = 0; i < m_animDatas.size(); ++i)
    {
        SingleAnimDataRuntime& runtime = m_runtimes[i];
        runtime = SingleAnimDataRuntime();
        const u32 idle = m_elementAnims[m_animDatas[i].m_elementIndex].m_idleAnimIndex;
        runtime.setAnim(idle);
        // Equal sprites do not play in step.
        if (isValidAnim(*data, idle))
            runtime.m_frame = Seeder::getSharedSeeder().getU32() % data->m_animFrames[idle].size();
    }
}

// ---- conversion

void QD2_ConvertibleBranchComponent::updateState(f32 dt)
{
    const Template* tpl = getConvertibleTemplate();
    if (m_state != State_Converting || tpl == nullptr || m_branch == nullptr)
        return;
    m_startDelay -= dt;
    if (m_startDelay > 0.0f)
        return;
    m_progress += tpl->m_convertSpeed * dt;
    const f32 grown = m_branch->getGrownLength();
    f32 front = 0.0f;
    if (m_progress < grown)
        front = tpl->m_fromTip ? distToUV(grown - m_progress) : distToUV(m_progress);
    else
    {
        front = tpl->m_fromTip ? 0.0f : m_uvCurve.getTotalLength();
        if (m_progress >= grown + tpl->m_trailLength)
            m_state = State_Converted;
    }
    for (AnimData& sprite : m_animDatas)
    {
        if (sprite.m_phase != Phase_Waiting)
            continue;
        const f32 r = nextRandom();
        const Template::ConvertibleElement_Template& element = tpl->m_elements[sprite.m_elementIndex];
        const bool reached = !element.m_waitForFront || (tpl->m_fromTip ? sprite.m_uv > front : front > sprite.m_uv);
        if (!reached)
            continue;
        sprite.m_phase = Phase_Triggered;
        sprite.m_timer = (element.m_maxDelay - element.m_minDelay) * r;
    }
}

bool QD2_ConvertibleBranchComponent::isSeenByAView(const AnimMeshVertex& data,
                                                   const SingleAnimDataRuntime& runtime) const
{
    const Transform3d& transform = runtime.m_transform;
    AABB box(transform.m_pos.truncateTo2D());
    if (runtime.m_anim < data.m_animBounds.size())
    {
        const AABB& local = data.m_animBounds[runtime.m_anim];
        const Vec2d corners[4] = {local.getMin(), Vec2d(local.getMax().x, local.getMin().y), local.getMax(),
                                  Vec2d(local.getMin().x, local.getMax().y)};
        box = AABB(transform.transformPos(corners[0]));
        for (u32 c = 1; c < 4; ++c)
            box.grow(transform.transformPos(corners[c]));
    }
    const f32 z = transform.m_pos.z;
    const Vec3d boxMin(box.getMin().x, box.getMin().y, z);
    const Vec3d boxMax(box.getMax().x, box.getMax().y, z);
    for (const View* view : View::m_views)
    {
        if (view == nullptr || !view->isActive() || view->getCamera() == nullptr)
            continue;
        if (view->getCamera()->getViewFrustum().isBoxInside(boxMin, boxMax))
            return true;
    }
    return false;
}

void QD2_ConvertibleBranchComponent::updateAnims(f32 dt)
{
    m_visibleRuntimes.clear();
    m_fxToPlay.clear();
    const Template* tpl = getConvertibleTemplate();
    const AnimMeshVertex* data = tpl != nullptr ? tpl->getSpriteData() : nullptr;
    if (data == nullptr || m_branch == nullptr || m_runtimes.empty() || m_runtimes.size() != m_animDatas.size())
        return;
    const f32 shift = (m_branch->getGrownLength() - m_branch->getCurve().getTotalLength()) / tpl->getPatternLength();
    for (u32 i = 0; i < m_animDatas.size(); ++i)
    {
        AnimData& sprite = m_animDatas[i];
        SingleAnimDataRuntime& runtime = m_runtimes[i];
        sprite.m_timer += dt;
        const f32 v = sprite.m_uv + shift;
        if (v < GrownEpsilon)
        {
            runtime.m_color = Color(0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        runtime.m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
        const f32 d = uvToDist(v);
        Vec3d pos;
        Vec2d dir;
        m_branch->getPosDirExtruded(d, sprite.m_side * tpl->m_width * 0.5f, pos, dir);
        pos.z += tpl->m_zOffset + sprite.m_zOffset;
        const f32 c = std::cos(sprite.m_angle);
        const f32 s = std::sin(sprite.m_angle);
        const Vec2d turned(c * dir.x - s * dir.y, s * dir.x + c * dir.y);
        const f32 scale = m_branch->getScale(d) * sprite.m_scale;
        runtime.m_transform.setFrom(pos, turned, Vec2d(scale, scale), sprite.m_flip);

        // One frame per update; at the end of an animation the sprite moves
        // on through its phases.
        bool noteFx = false;
        if (isValidAnim(*data, runtime.m_anim) && runtime.m_frame + 1 < data->m_animFrames[runtime.m_anim].size())
            ++runtime.m_frame;
        else
        {
            const ConvertibleElement& anims = m_elementAnims[sprite.m_elementIndex];
            const Template::ConvertibleElement_Template& element = tpl->m_elements[sprite.m_elementIndex];
            if (sprite.m_phase == Phase_Triggered && runtime.m_anim == anims.m_idleAnimIndex)
            {
                if (sprite.m_timer >= element.m_maxDelay)
                {
                    runtime.setAnim(anims.m_convertAnimIndex);
                    noteFx = element.m_convertFx.isValid();
                }
            }
            else if (sprite.m_phase == Phase_Triggered)
            {
                sprite.m_phase = Phase_Done;
                runtime.setAnim(anims.m_convertedAnimIndex);
            }
            runtime.m_frame = 0;
        }

        if (!isValidAnim(*data, runtime.m_anim) || !isSeenByAView(*data, runtime))
            continue;
        if (noteFx)
        {
            FXPlayInfo info;
            info.m_fx = tpl->m_elements[sprite.m_elementIndex].m_convertFx;
            info.m_pos = pos;
            m_fxToPlay.push_back(info);
        }
        m_visibleRuntimes.push_back(runtime);
    }
}

void QD2_ConvertibleBranchComponent::updatePolylineMaterial()
{
    const Template* tpl = getConvertibleTemplate();
    if (m_polyline == nullptr || tpl == nullptr || tpl->getConvertedGameMaterialTemplate() == nullptr ||
        m_branch == nullptr)
        return;
    const StringID material = tpl->m_convertedGameMaterial.getStringID();
    const f32 grown = m_branch->getGrownLength();
    switch (m_state)
    {
    case State_Unconverted:
        m_polyline->resetGameMaterial();
        break;
    case State_Converting:
        m_polyline->resetGameMaterial();
        if (tpl->m_fromTip)
            m_polyline->setGameMaterial(material, grown + tpl->m_trailLength - m_progress, grown, true, false);
        else
            m_polyline->setGameMaterial(material, 0.0f, m_progress - tpl->m_trailLength, true, false);
        break;
    case State_Converted:
        m_polyline->setGameMaterial(material);
        break;
    default:
        break;
    }
}

void QD2_ConvertibleBranchComponent::updateRenderer(f32)
{
    computePassRanges();
    if (m_renderer == nullptr)
        return;
    for (u32 i = 0; i < PassCount; ++i)
    {
        QD2_BezierBranchRendererPass* pass = m_rendererPasses[i];
        const PassRange& range = m_passRanges[i];
        pass->m_visibleStart = range.m_visibleStart;
        pass->m_visibleEnd = range.m_visibleEnd;
        pass->m_fadeInStart = range.m_fadeInStart;
        pass->m_fadeInEnd = range.m_fadeInEnd;
        pass->m_fadeOutStart = range.m_fadeOutStart;
        pass->m_fadeOutEnd = range.m_fadeOutEnd;
    }
}

void QD2_ConvertibleBranchComponent::computePassRanges()
{
    const Template* tpl = getConvertibleTemplate();
    if (tpl == nullptr || m_branch == nullptr)
        return;
    PassRange& unconverted = m_passRanges[Pass_Unconverted];
    PassRange& converted = m_passRanges[Pass_Converted];
    auto show = [](PassRange& pass, f32 start, f32 end)
    {
        pass.m_visibleStart = start;
        pass.m_visibleEnd = end;
    };
    auto noFades = [](PassRange& pass)
    {
        pass.m_fadeInStart = pass.m_fadeInEnd = 0.0f;
        pass.m_fadeOutStart = pass.m_fadeOutEnd = 0.0f;
    };
    if (m_state == State_Unconverted)
    {
        show(unconverted, 0.0f, 1.0f);
        noFades(unconverted);
        show(converted, 0.0f, 0.0f);
        return;
    }
    if (m_state == State_Converted)
    {
        show(unconverted, 0.0f, 0.0f);
        show(converted, 0.0f, 1.0f);
        noFades(converted);
        return;
    }
    const f32 length = m_branch->getCurve().getTotalLength();
    // A branch of no length draws nothing of either look.
    auto fraction = [length](f32 x) { return length > 0.0f ? clamp01(x / length) : 0.0f; };
    const f32 blend = tpl->m_blendLength;
    if (tpl->m_fromTip)
    {
        const f32 c = m_branch->getGrownLength() + tpl->m_trailLength - m_progress;
        show(unconverted, 0.0f, fraction(c + blend));
        unconverted.m_fadeOutStart = c;
        unconverted.m_fadeOutEnd = c + blend;
        show(converted, fraction(c - blend), 1.0f);
        converted.m_fadeInStart = c - blend;
        converted.m_fadeInEnd = c;
    }
    else
    {
        const f32 c = m_progress - tpl->m_trailLength;
        show(unconverted, fraction(c - blend), 1.0f);
        unconverted.m_fadeInStart = c - blend;
        unconverted.m_fadeInEnd = c;
        show(converted, 0.0f, fraction(c + blend));
        converted.m_fadeOutStart = c;
        converted.m_fadeOutEnd = c + blend;
    }
}
} // namespace ZOR
