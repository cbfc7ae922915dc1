// The atlas graphic, atlas animation and static mesh vertex components as
// cooked data makes them: created by class id from the engine's factories,
// their templates read from a cooked actor template and their instance
// fields from cooked bytes, then loaded on the actor.

#include "../../engine/components/ComponentTestSupport.h"

#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "engine/actors/components/AtlasAnimationComponent.h"
#include "engine/actors/components/AtlasGraphicComponent.h"
#include "engine/actors/components/StaticMeshVertexComponent.h"

namespace ZOR
{
namespace
{
using namespace componentstest;

// The adapter outlives the fixture's actors, whose meshes it releases.
struct RecordingAdapterHolder
{
    ~RecordingAdapterHolder()
    {
        for (u32 frame = 0; frame < 4; ++frame)
            m_adapter.getVertexBufferManager().cleanEndOfFrame();
    }
    GFXAdapter_Recording m_adapter;
};

class CookedMeshComponentsTest : public RecordingAdapterHolder, public ComponentWorld
{
};

TEST(MeshComponentClasses, ComponentsAndTemplatesAreMadeByClassId)
{
    ObjectFactory components("components");
    ObjectFactory templates("templates");
    registerEngineComponentClasses(components, templates);
    const char* const names[][2] = {
        {"AtlasGraphicComponent", "AtlasGraphicComponent_Template"},
        {"AtlasAnimationComponent", "AtlasAnimationComponent_Template"},
        {"StaticMeshVertexComponent", "StaticMeshVertexComponent_Template"},
    };
    for (const auto& pair : names)
    {
        SCOPED_TRACE(pair[0]);
        auto* tpl = templates.CreateObject<ActorComponent_Template>(classIdOf(pair[1]));
        ASSERT_NE(tpl, nullptr);
        EXPECT_STREQ(tpl->GetObjectClassName(), pair[1]);
        EXPECT_TRUE(tpl->IsClassCRC(GraphicComponent_Template::GetClassCRCStatic()));
        ActorComponent* made = tpl->createComponent();
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetObjectClassName(), pair[0]);
        EXPECT_TRUE(made->IsClassCRC(GraphicComponent::GetClassCRCStatic()));
        EXPECT_TRUE(made->needsDraw());
        EXPECT_FALSE(made->needsDraw2D());
        auto* byId = components.CreateObject<ActorComponent>(classIdOf(pair[0]));
        ASSERT_NE(byId, nullptr);
        EXPECT_EQ(byId->GetObjectClassCRC(), made->GetObjectClassCRC());
        delete byId;
        delete made;
        delete tpl;
    }
}

// Instance fields written and read back give the same bytes; data cut short
// fails the read.
TEST_F(CookedMeshComponentsTest, InstanceFieldsReadBackWhole)
{
    AtlasGraphicComponent atlas;
    atlas.setAtlasIndex(3);
    atlas.setDepthScale(2.5f);
    atlas.setMeshOffset(Vec3d(1.0f, 2.0f, 3.0f));
    atlas.setInstanceTextureSlot(5);
    StaticMeshVertexComponent mesh;
    StaticMeshElement element;
    element.m_pos = Vec3d(0.0f, 0.0f, 0.25f);
    element.m_color = Color(0.5f, 1.0f, 1.0f, 1.0f);
    element.m_fullVertexFormat = true;
    element.m_indices.push_back(0);
    element.m_indices.push_back(2);
    element.m_indices.push_back(1);
    element.m_vertices.resize(3);
    element.m_vertices[2].m_uv3 = GFX_Vector4{1.0f, 2.0f, 3.0f, 4.0f};
    mesh.getElements().push_back(element);
    mesh.setDepthTolerance(0.5f);
    mesh.setFollowActor(true);

    const std::string atlasBytes = writeFields(atlas, ESerialize_Data_Load);
    AtlasGraphicComponent atlasRead;
    ASSERT_TRUE(readFields(atlasRead, atlasBytes, ESerialize_Data_Load));
    EXPECT_EQ(atlasRead.getAtlasIndex(), 3u);
    EXPECT_EQ(atlasRead.getInstanceTextureSlot(), 5u);
    EXPECT_FLOAT_EQ(atlasRead.getDepthScale(), 2.5f);
    EXPECT_FLOAT_EQ(atlasRead.getMeshOffset().z, 3.0f);
    EXPECT_EQ(writeFields(atlasRead, ESerialize_Data_Load), atlasBytes);

    const std::string meshBytes = writeFields(mesh, ESerialize_Data_Load);
    StaticMeshVertexComponent meshRead;
    ASSERT_TRUE(readFields(meshRead, meshBytes, ESerialize_Data_Load));
    ASSERT_EQ(meshRead.getElements().size(), 1u);
    const StaticMeshElement& read = meshRead.getElements()[0];
    EXPECT_FLOAT_EQ(read.m_pos.z, 0.25f);
    EXPECT_FLOAT_EQ(read.m_color.m_r, 0.5f);
    EXPECT_TRUE(read.m_fullVertexFormat);
    ASSERT_EQ(read.m_indices.size(), 3u);
    EXPECT_EQ(read.m_indices[1], 2u);
    ASSERT_EQ(read.m_vertices.size(), 3u);
    EXPECT_FLOAT_EQ(read.m_vertices[2].m_uv3.m_w, 4.0f);
    EXPECT_FLOAT_EQ(meshRead.getDepthTolerance(), 0.5f);
    EXPECT_TRUE(meshRead.getFollowActor());
    EXPECT_EQ(writeFields(meshRead, ESerialize_Data_Load), meshBytes);

    StaticMeshVertexComponent cut;
    EXPECT_FALSE(readFields(cut, meshBytes.substr(0, meshBytes.size() - 70), ESerialize_Data_Load));
}

// An actor of a cooked template with the three components, its instance
// components read from cooked bytes: each takes its template's values and
// the static mesh builds its groups at load.
TEST_F(CookedMeshComponentsTest, ActorLoadsTheComponentsFromCookedData)
{
    auto* atlasTemplate = new AtlasGraphicComponent_Template();
    atlasTemplate->m_atlasScale = Vec2d(4.0f, 2.0f);
    atlasTemplate->m_atlasTextureSlot = 2;
    auto* animationTemplate = new AtlasAnimationComponent_Template();
    animationTemplate->m_frameSpeed = 0.5f;
    animationTemplate->m_quadWidth = 3.0f;
    animationTemplate->m_quadHeight = 2.0f;
    auto* meshTemplate = new StaticMeshVertexComponent_Template();
    meshTemplate->m_depthOffset = 0.75f;
    cookTemplate("world/scenery.tpl", {atlasTemplate, animationTemplate, meshTemplate});

    StaticMeshVertexComponent meshSource;
    for (f32 depth : {0.0f, 1.0f})
    {
        StaticMeshElement element;
        element.m_pos = Vec3d(0.0f, 0.0f, depth);
        for (u16 i : {0, 1, 2})
            element.m_indices.push_back(i);
        element.m_vertices.resize(3);
        meshSource.getElements().push_back(element);
    }
    AtlasGraphicComponent atlasSource;
    atlasSource.setAtlasIndex(1);
    auto* atlas = new AtlasGraphicComponent();
    auto* animation = new AtlasAnimationComponent();
    auto* mesh = new StaticMeshVertexComponent();
    ASSERT_TRUE(readFields(*atlas, writeFields(atlasSource, ESerialize_Data_Load), ESerialize_Data_Load));
    ASSERT_TRUE(readFields(*mesh, writeFields(meshSource, ESerialize_Data_Load), ESerialize_Data_Load));
    TestActor* actor = loadActor("world/scenery.tpl", {atlas, animation, mesh});

    ASSERT_EQ(actor->GetComponent<AtlasGraphicComponent>(), atlas);
    EXPECT_FLOAT_EQ(atlas->getAtlasScale().x, 4.0f);
    EXPECT_EQ(atlas->getAtlasTextureSlot(), 2u);
    EXPECT_EQ(atlas->getAtlasIndex(), 1u);
    ASSERT_EQ(actor->GetComponent<AtlasAnimationComponent>(), animation);
    ASSERT_NE(animation->getAtlasTemplate(), nullptr);
    EXPECT_FLOAT_EQ(animation->getAtlasTemplate()->m_frameSpeed, 0.5f);
    // The quad: 3 x 2 around the actor.
    EXPECT_FLOAT_EQ(animation->getCorner(AtlasAnimationComponent::Corner_TopRight).x, 1.5f);
    EXPECT_FLOAT_EQ(animation->getCorner(AtlasAnimationComponent::Corner_TopRight).y, 1.0f);
    ASSERT_EQ(actor->GetComponent<StaticMeshVertexComponent>(), mesh);
    EXPECT_FLOAT_EQ(mesh->getDepthOffset(), 0.75f);
    ASSERT_EQ(mesh->getGroups().size(), 2u);
    ASSERT_EQ(mesh->getMeshes().size(), 2u);
    EXPECT_NE(mesh->getMeshes()[1].m_vertexBuffer, nullptr);
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}
} // namespace
} // namespace ZOR
