// The drawn effect components on loaded actors: the flexible mesh's ribbon
// creation, tip dynamics, atlas frames and subdivisions; the swarm's seeded
// start, its motion rules and its scattering on a teleport; the after-effect
// controller's distance, colour mix, switching and box.

#include "../../engine/components/ComponentTestSupport.h"

#include "core/random/Seeder.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "gameplay/Components/Misc/AfterFxControllerComponent.h"
#include "gameplay/Components/Misc/FlexMeshComponent.h"
#include "gameplay/Components/Misc/SwarmComponent.h"

#include "LogLineCapture.h"
#include "SkeletalRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ZOR::componentstest
{
namespace
{
class FlexMeshTest : public ComponentWorld
{
protected:
    FlexMeshTest()
    {
        m_components.RegisterObject<FlexMeshComponent>(FlexMeshComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<FlexMeshComponent_Template>(
            FlexMeshComponent_Template::GetClassCRCStatic());
        FlexMeshComponent::resetSharedCounter();
    }

    // An actor at (1, 2) with the kinds given, cooked, read back and made
    // ready (after the loaded template's material types are set).
    FlexMeshComponent* load(const std::vector<FlexMeshData>& kinds, const std::vector<u32>& materialTypes = {})
    {
        auto* tpl = new FlexMeshComponent_Template();
        for (const FlexMeshData& kind : kinds)
            tpl->m_meshes.push_back(kind);
        const std::string path = freshTemplatePath("flexmesh");
        cookTemplate(path.c_str(), {tpl});
        m_actor = loadActor(path.c_str());
        m_actor->setPos(Vec3d(1.0f, 2.0f, 0.0f));
        m_actor->setScale(Vec2d(1.0f, 2.0f));
        auto* flex = m_actor->GetComponent<FlexMeshComponent>();
        EXPECT_NE(flex, nullptr);
        if (flex == nullptr)
            return nullptr;
        auto* loaded = const_cast<FlexMeshComponent_Template*>(
            static_cast<const FlexMeshComponent_Template*>(flex->getTemplate()));
        for (u32 k = 0; k < materialTypes.size() && k < loaded->m_meshes.size(); ++k)
            loaded->m_meshes[k].m_material.setMaterialType(materialTypes[k]);
        flex->onResourceReady();
        return flex;
    }

    static FlexMeshData kind(u32 attachMode, const char* name = "ribbon")
    {
        FlexMeshData data;
        data.m_attachMode = attachMode;
        data.m_name = StringID(name);
        return data;
    }

    Actor* m_actor = nullptr;
};

TEST_F(FlexMeshTest, ActorRibbonTipFollowsWithInertiaAndDamping)
{
    struct Case
    {
        f32 inertiaTime;
        f32 damping;
        f32 dt;
        f32 tipX;
    };
    // Anchor (1, 2) pointing up, length 2: the tip starts at (1, 4); the
    // actor then moves to x 3 and two updates follow.
    const Case cases[] = {
        {0.5f, 0.0f, 0.1f, 1.1192f},      // velocity kept: 0.4 then 0.792
        {0.5f, 1.0f, 0.1f, 1.0792f},      // velocity lost each update
        {0.5f, 2.0f, 0.1f, 1.0792f},      // damping clamped to 1
        {0.0f, 1.0f, 1.0f / 60.0f, 3.0f}, // inertia raised to 1/3600: the tip snaps
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.damping);
        FlexMeshData data = kind(FlexMeshData::Attach_Actor);
        data.m_inertiaTime = c.inertiaTime;
        data.m_damping = c.damping;
        FlexMeshComponent* flex = load({data});
        ASSERT_NE(flex, nullptr);
        ASSERT_EQ(flex->getContainer(0).m_elements.size(), 1u);
        flex->Update(c.dt);
        const FlexMeshElement& element = flex->getContainer(0).m_elements[0];
        EXPECT_FALSE(element.m_needsInit);
        EXPECT_NEAR(element.m_tip.x, 1.0f, 1e-5f);
        EXPECT_NEAR(element.m_tip.y, 4.0f, 1e-5f);
        m_actor->setPos(Vec3d(3.0f, 2.0f, 0.0f));
        flex->Update(c.dt);
        flex->Update(c.dt);
        EXPECT_NEAR(element.m_tip.x, c.tipX, 1e-4f);
        EXPECT_NEAR(element.m_tip.y, 4.0f, 1e-4f);
    }
}

// The pull is the gap divided by the inertia time, to the float: 5 / 3 is
// 1.6666666f where 5 x (1 / 3) rounds to 1.6666667f.
TEST_F(FlexMeshTest, TipPullDividesTheGapByTheInertiaTime)
{
    FlexMeshData data = kind(FlexMeshData::Attach_External);
    data.m_inertiaTime = 3.0f;
    FlexMeshComponent* flex = load({data});
    ASSERT_NE(flex, nullptr);
    FlexMeshElement* ribbon = flex->getElement(flex->addFlexMesh(StringID("ribbon")));
    ASSERT_NE(ribbon, nullptr);
    flex->Update(1.0f); // tip at the target (0, 1)
    ribbon->m_origin = Vec2d(5.0f, 0.0f);
    flex->Update(1.0f);
    EXPECT_EQ(ribbon->m_targetVelocity.x, 5.0f / 3.0f);
    EXPECT_EQ(ribbon->m_tip.x, 5.0f / 3.0f);
    EXPECT_EQ(ribbon->m_tip.y, 1.0f);
}

TEST_F(FlexMeshTest, RibbonsCreatedByAttachMode)
{
    FlexMeshData bonesWithoutAnimation = kind(FlexMeshData::Attach_Bones);
    bonesWithoutAnimation.m_bones.push_back(StringID("B_Tail"));
    FlexMeshComponent* flex =
        load({bonesWithoutAnimation, kind(FlexMeshData::Attach_External), kind(FlexMeshData::Attach_Actor)});
    ASSERT_NE(flex, nullptr);
    ASSERT_EQ(flex->getContainerCount(), 3u);
    ASSERT_EQ(flex->getContainer(0).m_elements.size(), 1u);
    EXPECT_EQ(flex->getContainer(0).m_elements[0].m_mode, static_cast<u32>(FlexMeshElement::Mode_Actor));
    EXPECT_TRUE(flex->getContainer(1).m_elements.empty());
    EXPECT_EQ(flex->getContainer(2).m_elements.size(), 1u);
    // Made ready only once.
    flex->onResourceReady();
    EXPECT_EQ(flex->getContainer(0).m_elements.size(), 1u);
}

// Each kind's container draws in the passes its material asks for, on top of
// a primitive's default passes (0x53F).
TEST_F(FlexMeshTest, ContainersTakeThePassesOfTheirMaterial)
{
    FlexMeshComponent* flex =
        load({kind(FlexMeshData::Attach_Actor), kind(FlexMeshData::Attach_Actor), kind(FlexMeshData::Attach_Actor)},
             {0u, 11u, 8u});
    ASSERT_NE(flex, nullptr);
    ASSERT_EQ(flex->getContainerCount(), 3u);
    EXPECT_EQ(flex->getContainer(0).getPassFilterFlag(), 0x53Fu);
    EXPECT_EQ(flex->getContainer(1).getPassFilterFlag(), 0xD3Fu); // mask pass added
    EXPECT_EQ(flex->getContainer(2).getPassFilterFlag(), 0x200u); // fluid pass only
}

// Bone ribbons: one per listed bone the skeleton knows, anchored at the bone
// with its length and width scaled by the kind's factors, the width negated on
// a flipped actor, and the bone's alpha times the component's when asked.
TEST_F(FlexMeshTest, BoneRibbonsFollowTheirBones)
{
    test::SkeletalRig rig{{"root", "tail"}};
    test::RigTrackDesc pose;
    pose.name = "pose";
    pose.bones = {{{0, 0, 0, 0}}, {{0, 1, 2, test::QuarterTurn / 2}}};
    pose.lastFrame = 30;
    pose.alphas = {255, 204};
    rig.addTrack(pose);
    FlexMeshData data = kind(FlexMeshData::Attach_Bones);
    data.m_bones.push_back(StringID("missing"));
    data.m_bones.push_back(StringID("tail"));
    data.m_lengthFactor = 2.0f;
    data.m_widthFactor = 0.5f;
    struct Case
    {
        bool flipped;
        bool flipWidth;
        bool multiplyAlpha;
        f32 widthSign;
        f32 alphaFactor;
    };
    const Case cases[] = {
        {false, true, false, 1.0f, 1.0f},
        {true, true, true, -1.0f, 0.5f},
        {true, false, false, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flipped << c.flipWidth << c.multiplyAlpha);
        auto* tpl = new FlexMeshComponent_Template();
        tpl->m_meshes.push_back(data);
        tpl->m_flipWidthWithActor = c.flipWidth;
        tpl->m_multiplyAlphaByComponent = c.multiplyAlpha;
        const std::string path = freshTemplatePath("flexbones");
        cookTemplate(path.c_str(), {new AnimLightComponent_Template(), tpl});
        m_actor = loadActor(path.c_str());
        auto* anim = m_actor->GetComponent<AnimLightComponent>();
        ASSERT_NE(anim, nullptr);
        rig.attach(*anim);
        m_actor->setIsFlipped(c.flipped);
        anim->Update(1.0f / 60.0f);
        auto* flex = m_actor->GetComponent<FlexMeshComponent>();
        ASSERT_NE(flex, nullptr);
        flex->setAlpha(0.5f);
        flex->onResourceReady();
        ASSERT_EQ(flex->getContainer(0).m_elements.size(), 1u);
        const u32 bone = static_cast<u32>(anim->getBoneIndex(StringID("tail")));
        EXPECT_EQ(flex->getContainer(0).m_elements[0].m_mode, static_cast<u32>(FlexMeshElement::Mode_Bone));
        EXPECT_EQ(flex->getContainer(0).m_elements[0].m_boneIndex, bone);
        Vec2d pos;
        Vec2d orientation;
        Vec2d scale;
        f32 length = 0.0f;
        f32 alpha = 0.0f;
        ASSERT_TRUE(anim->getBonePos(bone, pos) && anim->getBoneOrientation(bone, orientation) &&
                    anim->getBoneScale(bone, scale) && anim->getBoneLenght(bone, length) &&
                    anim->getBoneAlpha(bone, alpha));
        ASSERT_GT(length, 0.0f);
        ASSERT_GT(alpha, 0.5f);
        flex->Update(1.0f / 60.0f);
        const FlexMeshElement& ribbon = flex->getContainer(0).m_elements[0];
        EXPECT_NEAR(ribbon.m_origin.x, pos.x, 1e-5f);
        EXPECT_NEAR(ribbon.m_origin.y, pos.y, 1e-5f);
        EXPECT_NEAR(ribbon.m_direction.x, orientation.x, 1e-5f);
        EXPECT_NEAR(ribbon.m_direction.y, orientation.y, 1e-5f);
        EXPECT_FLOAT_EQ(ribbon.m_length, length * 2.0f);
        EXPECT_FLOAT_EQ(ribbon.m_width, c.widthSign * length * scale.y * 0.5f);
        EXPECT_FLOAT_EQ(ribbon.m_alpha, alpha * c.alphaFactor);
    }
}

TEST_F(FlexMeshTest, AddFlexMeshHandles)
{
    FlexMeshComponent* flex =
        load({kind(FlexMeshData::Attach_External, "a"), kind(FlexMeshData::Attach_External, "b")});
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(flex->addFlexMesh(StringID("missing")), FlexMeshComponent::InvalidHandle);
    EXPECT_EQ(flex->addFlexMesh(StringID("a")), 0x00000000u);
    EXPECT_EQ(flex->addFlexMesh(StringID("a")), 0x00010000u);
    EXPECT_EQ(flex->addFlexMesh(StringID("b")), 0x00000001u);
    FlexMeshElement* element = flex->getElement(0x00010000u);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_mode, static_cast<u32>(FlexMeshElement::Mode_External));
    EXPECT_EQ(element->m_boneIndex, 0xFFFFFFFFu);
    EXPECT_EQ(flex->getElement(0x00020000u), nullptr);
    EXPECT_EQ(flex->getElement(FlexMeshComponent::InvalidHandle), nullptr);

    // An external anchor is left as its owner wrote it.
    element->m_origin = Vec2d(5.0f, 5.0f);
    element->m_direction = Vec2d(1.0f, 0.0f);
    element->m_length = 2.0f;
    flex->Update(0.1f);
    EXPECT_NEAR(element->m_origin.x, 5.0f, 1e-6f);
    // Blended direction (0.5, 0.5), not normalized: target (6, 6).
    EXPECT_NEAR(element->m_tip.x, 6.0f, 1e-5f);
    EXPECT_NEAR(element->m_tip.y, 6.0f, 1e-5f);

    FlexMeshComponent* none = load({});
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->addFlexMesh(StringID("a")), FlexMeshComponent::InvalidHandle);
}

