// The anim-mesh-vertex pet component: pets assembled from one instance per
// present part (letters pick the part's animation, variants its texture
// alternatives through a shared redirect table), pets refused when they do
// not fit the template, random pets (letter and variant draws, animation
// names taken in turn), frames from the update counter, placement, and the
// depth sort of the pets' instances.

#include "AnimMeshVertexTestSupport.h"
#include "LogLineCapture.h"

#include "core/random/Seeder.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/actors/components/AnimMeshVertexPetComponent.h"
#include "engine/animation/AnimManager.h"
#include "engine/singleton/Singletons.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ZOR
{
namespace
{
using amvtest::AmvBuilder;

constexpr u32 NoAnim = AnimMeshVertexPetComponent::NoAnim;

AnimMeshVertexPetData petData(std::initializer_list<std::pair<char, i32>> parts, const Vec3d& position)
{
    AnimMeshVertexPetData data;
    for (const auto& part : parts)
    {
        AnimMeshVertexPetPart p;
        p.m_letter = part.first;
        p.m_variant = part.second;
        data.m_parts.push_back(p);
    }
    data.m_position = position;
    return data;
}

// String data lives from before the fixture's members to after them.
struct ThreadStrings
{
    ThreadStrings() { String8::createThreadsData(); }
    ~ThreadStrings() { String8::deleteThreadsData(); }
};

class PetTest : public ThreadStrings, public ::testing::Test
{
protected:
    PetTest()
    {
        m_savedCounter = Singletons::m_this->m_frameNumber;
        Singletons::m_this->m_frameNumber = 0;
        m_actor = std::make_unique<Actor>();
        setNames({"head", "body"}, {"idle", "walk"});
        m_log.emplace();
    }
    ~PetTest() override
    {
        m_log.reset();
        m_actor.reset();
        AnimMeshVertexPetComponent::resetRandomPetGenerator();
        Singletons::m_this->m_frameNumber = m_savedCounter;
    }

    void setNames(std::initializer_list<const char*> parts, std::initializer_list<const char*> anims)
    {
        m_petTemplate.m_partNames.clear();
        m_petTemplate.m_animNames.clear();
        for (const char* part : parts)
            m_petTemplate.m_partNames.push_back(String8(part));
        for (const char* anim : anims)
            m_petTemplate.m_animNames.push_back(String8(anim));
    }

    // Both components on the test actor (mesh-vertex first), loaded with the
    // data: the pets are made.
    void load(AmvBuilder& builder, const std::vector<SingleAnimData>& authored = {})
    {
        m_meshTemplate.m_amvResource = ResourceID(m_files.load(builder));
        m_mesh = new AnimMeshVertexComponent();
        for (const SingleAnimData& instance : authored)
            m_mesh->getInstances().push_back(instance);
        m_mesh->setTemplate(&m_meshTemplate);
        m_mesh->setActor(m_actor.get());
        m_actor->addComponent(m_mesh);
        m_pets = new AnimMeshVertexPetComponent();
        m_pets->setTemplate(&m_petTemplate);
        m_pets->setActor(m_actor.get());
        m_actor->addComponent(m_pets);
        m_mesh->onResourceLoaded();
        m_pets->onResourceLoaded();
    }

    const AnimMeshVertexComponent::RuntimeList& runtime() const { return m_mesh->getRuntime(); }
    u32 animOf(const AmvBuilder& builder, const char* friendly) const
    {
        return builder.m_data.getAnimIndexByFriendly(StringID(friendly));
    }
    std::vector<u32> runtimeAnims() const
    {
        std::vector<u32> out;
        for (const SingleAnimDataRuntime& record : runtime())
            out.push_back(record.m_anim);
        return out;
    }

    AnimManager m_anims;
    amvtest::AmvFiles m_files;
    AnimMeshVertexComponent_Template m_meshTemplate;
    AnimMeshVertexPetComponent_Template m_petTemplate;
    std::unique_ptr<Actor> m_actor;
    AnimMeshVertexComponent* m_mesh = nullptr;
    AnimMeshVertexPetComponent* m_pets = nullptr;
    std::optional<ZOR::Test::LogLineCapture> m_log;
    u32 m_savedCounter = 0;
};

// Two letters of head, one of body, for both animations; head B's texture
// index 4 has the alternatives 4 and 12.
AmvBuilder headAndBody(u32 idleFrames = 4, u32 walkFrames = 6)
{
    AmvBuilder builder(16, 4);
    builder.addAnim("idle_head_A", idleFrames, {0});
    builder.addAnim("idle_head_B", idleFrames, {4});
    builder.addAnim("idle_body_A", idleFrames, {8});
    builder.addAnim("walk_head_A", walkFrames, {0});
    builder.addAnim("walk_head_B", walkFrames, {4});
    builder.addAnim("walk_body_A", walkFrames, {8});
    builder.setAlternatives(4, {4, 12});
    return builder;
}

// Placed pets: one instance per present part, in part order; a pet whose
// part count is not the template's is not made; a pet of absent parts has no
// instance, and every query on it fails. Pets are sorted by depth once, and
// each pet's instances share its redirect table.
TEST_F(PetTest, PlacedPetsTakeTheirLettersAndVariants)
{
    AmvBuilder builder = headAndBody();
    AnimMeshVertexPetData big = petData({{'B', 1}, {'A', 0}}, Vec3d(3.0f, 4.0f, 2.0f));
    big.m_scale = Vec2d(2.0f, 2.0f);
    m_petTemplate.m_placedPets.push_back(big);
    m_petTemplate.m_placedPets.push_back(petData({{'A', 0}, {'A', -1}}, Vec3d(0.0f, 0.0f, 1.0f)));
    m_petTemplate.m_placedPets.push_back(petData({{'A', -1}, {'A', -1}}, Vec3d(0.0f, 0.0f, 0.0f)));
    m_petTemplate.m_placedPets.push_back(petData({{'A', 0}}, Vec3d(0.0f, 0.0f, 0.5f)));
    load(builder);

    const AnimMeshVertexPetComponent::PetList& pets = m_pets->getPets();
    ASSERT_EQ(pets.size(), 3u) << "the one-part pet is refused";
    EXPECT_GT(m_log->errors, 0);
    EXPECT_EQ(pets[0].m_instanceCount, 2u);
    EXPECT_EQ(pets[1].m_instanceCount, 1u);
    EXPECT_EQ(pets[2].m_instanceCount, 0u);
    // The pet at depth 1 now comes first.
    EXPECT_EQ(pets[1].m_firstInstance, 0u);
    EXPECT_EQ(pets[0].m_firstInstance, 1u);
    ASSERT_EQ(runtime().size(), 3u);
    EXPECT_EQ(runtimeAnims(), (std::vector<u32>{animOf(builder, "idle_head_A"), animOf(builder, "idle_head_B"),
                                                animOf(builder, "idle_body_A")}));
    const auto walk = pets[0].m_anims.find(StringID("walk"));
    ASSERT_NE(walk, pets[0].m_anims.end());
    EXPECT_EQ((*walk).second[0], animOf(builder, "walk_head_B"));
    const auto idle = pets[1].m_anims.find(StringID("idle"));
    ASSERT_NE(idle, pets[1].m_anims.end());
    EXPECT_EQ((*idle).second[1], NoAnim);

    // Placement: position, angle and scale of the pet on each instance.
    EXPECT_FLOAT_EQ(runtime()[1].m_transform.m_pos.x, 3.0f);
    EXPECT_FLOAT_EQ(runtime()[2].m_transform.m_pos.z, 2.0f);
    EXPECT_FLOAT_EQ(runtime()[2].m_transform.m_rot.m_xAxis.x, 2.0f);

    // The redirect table: identity but for head B's alternative 1.
    ASSERT_EQ(pets[0].m_uvRedirect.size(), 16u);
    for (u32 k = 0; k < 16; ++k)
        EXPECT_EQ(pets[0].m_uvRedirect[k], k == 4 ? 12u : k) << k;
    EXPECT_EQ(pets[1].m_uvRedirect[4], 4u);
    EXPECT_EQ(runtime()[1].m_uvRedirect, pets[0].m_uvRedirect.data());
    EXPECT_EQ(runtime()[2].m_uvRedirect, pets[0].m_uvRedirect.data());
    EXPECT_EQ(runtime()[0].m_uvRedirect, pets[1].m_uvRedirect.data());

    EXPECT_TRUE(m_pets->setPetAnim(0, StringID("walk")));
    EXPECT_EQ(runtime()[1].m_anim, animOf(builder, "walk_head_B"));
    EXPECT_EQ(runtime()[2].m_anim, animOf(builder, "walk_body_A"));
    EXPECT_EQ(runtime()[0].m_anim, animOf(builder, "idle_head_A")) << "the other pet keeps its animation";
    EXPECT_FALSE(m_pets->setPetAnim(0, StringID("run")));

    // The pet without instances is still a pet: setting its frame or
    // placement succeeds and touches no instance; pets past the list fail.
    for (u32 pet : {2u, 3u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(pet);
        const bool exists = pet == 2u;
        EXPECT_EQ(m_pets->getPetNbFrames(pet), 0xFFFFFFFFu);
        u32 frame = 7;
        EXPECT_EQ(m_pets->setPetFrame(pet, frame), exists);
        EXPECT_EQ(frame, 7u);
        EXPECT_EQ(m_pets->setPetTransform(pet, Transform3d::Identity()), exists);
    }
    EXPECT_FALSE(m_pets->setPetAnim(3, StringID("idle")));
    EXPECT_EQ(runtime().size(), 3u);

    // Pets added later draw their variants at once, and the pets before them
    // still point at their own tables wherever the pet list moved.
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(m_pets->addPet(petData({{'B', 1}, {'A', 0}}, Vec3d(0.0f, 0.0f, 5.0f))), 3 + i);
    for (u32 pet = 0; pet < pets.size(); ++pet)
    {
        const AnimMeshVertexPetAnim& p = pets[pet];
        for (u32 k = 0; k < p.m_instanceCount; ++k)
            EXPECT_EQ(runtime()[p.m_firstInstance + k].m_uvRedirect, p.m_uvRedirect.data()) << pet << " " << k;
    }
}

// A texture index at or past the redirect table (four entries per quad
// value) or past the alternatives lists, or a variant past the index's
// alternatives, stays as it is; the table still covers every texture index
// the data has.
TEST_F(PetTest, RedirectsStayInsideTheTables)
{
    struct Case
    {
        const char* what;
        u16 uv;
        u32 quadValues;
        u32 alternativeLists;
        i32 variant;
        u32 expected;
    };
    const Case cases[] = {
        {"redirected", 4, 4, 16, 1, 12},
        {"variant past the alternatives", 4, 4, 16, 2, 4},
        {"index past the alternatives lists", 8, 4, 8, 1, 8},
        {"index past the table", 8, 2, 16, 1, 8},
        {"index at the table's end", 12, 3, 16, 1, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AmvBuilder builder(16, c.quadValues);
        builder.addAnim("idle_head_A", 2, {c.uv});
        for (u32 list = 0; list < c.alternativeLists; ++list)
            builder.setAlternatives(list, {0, 12});
        setNames({"head"}, {"idle"});
        m_petTemplate.m_placedPets.clear();
        m_petTemplate.m_placedPets.push_back(petData({{'A', c.variant}}, Vec3d(0.0f, 0.0f, 0.0f)));
        m_actor = std::make_unique<Actor>();
        load(builder);
        ASSERT_EQ(m_pets->getPets().size(), 1u);
        const vector<u32>& table = m_pets->getPets()[0].m_uvRedirect;
        ASSERT_EQ(table.size(), 16u);
        EXPECT_EQ(table[c.uv], c.expected);
    }
}

// The frame of every instance of a pet is the frame number modulo the
// pet's frame count; with a count of 0 it is the number itself. Updates set
// it from the engine's update counter.
TEST_F(PetTest, FramesWrapAtThePetsFrameCount)
{
    AmvBuilder builder = headAndBody(12, 0);
    m_petTemplate.m_placedPets.push_back(petData({{'A', 0}, {'A', 0}}, Vec3d(0.0f, 0.0f, 0.0f)));
    load(builder);
    EXPECT_EQ(m_pets->getPetNbFrames(0), 12u);
    u32 frame = 29;
    EXPECT_TRUE(m_pets->setPetFrame(0, frame));
    EXPECT_EQ(frame, 5u);
    EXPECT_EQ(runtime()[0].m_frame, 5u);
    EXPECT_EQ(runtime()[1].m_frame, 5u);

    Singletons::m_this->m_frameNumber = 40;
    m_pets->Update(1.0f / 30.0f);
    EXPECT_EQ(runtime()[0].m_frame, 4u);

    ASSERT_TRUE(m_pets->setPetAnim(0, StringID("walk")));
    EXPECT_EQ(m_pets->getPetNbFrames(0), 0u);
    frame = 29;
    EXPECT_TRUE(m_pets->setPetFrame(0, frame));
    EXPECT_EQ(frame, 29u);
    EXPECT_EQ(runtime()[1].m_frame, 29u);
}

// Pets sort by the depth of their first instance; equal depths keep their
// creation order, and pets already in order leave the instance list as it
// was (not rebuilt).
TEST_F(PetTest, PetsSortByDepthOnce)
{
    struct Case
    {
        std::vector<f32> depths;
        std::vector<u32> firstInstances;
        bool rebuilt;
    };
    const Case cases[] = {
        {{0.0f, 1.0f, 1.0f, 2.0f}, {0, 2, 4, 6}, false},
        {{1.0f, 1.0f, 1.0f}, {0, 2, 4}, false},
        {{2.0f, 1.0f, 1.0f, 0.0f}, {6, 2, 4, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rebuilt);
        AmvBuilder builder = headAndBody();
        m_petTemplate.m_placedPets.clear();
        for (f32 depth : c.depths)
            m_petTemplate.m_placedPets.push_back(petData({{'A', 0}, {'A', 0}}, Vec3d(depth, 0.0f, depth)));
        m_actor = std::make_unique<Actor>();
        load(builder);
        for (u32 pet = 0; pet < c.firstInstances.size(); ++pet)
        {
            EXPECT_EQ(m_pets->getPets()[pet].m_firstInstance, c.firstInstances[pet]) << pet;
            EXPECT_FLOAT_EQ(runtime()[c.firstInstances[pet]].m_transform.m_pos.x, c.depths[pet]) << pet;
        }
        // A second sort finds them in order and leaves the list alone.
        const SingleAnimDataRuntime* before = runtime().data();
        m_pets->sortPets();
        EXPECT_EQ(runtime().data(), before);
        EXPECT_FALSE(m_mesh->getAutoBounds());
    }
}

// Instances authored on the mesh-vertex component survive the pets' sort:
// they keep the front of the list, the pets follow in depth order.
TEST_F(PetTest, AuthoredInstancesKeepTheirPlacesThroughThePetSort)
{
    AmvBuilder builder = headAndBody();
    m_petTemplate.m_placedPets.clear();
    for (f32 depth : {2.0f, 0.0f})
        m_petTemplate.m_placedPets.push_back(petData({{'A', 0}, {'A', 0}}, Vec3d(depth, 0.0f, depth)));
    std::vector<SingleAnimData> authored(2);
    authored[0].m_animName = StringID("walk_body_A");
    authored[0].m_position = Vec3d(-5.0f, 1.0f, 9.0f);
    authored[1].m_animName = StringID("idle_head_B");
    authored[1].m_position = Vec3d(-6.0f, 2.0f, -9.0f);
    load(builder, authored);
    // The authored ones in their own depth order.
    ASSERT_EQ(runtime().size(), 6u);
    EXPECT_EQ(runtimeAnims()[0], animOf(builder, "idle_head_B"));
    EXPECT_EQ(runtimeAnims()[1], animOf(builder, "walk_body_A"));
    EXPECT_FLOAT_EQ(runtime()[0].m_transform.m_pos.x, -6.0f);
    EXPECT_FLOAT_EQ(runtime()[1].m_transform.m_pos.x, -5.0f);
    // The nearer pet (depth 0) now comes first, after the authored two.
    ASSERT_EQ(m_pets->getPets().size(), 2u);
    EXPECT_EQ(m_pets->getPets()[1].m_firstInstance, 2u);
    EXPECT_EQ(m_pets->getPets()[0].m_firstInstance, 4u);
    EXPECT_FLOAT_EQ(runtime()[2].m_transform.m_pos.x, 0.0f);
    EXPECT_FLOAT_EQ(runtime()[4].m_transform.m_pos.x, 2.0f);
    EXPECT_EQ(m_log->errors, 0);
}

// Random pets: one per position, taking the animation names in turn; every
// part present. With no animation name no pet is made.
TEST_F(PetTest, RandomPetsCycleTheAnimationNames)
{
    AnimMeshVertexPetComponent::seedRandomPetGenerator(12345);
    AmvBuilder builder = headAndBody();
    for (u32 i = 0; i < 6; ++i)
        m_petTemplate.m_randomPetPositions.push_back(Vec3d(0.0f, 0.0f, static_cast<f32>(5 - i)));
    load(builder);
    const AnimMeshVertexPetComponent::PetList& pets = m_pets->getPets();
    ASSERT_EQ(pets.size(), 6u);
    for (u32 pet = 0; pet < 6; ++pet)
    {
        SCOPED_TRACE(pet);
        ASSERT_EQ(pets[pet].m_instanceCount, 2u);
        const StringID playing(pet % 2 == 0 ? "idle" : "walk");
        const auto list = pets[pet].m_anims.find(playing);
        ASSERT_NE(list, pets[pet].m_anims.end());
        EXPECT_EQ(runtime()[pets[pet].m_firstInstance].m_anim, (*list).second[0]);
        EXPECT_EQ(runtime()[pets[pet].m_firstInstance + 1].m_anim, (*list).second[1]);
    }
    // Sorted: the last pet is the nearest.
    EXPECT_EQ(pets[5].m_firstInstance, 0u);

    setNames({"head", "body"}, {});
    m_actor = std::make_unique<Actor>();
    load(builder);
    EXPECT_TRUE(m_pets->getPets().empty());
    EXPECT_TRUE(runtime().empty());
    AnimMeshVertexPetData data;
    m_pets->fillRandomPetData(data, true);
    ASSERT_EQ(data.m_parts.size(), 2u);
    EXPECT_EQ(data.m_parts[0].m_letter, 'A');
    EXPECT_EQ(data.m_parts[0].m_variant, -1);
}

// With three letters the middle one is drawn half of the time and each end
// letter a quarter; the variant is drawn among the chosen letter's
// alternatives (-1 too when absent parts are allowed). Unseeded, the
// generator starts from the address of the component that draws first.
TEST_F(PetTest, RandomLettersAndVariants)
{
    AmvBuilder builder(16, 4);
    builder.addAnim("idle_head_A", 1, {0});
    builder.addAnim("idle_head_B", 1, {4});
    builder.addAnim("idle_head_C", 1, {8});
    builder.setAlternatives(0, {0, 4, 8});
    setNames({"head"}, {"idle"});
    load(builder);

    AnimMeshVertexPetComponent::seedRandomPetGenerator(20240601);
    constexpr u32 Draws = 40000;
    for (bool allowAbsent : {false, true})
    {
        SCOPED_TRACE(allowAbsent);
        u32 letters[3] = {};
        u32 variants[5] = {}; // -1 to 3
        for (u32 i = 0; i < Draws; ++i)
        {
            AnimMeshVertexPetData data;
            m_pets->fillRandomPetData(data, allowAbsent);
            ASSERT_EQ(data.m_parts.size(), 1u);
            const AnimMeshVertexPetPart& part = data.m_parts[0];
            ASSERT_GE(part.m_letter, 'A');
            ASSERT_LE(part.m_letter, 'C');
            ++letters[part.m_letter - 'A'];
            ASSERT_GE(part.m_variant, allowAbsent ? -1 : 0);
            // Letter A has three alternatives, B and C none (one variant).
            ASSERT_LT(part.m_variant, part.m_letter == 'A' ? 3 : 1);
            ++variants[part.m_variant + 1];
        }
        EXPECT_NEAR(letters[0] / static_cast<f64>(Draws), 0.25, 0.015);
        EXPECT_NEAR(letters[1] / static_cast<f64>(Draws), 0.5, 0.015);
        EXPECT_NEAR(letters[2] / static_cast<f64>(Draws), 0.25, 0.015);
        EXPECT_EQ(variants[0] != 0, allowAbsent);
        EXPECT_GT(variants[3], 0u);
    }

    AnimMeshVertexPetComponent::resetRandomPetGenerator();
    Seeder expected(static_cast<u32>(reinterpret_cast<uintptr_t>(m_pets)));
    AnimMeshVertexPetData data;
    m_pets->fillRandomPetData(data, false);
    const u32 letter = static_cast<u32>(2.0f * expected.getFloat() + 0.5f);
    EXPECT_EQ(data.m_parts[0].m_letter, static_cast<char>('A' + letter));
}
} // namespace
} // namespace ZOR
