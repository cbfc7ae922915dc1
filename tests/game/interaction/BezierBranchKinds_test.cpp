// The cooked layouts of the growth, weight, head and slider kinds: written
// by hand (big-endian, field by field), read into the fields, written back
// to the same bytes; cut short, refused. The game's factories read a
// branch's per-branch data and a tree's templates of these kinds by class.

#include "ArchiveBytes.h"
#include "LKF/Basic/LKF_GameInterface.h"
#include "LKF/gameplayEntryPoint.h"
#include "QD2/gameplay_3/BezierTree/AI/QD2_HeadBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/AI/QD2_SliderHeadBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchGrowComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchWeightComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ZOR
{
namespace
{
struct KindBytes
{
    std::vector<u8> bytes;
    KindBytes() { u(1); } // the archive's version
    KindBytes& u(u32 v)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<u8>(v >> shift));
        return *this;
    }
    KindBytes& f(f32 v)
    {
        u32 raw = 0;
        std::memcpy(&raw, &v, sizeof(raw));
        return u(raw);
    }
};

// Reads the bytes into a fresh T, checks it, writes it back to the same
// bytes, and refuses every shorter prefix.
template <typename T, typename Check>
void checkLayout(const std::vector<u8>& bytes, Check check)
{
    T read;
    ASSERT_TRUE(readCookedBytes(read, bytes));
    check(read);
    EXPECT_EQ(cookedBytesOf(read), bytes);
    for (size_t cut = 4; cut < bytes.size(); cut += 4)
    {
        T truncated;
        EXPECT_FALSE(readCookedBytes(truncated, std::vector<u8>(bytes.begin(), bytes.begin() + cut))) << cut;
    }
}

TEST(BezierBranchKinds, GrowthPerBranchDataReadsFieldByField)
{
    KindBytes b;
    b.f(0.5f).f(0.25f).f(-1.0f).f(3.0f).f(2.0f).f(12.0f).u(3);
    checkLayout<QD2_BezierBranchGrowComponent>(b.bytes,
                                               [](const QD2_BezierBranchGrowComponent& g)
                                               {
                                                   EXPECT_EQ(g.m_initialValue, 0.5f);
                                                   EXPECT_EQ(g.m_minValue, 0.25f);
                                                   EXPECT_EQ(g.m_maxValue, -1.0f);
                                                   EXPECT_EQ(g.m_returnDelay, 3.0f);
                                                   EXPECT_EQ(g.m_restDelay, 2.0f);
                                                   EXPECT_EQ(g.m_speed, 12.0f);
                                                   EXPECT_EQ(g.m_smoothing, 3u);
                                               });
    // The template has no fields of its own.
    QD2_BezierBranchGrowComponent_Template tpl;
    EXPECT_EQ(cookedBytesOf(tpl), KindBytes().bytes);
    EXPECT_EQ(tpl.getInstanceClassCRC(), QD2_BezierBranchGrowComponent::GetClassCRCStatic());
}

TEST(BezierBranchKinds, WeightTemplateReadsFieldByField)
{
    KindBytes b;
    b.f(0.1f).f(0.3f).f(4.0f).f(2.0f).f(0.1f).f(0.9f).f(0.5f).f(0.75f).f(1.0f).f(8.0f).u(1);
    checkLayout<QD2_BezierBranchWeightComponent_Template>(b.bytes,
                                                          [](const QD2_BezierBranchWeightComponent_Template& w)
                                                          {
                                                              EXPECT_EQ(w.m_minAngle.ToRadians(), 0.1f);
                                                              EXPECT_EQ(w.m_maxAngle.ToRadians(), 0.3f);
                                                              EXPECT_EQ(w.m_bendSpeed, 4.0f);
                                                              EXPECT_EQ(w.m_weightScale, 2.0f);
                                                              EXPECT_EQ(w.m_minWeight, 0.1f);
                                                              EXPECT_EQ(w.m_maxWeight, 0.9f);
                                                              EXPECT_EQ(w.m_forceScale, 0.5f);
                                                              EXPECT_EQ(w.m_forceDuration, 0.75f);
                                                              EXPECT_EQ(w.m_minForce, 1.0f);
                                                              EXPECT_EQ(w.m_maxForce, 8.0f);
                                                              EXPECT_TRUE(w.m_singleForce);
                                                          });
    // The runtime weight component carries no data of its own.
    QD2_BezierBranchWeightComponent weight;
    EXPECT_EQ(cookedBytesOf(weight), KindBytes().bytes);
}

