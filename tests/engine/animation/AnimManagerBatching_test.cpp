#include "engine/animation/AnimInfo.h"
#include "engine/animation/AnimManager.h"
#include "engine/animation/AnimMeshVertex.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
GFX_MATERIAL materialWithBlend(u32 blend)
{
    GFX_MATERIAL material;
    material.setBlendMode(blend);
    return material;
}

AMVRenderData keyOf(u32 amvId, f32 z, u64 viewMask = 1)
{
    AMVRenderData key;
    key.m_amvId = amvId;
    key.m_z = z;
    key.m_viewMask = viewMask;
    return key;
}
} // namespace

TEST(AnimManagerIds, SharedPerEqualMaterialAndNeverReused)
{
    AnimManager anims;
    const GFX_MATERIAL a = materialWithBlend(2);
    const GFX_MATERIAL b = materialWithBlend(3);
    EXPECT_EQ(anims.getAnimMeshVertexIdFromMaterial(a), 0u);
    EXPECT_EQ(anims.getAnimMeshVertexIdFromMaterial(a), 0u) << "an equal material shares the id";
    EXPECT_EQ(anims.getAnimMeshVertexIdFromMaterial(b), 1u);
    ASSERT_EQ(anims.getMaterials().size(), 2u);
    EXPECT_EQ(anims.getMaterials()[0].m_refCount, 2u);

    anims.releaseAnimMeshVertexId(0);
    EXPECT_EQ(anims.getMaterialIndexFromId(0), 0u) << "one reference left";
    anims.releaseAnimMeshVertexId(0);
    anims.releaseAnimMeshVertexId(1);
    EXPECT_EQ(anims.getMaterialIndexFromId(0), 0xFFFFFFFFu);
    EXPECT_EQ(anims.getMaterialIndexFromId(1), 0xFFFFFFFFu);
    anims.releaseAnimMeshVertexId(1);  // released more often than handed out
    anims.releaseAnimMeshVertexId(77); // unknown
    EXPECT_TRUE(anims.getMaterials().empty());

    EXPECT_EQ(anims.getAnimMeshVertexIdFromMaterial(materialWithBlend(4)), 2u) << "ids are never reused";
    EXPECT_EQ(anims.getAnimMeshVertexIdFromMaterial(a), 3u) << "a forgotten material gets a new id";
}

TEST(AnimManagerIds, LookupFindsEveryIdInLongLists)
{
    AnimManager anims;
    for (u32 i = 0; i < 20; ++i)
        ASSERT_EQ(anims.getAnimMeshVertexIdFromMaterial(materialWithBlend(100 + i)), i);
    // Holes keep the list sorted but not dense.
    for (u32 id : {0u, 3u, 4u, 9u, 19u})
        anims.releaseAnimMeshVertexId(id);
    const auto& materials = anims.getMaterials();
    ASSERT_EQ(materials.size(), 15u);
    for (u32 id = 0; id < 22; ++id)
    {
        const u32 index = anims.getMaterialIndexFromId(id);
        const bool released = id == 0 || id == 3 || id == 4 || id == 9 || id >= 19;
        if (released)
        {
            EXPECT_EQ(index, 0xFFFFFFFFu) << id;
            continue;
        }
        ASSERT_LT(index, materials.size()) << id;
        EXPECT_EQ(materials[index].m_id, id);
    }
}

TEST(AnimManagerBatching, KeysMatchWithinDepthToleranceAndOnFogAndFlags)
{
    struct Case
    {
        const char* name;
        void (*change)(AMVRenderData&);
        bool shared;
    };
    const Case cases[] = {
        {"same key", [](AMVRenderData&) {}, true},
        {"depth 0.000005 apart", [](AMVRenderData& k) { k.m_z += 0.000005f; }, true},
        {"depth 0.00002 apart", [](AMVRenderData& k) { k.m_z += 0.00002f; }, false},
        {"other id", [](AMVRenderData& k) { k.m_amvId = 8; }, false},
        {"other view mask", [](AMVRenderData& k) { k.m_viewMask = 2; }, false},
        {"other shadow flag", [](AMVRenderData& k) { k.m_param.m_useShadow = false; }, false},
        {"static fog", [](AMVRenderData& k) { k.m_param.m_useStaticFog = true; }, false},
        {"fog colour without static fog", [](AMVRenderData& k) { k.m_param.m_colorFog = Color(1, 0, 0, 1); }, true},
        {"colour factor", [](AMVRenderData& k) { k.m_param.m_colorFactor = Color(0, 1, 0, 1); }, true},
        {"box and sort flag", [](AMVRenderData& k) { k.m_aabb = AABB(Vec2d(0, 0), Vec2d(1, 1)); }, true},
    };
    AnimMeshVertex data;
    const SingleAnimDataRuntime instances[2];
    for (const Case& c : cases)
    {
        AnimManager anims;
        const AMVRenderData first = keyOf(7, 0.5f);
        AMVRenderData second = first;
        c.change(second);
        EXPECT_EQ(first == second, c.shared) << c.name;
        anims.computeAnimMeshVertex(data, instances, instances + 1, first, Transform3d::Identity(), false);
        anims.computeAnimMeshVertex(data, instances + 1, instances + 2, second, Transform3d::Identity(), false);
        EXPECT_EQ(anims.getBatchList(AnimManager::List3D).m_used, c.shared ? 1u : 2u) << c.name;
    }

    AMVRenderData fogged = keyOf(7, 0.5f);
    fogged.m_param.m_useStaticFog = true;
    AMVRenderData otherFog = fogged;
    otherFog.m_param.m_colorFog = Color(0, 0, 1, 1);
    EXPECT_FALSE(fogged == otherFog) << "with static fog the fog colour is part of the key";
}

