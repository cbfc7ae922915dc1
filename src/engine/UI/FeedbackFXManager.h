#pragma once

#include "core/types.h"

// The feedback effects (the effects and sounds an interaction triggers,
// chosen by material and action). Created by start-up with memory category 10
// and initialised after the audio; the effect tables come with the effects.

namespace ZOR
{
class FeedbackFXManager
{
public:
    FeedbackFXManager() = default;

    void init() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};
} // namespace ZOR