TEST_F(FlexMeshTest, AtlasFramesStartFromSharedCounterAndWrap)
{
    FlexMeshData data = kind(FlexMeshData::Attach_External);
    data.m_firstFrame = 2;
    data.m_lastFrame = 5;
    data.m_frameRate = 120.0f; // two frames per update
    FlexMeshComponent* flex = load({data});
    ASSERT_NE(flex, nullptr);
    for (int i = 0; i < 3; ++i)
        flex->addFlexMesh(StringID("ribbon"));
    flex->Update(0.1f);
    const std::vector<FlexMeshElement>& elements = flex->getContainer(0).m_elements;
    // 0, 101 and 202 modulo four frames.
    EXPECT_FLOAT_EQ(elements[0].m_frame, 2.0f);
    EXPECT_FLOAT_EQ(elements[1].m_frame, 3.0f);
    EXPECT_FLOAT_EQ(elements[2].m_frame, 4.0f);
    EXPECT_EQ(FlexMeshComponent::getSharedCounter(), 303u);
    flex->Update(0.1f);
    EXPECT_FLOAT_EQ(elements[0].m_frame, 4.0f);
    EXPECT_FLOAT_EQ(elements[1].m_frame, 5.0f);
    EXPECT_FLOAT_EQ(elements[2].m_frame, 2.0f);

    // A reversed range plays its first frame; a single frame repeats.
    const std::pair<u32, u32> ranges[] = {{7, 3}, {4, 4}};
    for (const auto& [first, last] : ranges)
    {
        FlexMeshData single = kind(FlexMeshData::Attach_Actor);
        single.m_firstFrame = first;
        single.m_lastFrame = last;
        FlexMeshComponent* one = load({single});
        ASSERT_NE(one, nullptr);
        for (int i = 0; i < 3; ++i)
            one->Update(0.1f);
        EXPECT_FLOAT_EQ(one->getContainer(0).m_elements[0].m_frame, static_cast<f32>(first));
    }
}