TEST(AnimManagerBatching, ElementsGatherIntoTheBatchOfTheirListWithWhiteFactorAndGrownBox)
{
    AnimManager anims;
    AnimMeshVertex data;
    SingleAnimDataRuntime instances[5];
    Transform3d placed = Transform3d::Identity();
    placed.m_pos = Vec3d(3.0f, 4.0f, 0.25f);

    AMVRenderData red = keyOf(1, 2.0f);
    red.m_param.m_colorFactor = Color(1, 0, 0, 0.5f);
    red.m_aabb = AABB(Vec2d(0, 0), Vec2d(1, 1));
    AMVRenderData blue = red;
    blue.m_param.m_colorFactor = Color(0, 0, 1, 1);
    blue.m_aabb = AABB(Vec2d(-2, 5), Vec2d(-1, 6));

    anims.computeAnimMeshVertex(data, instances, instances + 2, red, placed, false);
    anims.computeAnimMeshVertex(data, instances + 2, instances + 5, blue, Transform3d::Identity(), false);
    anims.computeAnimMeshVertex(data, instances, instances + 5, red, placed, true);

    const AnimManager::AMVData& list3D = anims.getBatchList(AnimManager::List3D);
    const AnimManager::AMVData& list2D = anims.getBatchList(AnimManager::List2D);
    ASSERT_EQ(list3D.m_used, 1u);
    ASSERT_EQ(list2D.m_used, 1u);
    const AMVInfo& batch = list3D.m_batches[0];
    EXPECT_EQ(batch.m_renderData.m_param.m_colorFactor, Color(1, 1, 1, 1));
    EXPECT_EQ(batch.m_renderData.m_amvId, 1u);
    EXPECT_EQ(batch.m_renderData.m_aabb, AABB(Vec2d(-2, 0), Vec2d(1, 6)));
    ASSERT_EQ(batch.m_elements.size(), 2u);
    EXPECT_EQ(batch.m_elements[0].m_color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(batch.m_elements[0].m_begin, instances);
    EXPECT_EQ(batch.m_elements[0].m_end, instances + 2);
    EXPECT_EQ(batch.m_elements[0].m_placement, placed);
    EXPECT_EQ(batch.m_elements[1].m_color, Color(0, 0, 1, 1));
    EXPECT_EQ(batch.m_elements[1].m_data, &data);
    EXPECT_LT(batch.m_elements[0].m_key, batch.m_elements[1].m_key) << "keys follow the registration order";
    ASSERT_EQ(list2D.m_batches[0].m_elements.size(), 1u);
    EXPECT_EQ(list2D.m_batches[0].m_elements[0].m_end, instances + 5);

    // The vector form batches the whole list.
    vector<SingleAnimDataRuntime> list;
    list.resize(3);
    anims.computeAnimMeshVertex(data, list, keyOf(2, 0.0f), Transform3d::Identity(), false);
    ASSERT_EQ(list3D.m_used, 2u);
    EXPECT_EQ(list3D.m_batches[1].m_elements[0].m_begin, list.begin());
    EXPECT_EQ(list3D.m_batches[1].m_elements[0].m_end, list.end());
}

TEST(AnimManagerBatching, StartResetsTheListsOnlyAfterADrawOrWhenForced)
{
    AnimManager anims;
    AnimMeshVertex data;
    const SingleAnimDataRuntime instance;
    anims.computeAnimMeshVertex(data, &instance, &instance + 1, keyOf(0, 0.0f), Transform3d::Identity(), false);
    anims.computeAnimMeshVertex(data, &instance, &instance + 1, keyOf(0, 0.0f), Transform3d::Identity(), true);

    anims.animMeshVertexStart(false);
    EXPECT_EQ(anims.getBatchList(AnimManager::List3D).m_used, 1u) << "nothing drawn since the last start";

    anims.animMeshVertexStart(true);
    EXPECT_EQ(anims.getBatchList(AnimManager::List3D).m_used, 0u);
    EXPECT_EQ(anims.getBatchList(AnimManager::List2D).m_used, 0u);
    EXPECT_EQ(anims.getBatchList(AnimManager::List3D).m_batches.size(), 1u) << "batches are kept for reuse";

    // A reused slot takes the new key and starts empty.
    anims.computeAnimMeshVertex(data, &instance, &instance + 1, keyOf(5, 1.0f), Transform3d::Identity(), false);
    const AMVInfo& reused = anims.getBatchList(AnimManager::List3D).m_batches[0];
    EXPECT_EQ(reused.m_renderData.m_amvId, 5u);
    EXPECT_EQ(reused.m_elements.size(), 1u);
}

TEST(AnimManagerFrames, PendingFramesArePublishedOnceAndOtherKindsDropped)
{
    AnimManager anims;
    AnimInfo published;
    AnimInfo dropped;
    for (AnimInfo* info : {&published, &dropped})
    {
        info->m_doubleBuffered = true;
        info->m_frames[0].m_bones.resize(1);
        info->m_frames[1].m_bones.resize(1);
    }
    anims.m_pendingFrames.push_back(AnimManager::AnimData{0, ObjectRef(), &published});
    anims.m_pendingFrames.push_back(AnimManager::AnimData{3, ObjectRef(), &dropped});
    anims.m_pendingFrames.push_back(AnimManager::AnimData{0, ObjectRef(), nullptr});

    anims.synchronize();
    EXPECT_EQ(published.m_current, 1u) << "the working frame became current";
    EXPECT_EQ(dropped.m_current, 0u) << "a kind other than 0 is not published";
    EXPECT_EQ(anims.m_pendingFrames.size(), 0u);

    anims.synchronize();
    EXPECT_EQ(published.m_current, 1u) << "published once, not again on the next frame";
}
