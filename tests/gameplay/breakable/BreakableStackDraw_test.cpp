// A small breakable stack drawn through the GL adapter and read back: every
// standing box is one quad of its atlas entry over its cell, a sixth of a
// cell wider on each side, and the empty cells stay clear.

#include "GLAdapterFixture.h"
#include "PixelColours.h"

#include "core/object/IdServer.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/display/AtlasDynamicObject.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/View.h"
#include "gameplay/Components/Misc/Breakable/BreakableStackManagerAIComponent.h"

#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
class StackDrawTexture : public Texture
{
public:
    explicit StackDrawTexture(const UVAtlas* atlas) : Texture(Path("stackquadrants"))
    {
        m_physicallyLoaded = true;
        m_uvAtlas = atlas;
    }
};

// A block of one colour: every cell present, showing the atlas entry.
class StackDrawElement : public IBreakableStackElement
{
public:
    StackDrawElement(u32 width, u32 height, u32 entry)
    {
        m_info.m_width = width;
        m_info.m_height = height;
        for (u32 i = 0; i < height; ++i)
        {
            InfoElementList row;
            for (u32 j = 0; j < width; ++j)
            {
                InfoElement cell;
                AnimationAtlas::Key key;
                key.m_atlasIndex = entry;
                key.m_frameCount = 1;
                cell.m_intactAtlas.m_keys.push_back(key);
                row.m_list.push_back(cell);
            }
            m_grid.push_back(row);
        }
    }
    InfoHeadElement getInfoElement() const override { return m_info; }
    const FxData& getFxData() const override { return m_fx; }
    const vector<InfoElementList>& getGridElement() const override { return m_grid; }
    bool hasEye() const override { return false; }
    void saveCheckpointPos(u32, u32) override {}
    void flagDestroy() override {}
    void updateEye(Vec3d*) override {}

    InfoHeadElement m_info;
    FxData m_fx;
    vector<InfoElementList> m_grid;
};

class BreakableStackDrawTest : public Test::GLScreenPassTest
{
protected:
    BreakableStackDrawTest()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
    }
    ~BreakableStackDrawTest() override
    {
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    std::unique_ptr<IdServer> m_ids;
};

TEST_F(BreakableStackDrawTest, StandingBoxesShowTheirEntriesOverTheirCells)
{
    // The quadrant texture: entries 0 to 3 are the quadrants' texel centres.
    UVAtlas atlas;
    const f32 lo[2] = {0.125f, 0.625f};
    for (i32 entry = 0; entry < 4; ++entry)
    {
        const f32 u = lo[entry % 2];
        const f32 v = lo[entry / 2];
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u, v));
        atlas.m_uvData[entry].m_uvs.push_back(Vec2d(u + 0.25f, v + 0.25f));
    }
    StackDrawTexture texture(&atlas);
    loadQuadrantTexture(texture);

    // A 4 x 4 stack of 6-pixel cells at the screen's lower-left corner.
    BreakableStackManagerAIComponent_Template tpl;
    tpl.m_cellSize = 6.0f;
    tpl.m_blockMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &texture);
    Actor actor;
    auto* stack = new BreakableStackManagerAIComponent();
    stack->setTemplate(&tpl);
    stack->setActor(&actor);
    actor.addComponent(stack);
    stack->gridInit();
    StackDrawElement column(1, 3, 1);
    StackDrawElement square(2, 2, 0);
    StackDrawElement lone(1, 1, 2);
    stack->createBlocks(column, ActorRef(), Vec3d(0.0f, 0.0f, 0.0f), 0, 0);
    stack->createBlocks(square, ActorRef(), Vec3d(0.0f, 0.0f, 0.0f), 0, 2);
    stack->createBlocks(lone, ActorRef(), Vec3d(0.0f, 0.0f, 0.0f), 3, 3);

    View* view = createListView();
    vector<View*> views;
    views.push_back(view);
    clearToBlue();
    stack->drawAtlas(views);
    EXPECT_EQ(stack->getLastBoxQuadCount(), 8u);
    const GFX_Zlist<GFXPrimitive>& list = m_adapter->getZlistManager().getNode(*view)->m_mainList;
    ASSERT_EQ(list.getCount(), 1u);
    m_adapter->drawMesh(m_primitive, *static_cast<ZOR_Mesh*>(list[0].m_element));
    const std::vector<u8> pixels = readBack();

    const ZOR::Test::PixelProbe probes[] = {
        {3, 3, ZOR::Test::kGreen},
        {3, 15, ZOR::Test::kGreen},
        {3, 21, ZOR::Test::kBlue},
        {15, 3, ZOR::Test::kRed},
        {21, 9, ZOR::Test::kRed},
        {9, 3, ZOR::Test::kBlue},
        {21, 21, ZOR::Test::kYellow},
        {30, 3, ZOR::Test::kBlue},
        // A sixth of a cell (1 pixel) beyond the column's right edge.
        {6, 3, ZOR::Test::kGreen},
        {8, 3, ZOR::Test::kBlue},
    };
    ZOR::Test::expectPixels(pixels, ZOR::Test::kScreenWidth, probes);

    m_adapter->getZlistManager().reset(view->getZListViewID());
    stack->onStartDestroy(false);
    for (u32 frame = 0; frame < 4; ++frame)
        m_adapter->getVertexBufferManager().cleanEndOfFrame();
    actor.getComponentsForLoading().clear();
    delete stack;
}
} // namespace
} // namespace ZOR