// Far from zero, a float frame does not move when the range's span is taken
// off: such a range keeps its first frame instead of hanging the update.
TEST_F(FlexMeshTest, AFrameRangeBeyondFloatStepsKeepsItsFirstFrame)
{
    FlexMeshData data = kind(FlexMeshData::Attach_Actor);
    data.m_firstFrame = (1u << 30) + 100u; // floats are 128 apart there
    data.m_lastFrame = data.m_firstFrame + 1u;
    data.m_frameRate = 120.0f;
    FlexMeshComponent* flex = load({data});
    ASSERT_NE(flex, nullptr);
    for (int i = 0; i < 3; ++i)
        flex->Update(0.1f);
    EXPECT_FLOAT_EQ(flex->getContainer(0).m_elements[0].m_frame, static_cast<f32>(data.m_firstFrame));
}

TEST_F(FlexMeshTest, DrawingBuildsOnePatchPerDrawableRibbon)
{
    FlexMeshData data = kind(FlexMeshData::Attach_External);
    data.m_zOffset = 0.5f;
    FlexMeshComponent* flex = load({data});
    ASSERT_NE(flex, nullptr);
    // Owners reach their ribbons through the handle: adding moves them.
    const u32 first = flex->addFlexMesh(StringID("ribbon"));
    const u32 second = flex->addFlexMesh(StringID("ribbon"));
    FlexMeshElement* ribbon = flex->getElement(first);
    FlexMeshElement* flat = flex->getElement(second);
    ASSERT_NE(ribbon, nullptr);
    ASSERT_NE(flat, nullptr);
    ribbon->m_length = 2.0f;
    // A ribbon of no length has no patch to draw.
    flat->m_length = 0.0f;
    flex->Update(0.1f);
    const vector<View*> views;
    flex->batchPrimitives(views);
    EXPECT_EQ(flex->getContainer(0).getPatchCount(), 1u);
    EXPECT_FLOAT_EQ(flex->getContainer(0).m_depth, 0.5f);
    // Rebuilt, not accumulated, on the next draw.
    flex->batchPrimitives(views);
    EXPECT_EQ(flex->getContainer(0).getPatchCount(), 1u);
}

