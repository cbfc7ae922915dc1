#pragma once

#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/FontText.h"
#include "engine/display/FontTextArea.h"
#include "engine/display/Primitives/Quad2DPrim.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// An overlay drawn only into screenshots: while the game manager processes
// the screenshot request whose id the component holds, it draws an image and
// a text, both placed in a reference resolution and scaled to the screen.

namespace ZOR
{
class ResourceContainer;
class ScreenshotComponent_Template;

class ScreenshotComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ScreenshotComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoRequest = 0xFFFFFFFFu;

    ScreenshotComponent() = default;
    ~ScreenshotComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void batchPrimitives2D(const vector<View*>& views) override;
    // Lays the image and the text out for the screen size of this moment.
    void onActorLoaded(Pickable::HotReloadType kind) override;

    // The reference-to-screen factors; an axis whose reference size is not
    // positive is taken in screen units, since dividing by a zero size would
    // place and size the overlay at infinity.
    static Vec2d screenFactor(const Vec2d& reference, const Vec2d& screen);

    void setScreenshotRequest(u32 id) { m_requestId = id; }
    const Quad2DPrim& getImage() const { return m_image; }
    const FontText& getText() const { return m_textPrim; }

    // Serialized.
    bool m_drawText = false;
    bool m_drawImage = false;
    bool m_spareFlag = false;

private:
    const ScreenshotComponent_Template* getScreenshotTemplate() const;

    u32 m_requestId = NoRequest;
    Quad2DPrim m_image;
    FontText m_textPrim;
};

class ScreenshotComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ScreenshotComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ScreenshotComponent)

public:
    ScreenshotComponent_Template() = default;
    ~ScreenshotComponent_Template() override = default;

    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;

    FontTextArea::Style m_textStyle;
    // Kept for the data; the overlay does not read it.
    u32 m_textId = 0;
    String8 m_text;
    Vec2d m_referenceResolution = Vec2d(0.0f, 0.0f);
    Vec2d m_imagePosition = Vec2d(0.0f, 0.0f);
    Vec2d m_imageSize = Vec2d(0.0f, 0.0f);
    Vec2d m_textPosition = Vec2d(0.0f, 0.0f);
    GFXMaterialSerializable m_imageMaterial;

private:
    ResourceContainer* getResources() const;
};
} // namespace ZOR
