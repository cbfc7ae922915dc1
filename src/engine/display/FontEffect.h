#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

// An animation of the character quads of a text while they are built: a
// vertical wave, a pulse, a wobble or a zoom-and-fade appearance, weighted by
// its fade in and fade out. Texts apply a chain of them.

namespace ZOR
{
struct FontEffect_Template;

class FontEffect
{
public:
    static constexpr f32 FinishTime = 0.2f;

    FontEffect() = default;
    explicit FontEffect(const FontEffect_Template* effectTemplate) : m_template(effectTemplate) {}

    void activate(bool active) { m_isActive = active; }
    // Advances the time and the weight (nothing when inactive or without
    // template).
    void update(f32 dt);
    // Fades out in at most FinishTime seconds.
    void forceFinish();
    // Moves, scales or rotates the four corners and may replace the alpha
    // byte of the colour.
    void apply(Vec3d& topLeft, Vec3d& topRight, Vec3d& bottomRight, Vec3d& bottomLeft, u32& color, f32 random,
               const Vec2d& areaSize) const;

    void shiftYApply(Vec3d* corners, f32 random) const;
    void scaleApply(Vec3d* corners, f32 random) const;
    void rotateApply(Vec3d* corners, f32 random, const Vec2d& areaSize) const;
    void zoomAlphaApply(Vec3d* corners, u32& color, f32 random) const;

    bool isStatic() const;

    const FontEffect_Template* m_template = nullptr;
    bool m_isActive = false;
    bool m_isFinished = false;
    f32 m_time = 0.0f;
    f32 m_weight = 0.0f;
    bool m_isFinishing = false;
    u32 m_markFilter = 0;

private:
    f32 amplitude(f32 random) const;
};

// One link of a text's effect chain.
struct FontEffectChain
{
    FontEffect* effect = nullptr;
    FontEffectChain* next = nullptr;
};
} // namespace ZOR