// The patch runs from the anchor to the tip; its inner control points lie
// half a length along the blended tangents, its alphas are the kind's end
// factors times the ribbon's alpha.
TEST_F(FlexMeshTest, PatchFollowsTheBlendedTangentsAndEndAlphas)
{
    FlexMeshData data = kind(FlexMeshData::Attach_External);
    data.m_originTangentBlend = 0.5f;
    data.m_tipTangentBlend = 0.25f;
    data.m_startAlpha = 0.5f;
    data.m_endAlpha = 0.25f;
    FlexMeshComponent* flex = load({data});
    ASSERT_NE(flex, nullptr);
    FlexMeshElement* ribbon = flex->getElement(flex->addFlexMesh(StringID("ribbon")));
    ASSERT_NE(ribbon, nullptr);
    ribbon->m_origin = Vec2d(5.0f, 5.0f);
    ribbon->m_direction = Vec2d(1.0f, 0.0f);
    ribbon->m_length = 2.0f;
    ribbon->m_width = 1.5f;
    ribbon->m_alpha = 0.8f;
    flex->Update(0.1f); // tip at origin + 2 x (0.5, 0.5)
    const vector<View*> views;
    flex->batchPrimitives(views);
    ASSERT_EQ(flex->getContainer(0).getPatchCount(), 1u);
    const GFXAdapter_shaderBuffer& buffer = flex->getContainer(0).getBuffer(0);
    const f32* geometry = buffer.m_first;
    // P1 = P0 + normalize(0.5, 0.5); P2 = P3 - normalize(0.75, 0.25).
    const f32 expected[4][2] = {
        {5.0f, 5.0f}, {5.7071068f, 5.7071068f}, {6.0f - 0.9486833f, 6.0f - 0.3162278f}, {6.0f, 6.0f}};
    for (u32 k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_NEAR(geometry[k * 4], expected[k][0], 1e-5f);
        EXPECT_NEAR(geometry[k * 4 + 1], expected[k][1], 1e-5f);
    }
    EXPECT_FLOAT_EQ(geometry[3], 1.5f);
    EXPECT_FLOAT_EQ(geometry[15], 1.5f);
    EXPECT_FLOAT_EQ(buffer.m_second[3], 0.4f);
    EXPECT_FLOAT_EQ(buffer.m_second[7], 0.2f);
}

