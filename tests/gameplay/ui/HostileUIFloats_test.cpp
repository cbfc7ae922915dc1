// Floats from level data that become integers in the UI components: each row
// gives one place a hostile value (NaN, +/-3e9, 1e30) and checks the integer
// it ends as; the same row with an ordinary value keeps its usual result.

#include "../support/UIScene.h"

#include "gameplay/Components/UI/RenderBoxComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace ZOR
{
namespace
{
class HostileUIFloats : public ::testing::Test, public UIScene
{
protected:
    // A UI component whose actor stands at that depth: its absolute depth.
    i32 absoluteDepth(f32 depth)
    {
        auto* ui = new UIComponent();
        makeActor("depth", Vec2d(0.0f, 0.0f), ui)->setDepth(depth);
        return ui->getAbsoluteDepth();
    }

    // A render box of one unit square (no texture sizes it) at (10, 20) with
    // borders 0.25: the position of the cell coordinates.
    Vec3d boxCellPos(const Vec3d& cell)
    {
        auto* box = new RenderBoxComponent();
        auto* actor = new Actor();
        m_actors.push_back(actor);
        actor->setPos(Vec3d(10.0f, 20.0f, 0.0f));
        actor->addComponent(box);
        box->setActor(actor);
        box->setTemplate(&m_boxTemplate);
        box->onActorLoaded(Pickable::HotReloadType_None);
        return box->getGlobalPosFromAMVLocalPos(cell);
    }

    RenderBoxComponent_Template m_boxTemplate;
};

TEST_F(HostileUIFloats, EachRowEndsAsItsStatedIntegerAndOrdinaryValuesKeepTheirResults)
{
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    struct Row
    {
        const char* what;
        std::function<void()> hostile;
        std::function<void()> ordinary;
    };
    // The box's columns and rows, in pixels from its centre: 64 a unit,
    // borders of 16; cell n lies in column n mod 3 and row n / 3 (any row
    // past the first is a middle one).
    const Row rows[] = {
        // Held within the largest float below 2^31, 2147483520, either way:
        // a caller's step of 10 stays in range.
        {"absolute depth: the actor at 3e9, -3e9, 1e30 and NaN",
         [&]
         {
             EXPECT_EQ(absoluteDepth(3e9f), 2147483520);
             EXPECT_EQ(absoluteDepth(-3e9f), -2147483520);
             EXPECT_EQ(absoluteDepth(1e30f), 2147483520);
             EXPECT_EQ(absoluteDepth(nan), 0);
         },
         [&]
         {
             EXPECT_EQ(absoluteDepth(12.7f), 12);
             EXPECT_EQ(absoluteDepth(-3.5f), -3);
             EXPECT_EQ(absoluteDepth(2147483520.0f), 2147483520);
         }},
        {"render box: cell 1e30 is the last cell number, in the left column of a middle row",
         [&]
         {
             // 4294967295 = 3 x 1431655765: column 0, where (0, 0.5) is
             // (-32, 0).
             EXPECT_EQ(boxCellPos(Vec3d(0.0f, 0.5f, 1e30f)), Vec3d(10.0f - 32.0f, 20.0f, 0.0f));
             // NaN and -3e9 are cell 0: the box's top-left corner.
             EXPECT_EQ(boxCellPos(Vec3d(0.0f, 0.0f, nan)), Vec3d(10.0f - 32.0f, 20.0f - 32.0f, 0.0f));
             EXPECT_EQ(boxCellPos(Vec3d(0.0f, 0.0f, -3e9f)), Vec3d(10.0f - 32.0f, 20.0f - 32.0f, 0.0f));
         },
         [&]
         {
             EXPECT_EQ(boxCellPos(Vec3d(0.0f, 0.5f, 3.0f)), Vec3d(10.0f - 32.0f, 20.0f, 0.0f));
             // Cell 3e9 (in range): column 0 of a middle row, (1, 1) there
             // is (-32 + 16, (64 - 32) x 0.5).
             EXPECT_EQ(boxCellPos(Vec3d(1.0f, 1.0f, 3e9f)), Vec3d(10.0f - 16.0f, 20.0f + 16.0f, 0.0f));
             EXPECT_EQ(boxCellPos(Vec3d(1.0f, 1.0f, 8.0f)), Vec3d(10.0f + 32.0f, 20.0f + 32.0f, 0.0f));
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.hostile();
        row.ordinary();
    }
}
} // namespace
} // namespace ZOR