TEST(BezierBranchKinds, SliderTemplateReadsFieldByFieldAndTheHeadTemplateRoundTrips)
{
    KindBytes b;
    b.f(0.2f).f(0.3f).f(0.4f).f(0.02f).f(0.03f).f(1.5f);
    checkLayout<QD2_SliderHeadBranchComponent_Template>(b.bytes,
                                                        [](const QD2_SliderHeadBranchComponent_Template& s)
                                                        {
                                                            EXPECT_EQ(s.m_swipeSensitivity, 0.2f);
                                                            EXPECT_EQ(s.m_swipeTargetSmoothing, 0.3f);
                                                            EXPECT_EQ(s.m_swipeCursorFollow, 0.4f);
                                                            EXPECT_EQ(s.m_returnTargetSmoothing, 0.02f);
                                                            EXPECT_EQ(s.m_returnCursorFollow, 0.03f);
                                                            EXPECT_EQ(s.m_releaseDelay, 1.5f);
                                                        });
    QD2_HeadBranchComponent_Template head;
    head.m_headActor = Path("world/branch/head.act");
    head.m_headOffset = -0.5f;
    const std::vector<u8> bytes = cookedBytesOf(head);
    QD2_HeadBranchComponent_Template read;
    ASSERT_TRUE(readCookedBytes(read, bytes));
    EXPECT_EQ(read.m_headActor, head.m_headActor);
    EXPECT_EQ(read.m_headOffset, -0.5f);
    // The offset is the last field.
    ASSERT_GE(bytes.size(), 4u);
    const std::vector<u8> offset(bytes.end() - 4, bytes.end());
    EXPECT_EQ(offset, (std::vector<u8>{0xBF, 0x00, 0x00, 0x00}));
    QD2_HeadBranchComponent_Template truncated;
    EXPECT_FALSE(readCookedBytes(truncated, std::vector<u8>(bytes.begin(), bytes.end() - 2)));
    String8::deleteThreadsData();
}
TEST(BezierBranchKinds, TheGamesFactoriesReadTheKindsByClass)
{
    gameplay::installLKFGameInterface();
    auto* game = static_cast<LKF_GameInterface*>(gameplay::createGameInterface());
    ASSERT_NE(game, nullptr);
    game->initFactories();
    {
        // A branch's per-branch data.
        QD2_BezierBranch source;
        source.getNodes().resize(2);
        auto* grow = new QD2_BezierBranchGrowComponent();
        grow->m_initialValue = 0.5f;
        source.getComponents().push_back(new QD2_SliderHeadBranchComponent());
        source.getComponents().push_back(grow);
        source.getComponents().push_back(new QD2_BezierBranchWeightComponent());
        source.getComponents().push_back(new QD2_HeadBranchComponent());
        QD2_BezierBranch read;
        ASSERT_TRUE(readCookedBytes(read, cookedBytesOf(source)));
        const u32 classes[] = {
            QD2_SliderHeadBranchComponent::GetClassCRCStatic(), QD2_BezierBranchGrowComponent::GetClassCRCStatic(),
            QD2_BezierBranchWeightComponent::GetClassCRCStatic(), QD2_HeadBranchComponent::GetClassCRCStatic()};
        ASSERT_EQ(read.getComponents().size(), 4u);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(read.getComponents()[i]->GetObjectClassCRC(), classes[i]) << i;
        EXPECT_EQ(read.getComponent<QD2_BezierBranchGrowComponent>()->m_initialValue, 0.5f);

        // A tree's templates.
        QD2_BezierTreeComponent_Template tree;
        auto* weight = new QD2_BezierBranchWeightComponent_Template();
        weight->m_singleForce = true;
        tree.m_tree.m_componentTemplates.push_back(new QD2_BezierBranchGrowComponent_Template());
        tree.m_tree.m_componentTemplates.push_back(weight);
        tree.m_tree.m_componentTemplates.push_back(new QD2_HeadBranchComponent_Template());
        tree.m_tree.m_componentTemplates.push_back(new QD2_SliderHeadBranchComponent_Template());
        QD2_BezierTreeComponent_Template readTree;
        ASSERT_TRUE(readCookedBytes(readTree, cookedBytesOf(tree)));
        const auto& templates = readTree.m_tree.m_componentTemplates;
        ASSERT_EQ(templates.size(), 4u);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(templates[i]->GetObjectClassCRC(), tree.m_tree.m_componentTemplates[i]->GetObjectClassCRC()) << i;
        EXPECT_TRUE(static_cast<const QD2_BezierBranchWeightComponent_Template*>(templates[1])->m_singleForce);
    }
    gameplay::setGameInterfaceCreator(nullptr);
    delete Singletons::m_this->m_gameInterface;
    Singletons::m_this->setGameInterface(nullptr);
    String8::deleteThreadsData();
}
} // namespace
} // namespace ZOR