// A frame is drawn from the diffuse texture's atlas only when the atlas holds
// that entry; any other frame draws the whole texture.
TEST_F(FlexMeshTest, AtlasFramesPastTheAtlasEntriesDrawTheWholeTexture)
{
    struct AtlasTexture : Texture
    {
        explicit AtlasTexture(const UVAtlas* atlas) : Texture(Path("ribbon.tga")) { m_uvAtlas = atlas; }
    };
    // Entry 0 is the left half of the texture, entry 1 the right half.
    UVAtlas halves;
    halves.m_uvData[0].m_uvs.push_back(Vec2d(0.0f, 0.0f));
    halves.m_uvData[0].m_uvs.push_back(Vec2d(0.5f, 1.0f));
    halves.m_uvData[1].m_uvs.push_back(Vec2d(0.5f, 0.0f));
    halves.m_uvData[1].m_uvs.push_back(Vec2d(1.0f, 1.0f));
    AtlasTexture texture(&halves);
    FlexMeshComponent* flex = load({kind(FlexMeshData::Attach_External)});
    ASSERT_NE(flex, nullptr);
    // The loaded kind's material draws from the atlas texture.
    auto& material =
        const_cast<FlexMeshComponent_Template*>(static_cast<const FlexMeshComponent_Template*>(flex->getTemplate()))
            ->m_meshes[0]
            .m_material;
    material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    FlexMeshElement* ribbon = flex->getElement(flex->addFlexMesh(StringID("ribbon")));
    ASSERT_NE(ribbon, nullptr);
    ribbon->m_length = 2.0f;
    flex->Update(0.1f);
    const vector<View*> views;
    const f32 expected[3][2] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 1.0f}};
    for (u32 frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        ribbon->m_frame = static_cast<f32>(frame);
        flex->batchPrimitives(views);
        ASSERT_EQ(flex->getContainer(0).getPatchCount(), 1u);
        const f32* geometry = flex->getContainer(0).getBuffer(0).m_first;
        EXPECT_FLOAT_EQ(geometry[2], expected[frame][0]);
        EXPECT_FLOAT_EQ(geometry[14], expected[frame][1]);
    }
    material.getTextureSet().clean();
}

TEST_F(FlexMeshTest, SegmentCountFollowsSegmentLength)
{
    struct Case
    {
        u32 divMode;
        f32 segmentLength;
        f32 length;
        u32 expected;
    };
    const Case cases[] = {
        {BezierDiv_1xPerPatch, 0.1f, 0.55f, 5u},
        {BezierDiv_2xPerPatch, 0.1f, 100.0f, 128u},
        {BezierDiv_4xPerPatch, 0.1f, 0.01f, 1u},
        {BezierDiv_2x8, 0.1f, 1.0f, BezierPatchParams::NoSegmentCount},
        {BezierDiv_1xPerPatch, 0.0f, 1.0f, BezierPatchParams::NoSegmentCount},
    };
    for (const Case& c : cases)
    {
        FlexMeshData data;
        data.m_divMode = c.divMode;
        data.m_segmentLength = c.segmentLength;
        data.onLoaded();
        EXPECT_EQ(FlexMeshComponent::computeSegmentCount(data, c.length), c.expected) << c.divMode << " " << c.length;
    }
}

class SwarmTest : public ComponentWorld
{
protected:
    SwarmTest()
    {
        m_components.RegisterObject<SwarmComponent>(SwarmComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<SwarmComponent_Template>(SwarmComponent_Template::GetClassCRCStatic());
    }

    // A swarm at the origin, loaded with the shared generator seeded first.
    SwarmComponent* load(u32 seed, u32 count, f32 bestPointChance = 0.3f, f32 targetChance = 0.1f)
    {
        auto* tpl = new SwarmComponent_Template();
        tpl->m_particleCount = count;
        tpl->m_bestPointChance = bestPointChance;
        tpl->m_targetChance = targetChance;
        const std::string path = freshTemplatePath("swarm");
        cookTemplate(path.c_str(), {tpl});
        Seeder::getSharedSeeder().setSeed(seed);
        m_actor = loadActor(path.c_str());
        auto* swarm = m_actor->GetComponent<SwarmComponent>();
        EXPECT_NE(swarm, nullptr);
        return swarm;
    }

    Actor* m_actor = nullptr;
};

TEST_F(SwarmTest, MembersStartFromTheSeededDrawsInOrder)
{
    SwarmComponent* swarm = load(77u, 3);
    ASSERT_NE(swarm, nullptr);
    ASSERT_EQ(swarm->getMembers().size(), 3u);
    Seeder expected(77u);
    const f32 twoPi = 2.0f * 3.14159265358979f;
    for (const SwarmComponent::ParticleData& member : swarm->getMembers())
    {
        const f32 r = expected.getFloat();
        const f32 t = expected.getFloat();
        EXPECT_NEAR(member.m_pos.x, 4.0f * r * std::cos(twoPi * t), 1e-5f);
        EXPECT_NEAR(member.m_pos.y, 4.0f * r * std::sin(twoPi * t), 1e-5f);
        const f32 s = expected.getFloat();
        const f32 u = expected.getFloat();
        EXPECT_NEAR(member.m_velocity.x, 2.0f * s * std::cos(twoPi * u), 1e-5f);
        EXPECT_NEAR(member.m_velocity.y, 2.0f * s * std::sin(twoPi * u), 1e-5f);
        EXPECT_NEAR(member.m_angle, twoPi * expected.getFloat(), 1e-5f);
        EXPECT_EQ(member.m_bestDistSq, 0.0f);
    }
}

// A particle count beyond what a particle generator holds makes as many
// members as the generator holds, with the bound's log line (the whole count
// sized the member list: 0xFFFFFFFF members asked for 128 GiB).
TEST_F(SwarmTest, ParticleCountIsBoundedByTheGenerator)
{
    ZOR::Test::LogLineCapture capture;
    SwarmComponent* swarm = load(3u, 0xFFFFFFFFu);
    ASSERT_NE(swarm, nullptr);
    EXPECT_EQ(swarm->getMembers().size(), ZOR_ParticleGenerator::MaxParticles);
    EXPECT_NE(capture.lines.find("asks particleCount = 4294967295, above the limit of 5000"), std::string::npos);
}

TEST_F(SwarmTest, SameSeedGivesTheSameSwarm)
{
    std::vector<Vec2d> runs[2];
    for (auto& positions : runs)
    {
        SwarmComponent* swarm = load(1234u, 20);
        ASSERT_NE(swarm, nullptr);
        for (int i = 0; i < 30; ++i)
            swarm->Update(1.0f / 30.0f);
        EXPECT_GT(swarm->getTargetTimer(), 0.0f);
        EXPECT_GT(swarm->getSwarmBestDistSq(), 0.0f);
        for (const SwarmComponent::ParticleData& member : swarm->getMembers())
        {
            positions.push_back(member.m_pos);
            EXPECT_LE(std::fabs(member.m_angle), 3.1416f);
            EXPECT_GT(member.m_bestDistSq, 0.0f);
        }
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i)
    {
        EXPECT_EQ(runs[0][i].x, runs[1][i].x);
        EXPECT_EQ(runs[0][i].y, runs[1][i].y);
    }
}

TEST_F(SwarmTest, WithoutAttractorMembersKeepTheirVelocity)
{
    // Chances 0: no pull, no friction; the members fly straight.
    SwarmComponent* swarm = load(5u, 4, 0.0f, 0.0f);
    ASSERT_NE(swarm, nullptr);
    const std::vector<SwarmComponent::ParticleData> before = swarm->getMembers();
    swarm->Update(0.5f);
    const std::vector<SwarmComponent::ParticleData>& after = swarm->getMembers();
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(after[i].m_velocity.x, before[i].m_velocity.x);
        EXPECT_EQ(after[i].m_velocity.y, before[i].m_velocity.y);
        EXPECT_NEAR(after[i].m_pos.x, before[i].m_pos.x + before[i].m_velocity.x * 0.5f, 1e-5f);
        EXPECT_NEAR(after[i].m_pos.y, before[i].m_pos.y + before[i].m_velocity.y * 0.5f, 1e-5f);
    }
    // The first update picked a target and restarted the timer.
    EXPECT_FLOAT_EQ(swarm->getTargetTimer(), 1.0f);
}

