#pragma once

// A graphics adapter that draws nothing: the base adapter's state, matrices
// and lists, for tests that need an adapter but no device.

#include "engine/AdaptersInterfaces/GFXAdapter.h"

namespace ZOR::Test
{
class PlainGFXAdapter : public GFXAdapter
{
public:
    bool init() override { return true; }
    const char* getRenderName() override { return "plain"; }
    void setVertexShaderConstantF(u32, const f32*, u32) override {}
    void setPixelShaderConstantF(u32, const f32*, u32) override {}
    void drawViewFrame(View&) override {}
};
} // namespace ZOR::Test
