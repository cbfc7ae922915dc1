#include "core/system/EditorOptions.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
void expectColor(const Color& c, f32 r, f32 g, f32 b, f32 a)
{
    EXPECT_FLOAT_EQ(c.m_r, r);
    EXPECT_FLOAT_EQ(c.m_g, g);
    EXPECT_FLOAT_EQ(c.m_b, b);
    EXPECT_FLOAT_EQ(c.m_a, a);
}
} // namespace

TEST(EditorOptions, Defaults)
{
    const EditorOptions o;
    EXPECT_FLOAT_EQ(o.m_value1, 0.2f);
    EXPECT_TRUE(o.m_value2);
    EXPECT_FLOAT_EQ(o.m_value3, 0.1f);
    EXPECT_FLOAT_EQ(o.m_value4, 200.0f);
    EXPECT_FLOAT_EQ(o.m_value5, 0.5f);
    EXPECT_FLOAT_EQ(o.m_value6, 0.1f);
    EXPECT_FLOAT_EQ(o.m_value7, 25.0f);
    EXPECT_FLOAT_EQ(o.m_value8, 10.0f);
    EXPECT_FALSE(o.m_value9);
    EXPECT_EQ(o.m_list10.size(), 0u);
    EXPECT_FALSE(o.m_value11 || o.m_value12 || o.m_value13);

    const EditorPolylineOptions p;
    EXPECT_FLOAT_EQ(p.m_value1, 6.0f);
    EXPECT_FALSE(p.m_value2);
    expectColor(p.m_color3, 1, 1, 1, 1);
    expectColor(p.m_color4, 0, 0, 0, 1);
    EXPECT_EQ(p.m_value5, 0u);
    EXPECT_FLOAT_EQ(p.m_value6, 0.6f);
    EXPECT_EQ(p.m_value7, 0u);
    EXPECT_FLOAT_EQ(p.m_value8, 1.0f);
    expectColor(p.m_color9, 0, 1, 0, 1);
    EXPECT_TRUE(p.m_value10);
    EXPECT_FALSE(p.m_value11 || p.m_value12);
    EXPECT_TRUE(p.m_value13 && p.m_value14 && p.m_value15 && p.m_value16);

    const EditorSnapOptions s;
    EXPECT_TRUE(s.m_value1);
    EXPECT_FLOAT_EQ(s.m_value2, 22.5f);
    EXPECT_FALSE(s.m_value3);
    EXPECT_TRUE(s.m_value4 && s.m_value5);
    EXPECT_FLOAT_EQ(s.m_value6, 0.5f);
    EXPECT_FALSE(s.m_value7 || s.m_value8 || s.m_value9);
}