// With the target chance 1 a lone member is pulled towards the target, from
// more than 1.5 units away only; it is its own best point, so its memory
// adds nothing. The draws follow the load's five: the target's two, the
// member's o, then m and n for a pull.
TEST_F(SwarmTest, AMemberFarFromItsAttractorIsPulledAndSlowed)
{
    const f32 twoPi = 2.0f * 3.14159265358979f;
    const f32 dt = 0.25f;
    u32 pulls = 0;
    for (const u32 seed : {5u, 6u, 7u})
    {
        SCOPED_TRACE(seed);
        SwarmComponent* swarm = load(seed, 1, 0.0f, 1.0f);
        ASSERT_NE(swarm, nullptr);
        const SwarmComponent::ParticleData start = swarm->getMembers()[0];
        Seeder draws(seed);
        for (int i = 0; i < 5; ++i)
            draws.getFloat();
        const f32 r = draws.getFloat();
        const f32 t = draws.getFloat();
        const Vec2d target(4.0f * r * std::cos(twoPi * t), 4.0f * r * std::sin(twoPi * t));
        draws.getFloat(); // o
        Vec2d velocity = start.m_velocity;
        const Vec2d toTarget = target - start.m_pos;
        if (toTarget.sqrnorm() > 2.25f)
        {
            ++pulls;
            const f32 m = draws.getFloat();
            velocity += ((toTarget * m * 3.0f) * 1.1f - velocity * 0.6f) * dt;
        }
        swarm->Update(dt);
        const SwarmComponent::ParticleData& member = swarm->getMembers()[0];
        EXPECT_NEAR(swarm->getTarget().x, target.x, 1e-5f);
        EXPECT_NEAR(swarm->getTarget().y, target.y, 1e-5f);
        EXPECT_NEAR(member.m_velocity.x, velocity.x, 1e-5f);
        EXPECT_NEAR(member.m_velocity.y, velocity.y, 1e-5f);
        EXPECT_NEAR(member.m_pos.x, start.m_pos.x + velocity.x * dt, 1e-5f);
        EXPECT_NEAR(member.m_pos.y, start.m_pos.y + velocity.y * dt, 1e-5f);
        f32 angle = start.m_angle + velocity.norm() * 0.1f * dt;
        if (angle > 3.14159265f)
            angle -= twoPi;
        EXPECT_NEAR(member.m_angle, angle, 1e-5f);
        EXPECT_FLOAT_EQ(swarm->getSwarmBestDistSq(), toTarget.sqrnorm());
    }
    // The seeds give both cases.
    EXPECT_EQ(pulls, 2u);
}

