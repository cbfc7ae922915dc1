#pragma once

#include "core/types.h"

// The text manager: fonts and text styles of the UI. Start-up initialises it;
// the fonts come with the text subsystem.

namespace ZOR
{
class UITextManager
{
public:
    UITextManager() = default;

    void init() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};
} // namespace ZOR
