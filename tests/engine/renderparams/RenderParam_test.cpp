#include "ColorExpect.h"
#include "PlainGFXAdapter.h"

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/display/RenderParam.h"
#include "engine/display/RenderParamManager.h"
#include "engine/display/View.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ZOR
{
namespace
{
using Test::expectColor;

class RenderParamTest : public ::testing::Test
{
protected:
    void process(std::initializer_list<const GFX_RenderParam*> bundles)
    {
        vector<const GFX_RenderParam*> list;
        for (const GFX_RenderParam* b : bundles)
            list.push_back(b);
        manager.processRenderParam(list.size() ? &list[0] : nullptr, list.size());
    }

    static SubRenderParam_ClearColor clearOf(const Color& c)
    {
        SubRenderParam_ClearColor sub;
        sub.setEnabled(true);
        sub.m_clearColor = c;
        sub.m_ambientColor = c;
        sub.m_secondLightColor = c;
        return sub;
    }

    ZOR::Test::PlainGFXAdapter adapter;
    RenderParamManager manager;
};

TEST_F(RenderParamTest, NoBundleAppliesNeutralValuesAndKeepsTheClearColour)
{
    adapter.setClearColor(Color(0.2f, 0.3f, 0.4f, 1.0f));
    adapter.setGlobalOverrides({Color(1, 1, 1, 1), Color(1, 1, 1, 1), 5.0f, 6.0f});
    process({});
    expectColor(adapter.getCurrentClearColor(), Color(0.2f, 0.3f, 0.4f, 0.0f), "clear colour stays");
    expectColor(adapter.getLightAmbientColor(), Color(0.5f, 0.5f, 0.5f, 1.0f), "ambient");
    expectColor(adapter.getLightSecondColor(), Color(0, 0, 0, 1), "second light");
    expectColor(adapter.getGlobalOverrides().m_color, Color(), "no colour override");
    EXPECT_EQ(adapter.getGlobalOverrides().m_fogAmountAdded, 0.0f);
    EXPECT_EQ(manager.getMisc().m_mode, 0u);
    expectColor(manager.getMask().m_maskColor, Color(0, 0, 0, 1), "mask");
}

TEST_F(RenderParamTest, HalfWeightLightingHalvesTheOverride)
{
    SubRenderParam_Lighting lighting;
    lighting.setEnabled(true);
    lighting.m_globalColorOverride = Color(1, 0, 0, 1);
    lighting.m_fogAmountAdded = 2.0f;
    lighting.m_frontLightAdded = -1.0f;
    GFX_RenderParam bundle;
    bundle.m_weight = 0.5f;
    bundle.pushSubRenderParam(lighting);
    process({&bundle});
    expectColor(adapter.getGlobalOverrides().m_color, Color(0.5f, 0, 0, 0.5f), "colour override");
    EXPECT_NEAR(adapter.getGlobalOverrides().m_fogAmountAdded, 1.0f, 1e-6f);
    EXPECT_NEAR(adapter.getGlobalOverrides().m_frontLightAdded, -0.5f, 1e-6f);
}

TEST_F(RenderParamTest, SamePriorityBundlesAverageByWeightAndCoverFully)
{
    adapter.setClearColor(Color(0, 1, 0, 1));
    const SubRenderParam_ClearColor red = clearOf(Color(1, 0, 0, 1));
    const SubRenderParam_ClearColor blue = clearOf(Color(0, 0, 1, 1));
    GFX_RenderParam a, b;
    a.m_weight = 1.0f;
    a.pushSubRenderParam(red);
    b.m_weight = 3.0f;
    b.pushSubRenderParam(blue);
    process({&a, &b});
    // Total weight 4 is capped at 1: the previous green is gone entirely.
    expectColor(adapter.getCurrentClearColor(), Color(0.25f, 0, 0.75f, 0), "clear colour");
    expectColor(adapter.getLightAmbientColor(), Color(0.25f, 0, 0.75f, 1), "ambient");
}

TEST_F(RenderParamTest, HigherPriorityGroupIsLaidOverLowerByItsWeight)
{
    const SubRenderParam_ClearColor red = clearOf(Color(1, 0, 0, 1));
    const SubRenderParam_ClearColor blue = clearOf(Color(0, 0, 1, 1));
    GFX_RenderParam high, low;
    high.m_priority = 10;
    high.m_weight = 0.25f;
    high.pushSubRenderParam(blue);
    low.m_priority = 5;
    low.m_weight = 1.0f;
    low.pushSubRenderParam(red);
    // Queued high first: sorting puts priority 5 below priority 10.
    process({&high, &low});
    expectColor(adapter.getLightAmbientColor(), Color(0.75f, 0, 0.25f, 1), "ambient");
}

TEST_F(RenderParamTest, MiscModeFollowsTheGroupWeight)
{
    const struct
    {
        f32 weight;
        u32 mode;
    } cases[] = {{0.4f, 0u}, {0.5f, 0u}, {0.6f, 2u}, {3.0f, 2u}};
    for (const auto& c : cases)
    {
        SubRenderParam_Misc misc;
        misc.setEnabled(true);
        misc.m_mode = 2;
        GFX_RenderParam bundle;
        bundle.m_weight = c.weight;
        bundle.pushSubRenderParam(misc);
        process({&bundle});
        EXPECT_EQ(manager.getMisc().m_mode, c.mode) << "weight " << c.weight;
    }
}

TEST_F(RenderParamTest, DisabledAbsentAndNonPositiveContributeNothing)
{
    SubRenderParam_Lighting disabled;
    disabled.m_globalColorOverride = Color(1, 1, 1, 1);
    SubRenderParam_Lighting positive;
    positive.setEnabled(true);
    positive.m_globalColorOverride = Color(0, 1, 0, 1);
    SubRenderParam_Lighting negative;
    negative.setEnabled(true);
    negative.m_globalColorOverride = Color(1, 0, 0, 1);

    GFX_RenderParam empty, off, pos, neg;
    off.pushSubRenderParam(disabled);
    pos.m_weight = 1.0f;
    pos.pushSubRenderParam(positive);
    neg.m_weight = -0.5f;
    neg.pushSubRenderParam(negative);

    process({&empty, &off});
    expectColor(adapter.getGlobalOverrides().m_color, Color(), "disabled and empty bundles");

    // -0.5 still counts in the total (0.5) but brings no value: green is
    // doubled by the division and the result stays finite.
    process({&pos, &neg});
    expectColor(adapter.getGlobalOverrides().m_color, Color(0, 1, 0, 1), "negative weight");

    // Totals of 0 or below: the kind takes no part, nothing is divided by 0.
    GFX_RenderParam cancel;
    cancel.m_weight = -1.0f;
    cancel.pushSubRenderParam(negative);
    process({&pos, &cancel});
    const Color& c = adapter.getGlobalOverrides().m_color;
    expectColor(c, Color(), "cancelled group");
}

TEST_F(RenderParamTest, EqualPrioritiesKeepQueueOrderInSort)
{
    // With the misc rule (take other's mode when its share is above 0.5),
    // the bundle blended last decides: the sort must not reorder equals.
    SubRenderParam_Misc one, two;
    one.setEnabled(true);
    one.m_mode = 1;
    two.setEnabled(true);
    two.m_mode = 2;
    GFX_RenderParam a, b, low;
    a.m_weight = 0.6f;
    a.pushSubRenderParam(one);
    b.m_weight = 0.6f;
    b.pushSubRenderParam(two);
    low.m_priority = 1;
    process({&a, &b, &low});
    // Each contributes share 0.5: neither passes 0.5 into the accumulator.
    EXPECT_EQ(manager.getMisc().m_mode, 0u);
    b.m_weight = 1.2f; // b's share 2/3 now wins, a's 1/3 does not
    process({&a, &low, &b});
    EXPECT_EQ(manager.getMisc().m_mode, 2u);
}

TEST_F(RenderParamTest, ViewGathersItsRenderParameterListInQueueOrder)
{
    View* view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    ASSERT_NE(view, nullptr);
    adapter.setGlobalOverrides({Color(1, 1, 1, 1), Color(), 0.0f, 0.0f});

    // No z-list node yet: nothing is applied.
    manager.processRenderParam(*view);
    expectColor(adapter.getGlobalOverrides().m_color, Color(1, 1, 1, 1), "untouched without node");

    GFX_ZlistManager& lists = adapter.getZlistManager();
    view->setZListViewID(lists.getUnusedZListView());
    SubRenderParam_Misc one, two;
    one.setEnabled(true);
    one.m_mode = 1;
    two.setEnabled(true);
    two.m_mode = 2;
    GFX_RenderParam first, second;
    first.pushSubRenderParam(one);
    second.m_weight = 2.0f;
    second.pushSubRenderParam(two);
    const ObjectRef owner;
    lists.AddPrimitiveInZList<GFX_ZLIST_RENDER_PARAM>(*view, &first, 0.0f, owner);
    lists.AddPrimitiveInZList<GFX_ZLIST_RENDER_PARAM>(*view, &second, 0.0f, owner);
    manager.processRenderParam(*view);
    EXPECT_EQ(manager.getMisc().m_mode, 2u); // share 2/3 of the group
    expectColor(adapter.getGlobalOverrides().m_color, Color(), "neutral lighting applied");
    View::deleteAll();
}

std::vector<u8> beFloats(std::initializer_list<f32> values)
{
    std::vector<u8> out;
    for (f32 v : values)
    {
        u32 bits;
        std::memcpy(&bits, &v, 4);
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<u8>(bits >> s));
    }
    return out;
}

// A colour's binary form: blue, green, red, alpha.
std::vector<u8> beColor(f32 r, f32 g, f32 b, f32 a)
{
    return beFloats({b, g, r, a});
}

// Each kind writes the enabled switch, then its own fields; what is written
// reads back into a fresh object of the kind.
TEST(RenderParamCooked, KindsWriteEnabledThenFieldsAndReadBack)
{
    SubRenderParam_ClearColor clear;
    clear.setEnabled(true);
    clear.m_clearColor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    SubRenderParam_Lighting lighting;
    lighting.setEnabled(true);
    lighting.m_globalFogOverride = Color(1, 0, 0, 0.5f);
    lighting.m_fogAmountAdded = 2.0f;
    lighting.m_frontLightAdded = -1.0f;
    SubRenderParam_Misc misc;
    misc.m_mode = 2;
    SubRenderParam_Mask mask;
    mask.setEnabled(true);
    mask.m_maskColor = Color(1, 0.5f, 0.25f, 0);

    std::vector<u8> mode2 = {0, 0, 0, 2};
    std::vector<u8> clearTail = {1};
    for (const auto& part : {beColor(0.25f, 0.5f, 0.75f, 1), beColor(0.5f, 0.5f, 0.5f, 1), beColor(0, 0, 0, 1)})
        clearTail.insert(clearTail.end(), part.begin(), part.end());
    std::vector<u8> lightingTail = {1};
    for (const auto& part : {beColor(0, 0, 0, 0), beColor(1, 0, 0, 0.5f), beFloats({2.0f, -1.0f})})
        lightingTail.insert(lightingTail.end(), part.begin(), part.end());
    std::vector<u8> miscTail = {0};
    miscTail.insert(miscTail.end(), mode2.begin(), mode2.end());
    std::vector<u8> maskTail = {1};
    const std::vector<u8> maskColor = beColor(1, 0.5f, 0.25f, 0);
    maskTail.insert(maskTail.end(), maskColor.begin(), maskColor.end());

    // Without an adapter the clear colour kind's defaults are black; set the
    // ambient and second light colours the tail above expects.
    clear.m_ambientColor = Color(0.5f, 0.5f, 0.5f, 1);
    clear.m_secondLightColor = Color(0, 0, 0, 1);

    const struct
    {
        SubRenderParam* written;
        SubRenderParam* fresh;
        std::vector<u8> tail;
    } cases[] = {
        {&clear, new SubRenderParam_ClearColor(), clearTail},
        {&lighting, new SubRenderParam_Lighting(), lightingTail},
        {&misc, new SubRenderParam_Misc(), miscTail},
        {&mask, new SubRenderParam_Mask(), maskTail},
    };
    for (const auto& c : cases)
    {
        ArchiveMemory archive;
        {
            CSerializerObjectBinary writer(&archive, false);
            c.written->Serialize(&writer, 0);
            EXPECT_FALSE(writer.hasFailed());
        }
        const std::vector<u8> bytes(archive.getData(), archive.getData() + archive.getLength());
        ASSERT_GE(bytes.size(), c.tail.size()) << c.written->GetObjectClassName();
        EXPECT_EQ(std::vector<u8>(bytes.end() - c.tail.size(), bytes.end()), c.tail) << c.written->GetObjectClassName();

        archive.rewindForReading();
        {
            CSerializerObjectBinary reader(&archive, false);
            c.fresh->Serialize(&reader, 0);
            EXPECT_FALSE(reader.hasFailed());
        }
        ArchiveMemory again;
        {
            CSerializerObjectBinary writer(&again, false);
            c.fresh->Serialize(&writer, 0);
        }
        EXPECT_EQ(std::vector<u8>(again.getData(), again.getData() + again.getLength()), bytes)
            << c.written->GetObjectClassName();
        EXPECT_EQ(c.fresh->getKind(), c.written->getKind());
        EXPECT_TRUE(c.fresh->IsClassCRC(SubRenderParam::GetClassCRCStatic()));
        delete c.fresh;
    }
}

TEST(RenderParamNoAdapter, ClearColourResetsToBlackWithoutAdapter)
{
    ASSERT_EQ(GFXAdapter::getptr(), nullptr);
    SubRenderParam_ClearColor sub;
    sub.reset(0.5f);
    expectColor(sub.m_clearColor, Color(0, 0, 0, 0.5f), "clear");
    expectColor(sub.m_ambientColor, Color(0, 0, 0, 0.5f), "ambient");
    sub.apply(); // nothing to apply to; must not crash
}
} // namespace
} // namespace ZOR