TEST_F(SwarmTest, TeleportScattersAroundTheNewPositionWithoutStopping)
{
    SwarmComponent* swarm = load(9u, 10);
    ASSERT_NE(swarm, nullptr);
    swarm->Update(0.1f);
    const std::vector<SwarmComponent::ParticleData> before = swarm->getMembers();
    m_actor->setPos(Vec3d(100.0f, 50.0f, 0.0f));
    swarm->onForceMove();
    EXPECT_EQ(swarm->getSwarmBestDistSq(), 0.0f);
    const std::vector<SwarmComponent::ParticleData>& after = swarm->getMembers();
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_LE((after[i].m_pos - Vec2d(100.0f, 50.0f)).norm(), 4.0f + 1e-4f);
        EXPECT_EQ(after[i].m_bestDistSq, 0.0f);
        EXPECT_EQ(after[i].m_velocity.x, before[i].m_velocity.x);
        EXPECT_EQ(after[i].m_angle, before[i].m_angle);
    }
}

TEST_F(SwarmTest, EmptySwarmDoesNothing)
{
    SwarmComponent* swarm = load(3u, 0);
    ASSERT_NE(swarm, nullptr);
    swarm->Update(0.1f);
    swarm->onForceMove();
    EXPECT_TRUE(swarm->getMembers().empty());
}

class AfterFxControllerTest : public ComponentWorld
{
protected:
    AfterFxControllerTest()
    {
        m_components.RegisterObject<AfterFxControllerComponent>(AfterFxControllerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<AfterFxControllerComponent_Template>(
            AfterFxControllerComponent_Template::GetClassCRCStatic());
    }

    static constexpr Color Near = Color(1.0f, 0.0f, 0.0f, 1.0f);
    static constexpr Color Far = Color(0.0f, 0.0f, 1.0f, 0.0f);

    // An actor at the origin with an after-effect and a controller.
    AfterFxControllerComponent* load(AfterFxControllerComponent_Template* tpl)
    {
        tpl->m_nearColor = Near;
        tpl->m_farColor = Far;
        const std::string path = freshTemplatePath("afterfxcontroller");
        cookTemplate(path.c_str(), {new AfterFxComponent_Template(), tpl});
        m_actor = loadActor(path.c_str());
        auto* controller = m_actor->GetComponent<AfterFxControllerComponent>();
        EXPECT_NE(controller, nullptr);
        if (controller != nullptr)
        {
            EXPECT_NE(controller->getAfterFx(), nullptr);
        }
        return controller;
    }

    static void expectColor(const Color& actual, const Color& expected)
    {
        EXPECT_NEAR(actual.m_r, expected.m_r, 1e-5f);
        EXPECT_NEAR(actual.m_g, expected.m_g, 1e-5f);
        EXPECT_NEAR(actual.m_b, expected.m_b, 1e-5f);
        EXPECT_NEAR(actual.m_a, expected.m_a, 1e-5f);
    }

    Actor* m_actor = nullptr;
};

TEST_F(AfterFxControllerTest, ColourMixesWithTheDistance)
{
    struct Case
    {
        bool useRadius;
        bool useBox;
        f32 nearDistance;
        f32 farDistance;
        Vec2d player;
        Color expected;
    };
    const Color half(0.5f, 0.0f, 0.5f, 0.5f);
    const Case cases[] = {
        // Radius 2 .. 6.
        {true, false, 2.0f, 6.0f, Vec2d(1.0f, 0.0f), Near},
        {true, false, 2.0f, 6.0f, Vec2d(0.0f, 4.0f), half},
        {true, false, 2.0f, 6.0f, Vec2d(2.05f, 0.0f), Near}, // mix below 0.02
        {true, false, 2.0f, 6.0f, Vec2d(5.95f, 0.0f), Far},  // mix above 0.98
        {true, false, 2.0f, 6.0f, Vec2d(10.0f, 0.0f), Far},
        // Equal distances: a hard edge.
        {true, false, 3.0f, 3.0f, Vec2d(3.0f, 0.0f), Near},
        {true, false, 3.0f, 3.0f, Vec2d(3.1f, 0.0f), Far},
        // A 6 x 6 box, near 2 units inside it, far at its edge.
        {false, true, -2.0f, 0.0f, Vec2d(0.0f, 0.0f), Near},
        {false, true, -2.0f, 0.0f, Vec2d(2.0f, 0.0f), half},
        {false, true, -2.0f, 0.0f, Vec2d(3.0f, 0.0f), Far},
        {false, true, -2.0f, 0.0f, Vec2d(0.0f, 9.0f), Far},
        // No zone: always far.
        {false, false, 0.0f, 100.0f, Vec2d(0.0f, 0.0f), Far},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.player.x + 100.0f * c.player.y);
        auto* tpl = new AfterFxControllerComponent_Template();
        tpl->m_useRadius = c.useRadius;
        tpl->m_useBox = c.useBox;
        tpl->m_nearDistance = c.nearDistance;
        tpl->m_farDistance = c.farDistance;
        tpl->m_box = AABB(Vec2d(-3.0f, -3.0f), Vec2d(3.0f, 3.0f));
        AfterFxControllerComponent* controller = load(tpl);
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->getAfterFx(), nullptr);
        controller->applyPlayerPosition(c.player);
        expectColor(controller->getAfterFx()->getColor(), c.expected);
    }
}

// The box zone is measured with the actor's scale, about the actor's
// position: a 2 x 1 box scaled by 2 spans 2 units each way in x and 1 in y.
TEST_F(AfterFxControllerTest, BoxZoneScalesWithTheActor)
{
    auto* tpl = new AfterFxControllerComponent_Template();
    tpl->m_useRadius = false;
    tpl->m_useBox = true;
    tpl->m_nearDistance = -2.0f;
    tpl->m_farDistance = 0.0f;
    tpl->m_box = AABB(Vec2d(0.0f, 0.0f), Vec2d(2.0f, 1.0f));
    AfterFxControllerComponent* controller = load(tpl);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->getAfterFx(), nullptr);
    m_actor->setScale(Vec2d(2.0f, 2.0f));
    m_actor->setPos(Vec3d(10.0f, 0.0f, 0.0f));
    struct Case
    {
        Vec2d player;
        Color expected;
    };
    const Case cases[] = {
        {Vec2d(10.0f, 0.0f), Color(0.5f, 0.0f, 0.5f, 0.5f)},    // 1 from the y sides: mix 0.5
        {Vec2d(11.0f, 0.5f), Color(0.25f, 0.0f, 0.75f, 0.25f)}, // 0.5 from a y side: mix 0.75
        {Vec2d(13.0f, 0.5f), Far},                              // outside in x
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.player.x);
        controller->applyPlayerPosition(c.player);
        expectColor(controller->getAfterFx()->getColor(), c.expected);
    }
}

TEST_F(AfterFxControllerTest, WithoutPlayerNothingChanges)
{
    auto* tpl = new AfterFxControllerComponent_Template();
    tpl->m_farDistance = 5.0f;
    tpl->m_toggleAfterFx = true;
    AfterFxControllerComponent* controller = load(tpl);
    ASSERT_NE(controller, nullptr);
    AfterFxComponent* afterFx = controller->getAfterFx();
    ASSERT_NE(afterFx, nullptr);
    // The far colour is given at load.
    expectColor(afterFx->getColor(), Far);
    afterFx->setColor(Near);
    controller->Update(0.1f);
    expectColor(afterFx->getColor(), Near);
    EXPECT_TRUE(afterFx->isActive());
}

TEST_F(AfterFxControllerTest, ToggleSwitchesOnlyOnCrossingTheFarDistance)
{
    auto* tpl = new AfterFxControllerComponent_Template();
    tpl->m_farDistance = 5.0f;
    tpl->m_toggleAfterFx = true;
    AfterFxControllerComponent* controller = load(tpl);
    ASSERT_NE(controller, nullptr);
    AfterFxComponent* afterFx = controller->getAfterFx();
    ASSERT_NE(afterFx, nullptr);

    // Before the player was once far, the after-effect keeps its own state.
    afterFx->setActive(false);
    controller->applyPlayerPosition(Vec2d(1.0f, 0.0f));
    EXPECT_FALSE(afterFx->isActive());
    afterFx->setActive(true);

    struct Step
    {
        f32 x;
        bool active;
    };
    const Step steps[] = {{10.0f, false}, {12.0f, false}, {4.0f, true}, {1.0f, true}, {5.0f, false}};
    for (const Step& step : steps)
    {
        controller->applyPlayerPosition(Vec2d(step.x, 0.0f));
        EXPECT_EQ(afterFx->isActive(), step.active) << step.x;
    }

    // No zone: switched off at the first update.
    auto* none = new AfterFxControllerComponent_Template();
    none->m_useRadius = false;
    none->m_toggleAfterFx = true;
    AfterFxControllerComponent* noZone = load(none);
    ASSERT_NE(noZone, nullptr);
    ASSERT_NE(noZone->getAfterFx(), nullptr);
    noZone->applyPlayerPosition(Vec2d(0.0f, 0.0f));
    EXPECT_FALSE(noZone->getAfterFx()->isActive());
}

TEST_F(AfterFxControllerTest, BoxCoversTheZone)
{
    auto* radius = new AfterFxControllerComponent_Template();
    radius->m_farDistance = 5.0f;
    AfterFxControllerComponent* controller = load(radius);
    ASSERT_NE(controller, nullptr);
    m_actor->setPos(Vec3d(1.0f, 2.0f, 0.0f));
    controller->updateAABB();
    EXPECT_TRUE(m_actor->getAABB().contains(Vec2d(-4.0f, -3.0f)));
    EXPECT_TRUE(m_actor->getAABB().contains(Vec2d(6.0f, 7.0f)));

    auto* box = new AfterFxControllerComponent_Template();
    box->m_useRadius = false;
    box->m_useBox = true;
    box->m_farDistance = 1.0f;
    box->m_box = AABB(Vec2d(0.0f, 0.0f), Vec2d(2.0f, 1.0f));
    AfterFxControllerComponent* boxed = load(box);
    ASSERT_NE(boxed, nullptr);
    m_actor->setScale(Vec2d(2.0f, 2.0f));
    m_actor->setPos(Vec3d(10.0f, 0.0f, 0.0f));
    boxed->updateAABB();
    // Scaled box (0, 0)..(4, 2) grown by 1, placed at (10, 0).
    EXPECT_TRUE(m_actor->getAABB().contains(Vec2d(9.0f, -1.0f)));
    EXPECT_TRUE(m_actor->getAABB().contains(Vec2d(15.0f, 3.0f)));
}
} // namespace
} // namespace ZOR::componentstest
