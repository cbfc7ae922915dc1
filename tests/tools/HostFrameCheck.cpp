// Checks the run command's last frame: a PNG of the expected size showing the
// default level's actors through their graphic components, read pixel by
// pixel at places computed from the numbers of data/default_level/level.json:
//
// - "picture": a TextureGraphicComponent quad of 32 x 32 units, anchor 0 (its
//   top-left corner on the actor at (-70, 40)), textured with checker.tga:
//   8 x 8 texels in four 4 x 4 quarters, red and green over blue and yellow.
// - "flipbook": an AtlasAnimationComponent quad of 24 x 24 units centred on
//   the actor at (20, 35), showing one entry of flipbook.tga's atlas: four
//   frames side by side, each a light colour over a dark one. Which frame the
//   last frame shows depends on when the texture finished loading, so any
//   frame passes, as long as the whole quad shows that one frame upright.
// - "scenery": a StaticMeshVertexComponent on the actor at (40, -30) with
//   three white quads in local units, listed out of depth order:
//     B     [0, 30] x [-20, 4], depth 0.5, tint (1, 0.55, 0.1)
//     A     [-20, 20] x [-12, 12], depth 0, tint (0.2, 0.6, 1)
//     C     [-34, -22] x [-12, 12], depth 0.05, tint (0.3, 0.9, 0.3)
//   With the depth tolerance 0.1, A and C form the group at depth 0 and B a
//   group of its own at 0.5, drawn after it: where A and B overlap, B shows.
//   Each vertex colour (white) is tinted byte by byte: c * trunc(t * 256)
//   / 256 (a factor of at most 255), so A is (50, 152, 254), B (254, 139, 24)
//   and C (75, 229, 75). All vertices lie at depth 0: only the groups' depths
//   decide which one is drawn last.
//
// - "crowd": an AnimMeshVertexComponent on the actor at (-60, -38) playing
//   a dozen instances of critter.asc (scale 1.5, animated) in two rows, at
//   local y 4 and -14. Every frame of every animation of critter.asc covers
//   the local column x = 0 from y 5 to 8 with the body patch, whose texture
//   (the top left quarter of critter.tga) is green (70, 190, 60) in its two
//   middle columns from top to bottom; each instance tints it by its colour.
//   So the point 6 units (9 scaled) above an instance shows its tinted green.
// - "pets": an AnimMeshVertexComponent filled by an AnimMeshVertexPetComponent
//   on the actor at (75, 10): three placed pets at scale 2 and local x -22,
//   -2 and 18, and two random pets at scale 1 at local (-12, 22) and (8, 22).
//   A pet's body (letter A: [-4, 4] x [0, 5], letter B: [-6, 6] x [0, 3],
//   raised by at most 1 while idling) always covers the local point (0, 2),
//   below the head, where the middle columns of its texture show its body
//   colour from top to bottom: red (A) or blue (B), or with variant 1
//   their alternatives orange and cyan. The placed pets idle, so a head A
//   ([-2.5, 2.5] x [2.5, 7.5], raised by at most 1) covers (0, 7) and a head
//   B ([-0.5, 4.5] x the same) covers (2, 7) with its plain upper rows:
//   yellow (A) or white (B), with variant 1 magenta and grey.
//     pet 0: body A variant 0, head A variant 0: red, yellow
//     pet 1: body B variant 1, head B variant 1: cyan, grey
//     pet 2: body A variant 1, head B variant 0: orange, white
//   The random pets draw their letters and variants at run time (every part
//   present), so their bodies may show any of the four body colours.
// - "limb": a Mesh3DComponent on the actor at (-22, 0) drawing limb.m3d,
//   textured white, in the bind pose of limb.skl3d: square A [0, 8] x [0, 8]
//   on the root bone at the origin, square B [0, 8] x [10, 18] on its child
//   bone 12 units to the right, so B shows at [12, 20] x [10, 18] and
//   nothing shows where B lies in the mesh file.
// - "fountain": a ParticleGeneratorComponent on the actor at (-20, 44)
//   emitting a particle of 3 x 3 units every 0.05 s, upward at 8 units/s
//   (the direction jittered by up to 15 degrees each frame) against a
//   gravity of 4, each living 1.5 s, textured with spark.tga (one colour,
//   white phase colour). Whenever it started emitting (once the texture
//   loaded), the newest particles cover the point 1 unit above the emitter;
//   none reaches 1.5 units below it, 6 units beside it or 14 units above it.
// - "ground": a frieze built by the generic method from the points (0, 0) and
//   (55, 0) of the frieze at (40, 50), with ground.fcg: a strip 6 units high
//   centred on the line (visual offset 0.5), so [40, 95] x [47, 53], drawn
//   with ground.tga, 4 x 4 texels: two rows of green (90, 170, 60) over two
//   of brown (150, 95, 45), each texel 1.5 units high; the texture's top row
//   lies along the top of the strip.
//
// - "puppet": an AnimLightComponent on the actor at (92, -50) playing the
//   track puppet_wave.anm of the cooked skeleton puppet.skl, its patches
//   from puppet.pbk drawn as bezier quads textured with puppet.tga (four
//   4 x 4 quarters: body teal (40, 170, 160), head pink (235, 120, 170),
//   arm yellow (250, 200, 60), the fourth unused). The body bone stands
//   upright from the actor, 14 units long, its patch 8 units wide:
//   [88, 96] x [-50, -36]; the head bone continues it, 8 units long and
//   7 wide: [88.5, 95.5] x [-36, -28]. The arm bone starts on the body 0.8
//   of its length up, (92, -38.8), 10 units long, its patch 5 units wide,
//   drawn after the body and the head; its bind angle lifts it 30 degrees
//   above the horizontal to the right and the track raises it by 0 to 30
//   degrees over frames 0 to 29, looping. Whatever the frame, the point 6
//   units from the arm's start at 45 degrees lies inside the arm (at most
//   1.6 units from its axis), outside the body and the head.
//   The later frame shows the arm turned further (or back to its start).
//
// - "menu": a UIMenuBasic on the 2D actor "menu" with three UIItemCheck
//   items bound to it, "menu_a", "menu_b" and "menu_c", at (80, 60),
//   (220, 60) and (360, 60) of the 1280 x 720 UI reference space (y down),
//   each a RenderBoxComponent of 1.5 x 0.75 animation units (96 x 48 UI
//   units) textured white and centred on its actor, tinted by its item:
//   white while not selected, (0.1, 0.9, 0.2) while selected. The UI space
//   maps onto the frame by W / 1280 across and H / 720 down. Nothing is
//   selected until a touch picks an item (the run's script touches one).
//   Each item carries its label ("One", "Two", "Three" from the level's
//   localisation) in the menus' bitmap font, dark blue (0.16, 0.08, 0.47),
//   centred on the item, in its middle band (UI y 50 to 70). The items are
//   check items: a tap that validates one toggles its pick, and a picked
//   item's label starts with the pick mark "> ", which lies 32 to 44 UI
//   units left of the item's centre (no label without it reaches there).
//
// - "hero": the player character (an AnimatedComponent under a
//   StickToPolylinePhysComponent and the player controller) standing on the
//   ground frieze at (75, 50.5), the actor's position being the centre of its
//   0.5-unit physics circle on the line y = 50. Its skeleton hero.skl puts the
//   hip 4.5 units above the feet: two legs hang from it, the body bone rises
//   4.5 units from it, the head continues the body for 3 units and the arm
//   hangs from the shoulder. The patches of hero.pbk are textured with
//   hero.tga (8 x 8 texels: a pink shirt (230, 20, 120) quarter, a skin
//   (250, 205, 160) quarter with a hair column, a navy trousers (30, 40, 140)
//   quarter). So the shirt fills [73, 77] x [55, 59.5] (the arm drawn over
//   part of it), the trousers lie below y 55 and the skin above 59.5. Nothing
//   else in the level shows these colours.
// - "dog": the dog (an AnimatedComponent, a StickToPolylinePhysComponent and
//   the dog controller) standing on the ground frieze at (66, 50.5): a body
//   bone 6 units long 3 units above its feet, legs, a tail and a head, textured
//   with dog.tga, tan fur (215, 170, 110) with darker legs. Its fur shows in
//   [62, 71] x [51, 57] and nowhere else.
//
// The camera is the level's in-game camera following its subjects, the
// camera-subject actor at (-67, -46.5) and the hero, who registers itself:
// midway between them, at (4, 2) while the hero stands at its start. There it
// sits at (4, 2, 150) looking down -z with a vertical field of view of 45
// degrees, so a point at depth 0 lands at (W/2 + (x - 4) * k, H/2 - (y - 2) * k)
// pixels with k = (H/2) / (150 * tan(22.5 deg)), and a point at depth z at
// (W/2 + (x - 4) * k * f, H/2 - (y - 2) * k * f) with f = 150 / (150 - z).
// Textures are filtered linearly, so texture probes sit at least a texel away
// from any change of colour (and from the quad's edges, where the wrapped
// texels blend in). The clear colour is black.
//
// With a second frame, written by a run some updates longer, the crowd must
// have moved: enough pixels of its area differ between the two frames.
//
// Usage: zor_host_frame_check FRAME.png WIDTH HEIGHT [LATER_FRAME.png]
//        zor_host_frame_check --menu FRAME.png WIDTH HEIGHT SELECTED [PICKED]
//        zor_host_frame_check --walk START.png WALKED.png WIDTH HEIGHT
//        zor_host_frame_check --tilt START.png TILTED.png WIDTH HEIGHT
// The second form checks the menu alone, with item SELECTED (0, 1, 2; -1
// none) selected and item PICKED (-1 none; by default the selected one)
// showing the pick mark. The third compares the frame of a run where a tap to the hero's
// right made him walk with the default run's frame: his shirt moved right on
// the screen by at least a unit (the camera follows him half way, so he
// walked at least two), at the same height (he walked along the ground).
// The fourth compares the frame of a run where the hero walked onto the axis
// plank beside the ground with the default run's frame: the plank tilted.

#include "PngTestReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
struct Rgb
{
    int r, g, b;
};

constexpr Rgb Black{0, 0, 0};
// A probe passes when every channel lies within this of the expected value
// (the shaders' 8-bit rounding).
constexpr int Tolerance = 3;

// Where the camera looks (its subject).
constexpr double CameraX = 4.0;
constexpr double CameraY = 2.0;

struct Frame
{
    const ZOR::Test::PngFile& png;
    double k; // pixels per unit at depth 0

    bool pixelAt(double x, double y, Rgb& out, double z = 0.0) const
    {
        const double f = k * 150.0 / (150.0 - z);
        const long px = std::lround(png.width / 2.0 + (x - CameraX) * f);
        const long py = std::lround(png.height / 2.0 - (y - CameraY) * f);
        if (px < 0 || py < 0 || px >= static_cast<long>(png.width) || py >= static_cast<long>(png.height))
            return false;
        const size_t at = (static_cast<size_t>(py) * png.width + static_cast<size_t>(px)) * 3;
        out = {png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]};
        return true;
    }
};

bool near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= Tolerance && std::abs(a.g - b.g) <= Tolerance && std::abs(a.b - b.b) <= Tolerance;
}

// One place of the world (units) and the colour it must show.
struct Probe
{
    const char* what;
    double x, y;
    Rgb expected;
    double z = 0.0;
};

bool check(const Frame& frame, const Probe& probe)
{
    Rgb seen{-1, -1, -1};
    const bool inside = frame.pixelAt(probe.x, probe.y, seen, probe.z);
    const bool ok = inside && near(seen, probe.expected);
    std::printf("%s %s at (%.1f, %.1f): (%d, %d, %d), expected (%d, %d, %d)\n", ok ? "ok  " : "FAIL", probe.what,
                probe.x, probe.y, seen.r, seen.g, seen.b, probe.expected.r, probe.expected.g, probe.expected.b);
    return ok;
}

// The flip-book's frames: light (top) and dark (bottom) colour of each.
constexpr Rgb FlipTop[4] = {{250, 120, 30}, {40, 200, 220}, {230, 60, 200}, {230, 230, 230}};
constexpr Rgb FlipBottom[4] = {{120, 50, 10}, {10, 80, 100}, {100, 20, 90}, {90, 90, 90}};

bool checkFlipBook(const Frame& frame)
{
    // Quad [8, 32] x [23, 47]: its centre column at the top and bottom quarter
    // heights tells the frame; the left and right quarter columns must show
    // the same frame (a wrong atlas rectangle would spread several frames or
    // the whole strip over the quad).
    Rgb top{-1, -1, -1};
    frame.pixelAt(20.0, 41.0, top);
    int shown = -1;
    for (int i = 0; i < 4; ++i)
        if (near(top, FlipTop[i]))
            shown = i;
    if (shown < 0)
    {
        std::printf("FAIL flip-book top centre at (20.0, 41.0): (%d, %d, %d) is no frame's colour\n", top.r, top.g,
                    top.b);
        return false;
    }
    std::printf("ok   flip-book shows frame %d\n", shown);
    const Probe probes[] = {
        {"flip-book top left quarter", 14.0, 41.0, FlipTop[shown]},
        {"flip-book top right quarter", 26.0, 41.0, FlipTop[shown]},
        {"flip-book bottom centre", 20.0, 29.0, FlipBottom[shown]},
        {"flip-book bottom left quarter", 14.0, 29.0, FlipBottom[shown]},
        {"flip-book bottom right quarter", 26.0, 29.0, FlipBottom[shown]},
        {"above the flip-book", 20.0, 50.0, Black},
        {"right of the flip-book", 35.0, 35.0, Black},
    };
    bool ok = true;
    for (const Probe& probe : probes)
        ok = check(frame, probe) && ok;
    return ok;
}
// A texture colour tinted by an instance colour, as the vertex colour byte
// times the texel.
Rgb tinted(const Rgb& texel, double r, double g, double b)
{
    const auto channel = [](int t, double c)
    { return static_cast<int>(std::lround(t * std::lround(c * 255.0) / 255.0)); };
    return {channel(texel.r, r), channel(texel.g, g), channel(texel.b, b)};
}

bool checkCrowd(const Frame& frame)
{
    const Rgb green{70, 190, 60};
    // Instance (local x, y, depth, tint); the probe sits 9 units above it.
    struct Instance
    {
        const char* what;
        double x, y, z;
        Rgb expected;
    };
    const Instance instances[] = {
        {"crowd instance 0 (hop)", -38.0, 4.0, 0.0, green},
        {"crowd instance 2 (idle)", -10.0, 4.0, 0.0, green},
        {"crowd instance 4 (walk, flipped)", 18.0, 4.0, 0.0, green},
        {"crowd instance 7 (idle)", -24.0, -14.0, 0.0, green},
        {"crowd instance 8 (hop, depth 2)", -10.0, -14.0, 2.0, green},
        {"crowd instance 9 (idle, tinted magenta)", 4.0, -14.0, 0.0, tinted(green, 1.0, 0.5, 1.0)},
        {"crowd instance 11 (hop, tinted blue)", 32.0, -14.0, 0.0, tinted(green, 0.5, 0.5, 1.0)},
    };
    bool ok = true;
    for (const Instance& instance : instances)
        ok = check(frame,
                   {instance.what, -60.0 + instance.x, -38.0 + instance.y + 9.0, instance.expected, instance.z}) &&
             ok;
    ok = check(frame, {"between the crowd and the picture", -60.0, -8.0, Black}) && ok;
    return ok;
}

bool checkPets(const Frame& frame)
{
    const Rgb red{210, 50, 50}, orange{245, 150, 40}, blue{50, 90, 220}, cyan{40, 210, 220};
    const Rgb yellow{240, 220, 60}, white{235, 235, 235}, grey{140, 140, 150};
    // The placed pets (scale 2): body at local (0, 2), head at (0, 7) for A
    // and (2, 7) for B, around the pet's position.
    const Probe probes[] = {
        {"pet 0 body (A, red)", 75.0 - 22.0, 10.0 + 4.0, red},
        {"pet 0 head (A, yellow)", 75.0 - 22.0, 10.0 + 14.0, yellow},
        {"pet 1 body (B, variant 1: cyan)", 75.0 - 2.0, 10.0 + 4.0, cyan},
        {"pet 1 head (B, variant 1: grey)", 75.0 - 2.0 + 4.0, 10.0 + 14.0, grey},
        {"pet 2 body (A, variant 1: orange)", 75.0 + 18.0, 10.0 + 4.0, orange},
        {"pet 2 head (B, white)", 75.0 + 18.0 + 4.0, 10.0 + 14.0, white},
        {"below the pets", 75.0, 5.0, Black},
    };
    bool ok = true;
    for (const Probe& probe : probes)
        ok = check(frame, probe) && ok;
    // The random pets (scale 1) at local (-12, 22) and (8, 22): any body.
    const Rgb bodies[] = {red, orange, blue, cyan};
    const double randomX[] = {-12.0, 8.0};
    for (unsigned i = 0; i < 2; ++i)
    {
        const double x = 75.0 + randomX[i], y = 10.0 + 22.0 + 2.0;
        Rgb seen{-1, -1, -1};
        frame.pixelAt(x, y, seen);
        bool found = false;
        for (const Rgb& body : bodies)
            found = found || near(seen, body);
        std::printf("%s random pet %u body at (%.1f, %.1f): (%d, %d, %d), expected a body colour\n",
                    found ? "ok  " : "FAIL", i, x, y, seen.r, seen.g, seen.b);
        ok = found && ok;
    }
    return ok;
}

// The skinned mesh in world units: A [-22, -14] x [0, 8], B [-10, -2] x [10, 18].
bool checkMesh3D(const Frame& frame)
{
    const Rgb white{255, 255, 255};
    const Probe probes[] = {
        {"limb square A on the root bone", -18.0, 4.0, white},
        {"limb square A inside its lower left corner", -21.0, 1.0, white},
        {"limb square B moved by its bone", -6.0, 14.0, white},
        {"limb square B inside its upper right corner", -3.0, 17.0, white},
        {"limb square B's place in the mesh file", -18.0, 14.0, Black},
        {"limb between A and B", -12.0, 9.0, Black},
        {"limb right of B", -0.5, 14.0, Black},
    };
    bool ok = true;
    for (const Probe& probe : probes)
        ok = check(frame, probe) && ok;
    return ok;
}

bool checkFountain(const Frame& frame)
{
    const Rgb spark{160, 60, 240};
    const Probe probes[] = {
        {"fountain just above its emitter", -20.0, 45.0, spark},
        {"below the fountain", -20.0, 40.0, Black},
        {"beside the fountain", -30.0, 48.0, Black},
        {"above the fountain", -20.0, 58.0, Black},
    };
    bool ok = true;
    for (const Probe& probe : probes)
        ok = check(frame, probe) && ok;
    return ok;
}

// The crowd's area, [-100, -20] x [-56, -16], must differ in enough pixels
// between the two frames: its instances moved on by some frames.
bool checkCrowdAnimates(const Frame& first, const Frame& later)
{
    unsigned differing = 0, total = 0;
    for (double y = -56.0; y <= -16.0; y += 0.25)
        for (double x = -100.0; x <= -20.0; x += 0.25)
        {
            Rgb a{-1, -1, -1}, b{-1, -1, -1};
            if (!first.pixelAt(x, y, a) || !later.pixelAt(x, y, b))
                continue;
            ++total;
            if (!near(a, b))
                ++differing;
        }
    // A frame step of any instance moves a patch by half a unit or more
    // (scaled 0.75): a few hundred of these samples at least.
    const bool ok = differing >= 200;
    std::printf("%s crowd area: %u of %u samples differ between the frames\n", ok ? "ok  " : "FAIL", differing, total);
    return ok;
}

// The puppet: body, head and arm patches of the skeletal animation.
bool checkPuppet(const Frame& frame)
{
    const Rgb body{40, 170, 160}, head{235, 120, 170}, arm{250, 200, 60};
    const double armX = 92.0 + 6.0 * std::cos(3.14159265358979 / 4.0);
    const double armY = -38.8 + 6.0 * std::sin(3.14159265358979 / 4.0);
    const Probe probes[] = {
        {"puppet body", 90.0, -45.0, body},         {"puppet body inside its lower right corner", 95.0, -49.0, body},
        {"puppet head", 89.5, -31.0, head},         {"puppet arm at 45 degrees", armX, armY, arm},
        {"left of the puppet", 86.0, -45.0, Black}, {"above the puppet's head", 89.5, -26.0, Black},
        {"below the puppet", 92.0, -52.0, Black},
    };
    bool ok = true;
    for (const Probe& probe : probes)
        ok = check(frame, probe) && ok;
    return ok;
}

// The arm's reach, [90, 104] x [-39, -27], differs between the two frames:
// the track turned it on.
bool checkPuppetAnimates(const Frame& first, const Frame& later)
{
    unsigned differing = 0, total = 0;
    for (double y = -39.0; y <= -27.0; y += 0.25)
        for (double x = 90.0; x <= 104.0; x += 0.25)
        {
            Rgb a{-1, -1, -1}, b{-1, -1, -1};
            if (!first.pixelAt(x, y, a) || !later.pixelAt(x, y, b))
                continue;
            ++total;
            if (!near(a, b))
                ++differing;
        }
    // Three updates turn the arm by a few degrees, its tip by half a unit or
    // more: tens of samples along its edges.
    const bool ok = differing >= 20;
    std::printf("%s puppet arm: %u of %u samples differ between the frames\n", ok ? "ok  " : "FAIL", differing, total);
    return ok;
}
} // namespace

// The hero's and the dog's colours.
constexpr Rgb HeroShirt{230, 20, 120};
constexpr Rgb HeroSkin{250, 205, 160};
constexpr Rgb HeroTrousers{30, 40, 140};
constexpr Rgb DogFur{215, 170, 110};
// The axis plank beside the ground.
constexpr Rgb PlankColour{200, 255, 0};

// A world box (units) and how many pixels of a colour it must hold at least.
struct ColourBox
{
    const char* what;
    Rgb colour;
    double x0, y0, x1, y1;
    unsigned atLeast;
};

// The pixels showing the colour, inside the box (world units) and outside
// it, and the mean pixel position of all of them.
struct ColourCount
{
    unsigned inside = 0, outside = 0;
    double meanX = 0.0, meanY = 0.0;
};

ColourCount countColour(const ZOR::Test::PngFile& png, double k, const Rgb& colour, double x0 = 0.0, double y0 = 0.0,
                        double x1 = -1.0, double y1 = -1.0)
{
    ColourCount count;
    double sumX = 0.0, sumY = 0.0;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, colour))
                continue;
            const double x = CameraX + (px - png.width / 2.0) / k;
            const double y = CameraY - (py - png.height / 2.0) / k;
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
                ++count.inside;
            else
                ++count.outside;
            sumX += px;
            sumY += py;
        }
    const unsigned all = count.inside + count.outside;
    if (all != 0)
    {
        count.meanX = sumX / all;
        count.meanY = sumY / all;
    }
    return count;
}

// The hero and the dog on the ground frieze: each colour fills its box and
// shows nowhere else.
bool checkHeroAndDog(const Frame& frame)
{
    const ColourBox boxes[] = {
        {"hero shirt", HeroShirt, 72.5, 54.5, 77.5, 60.0, 150},
        {"hero trousers", HeroTrousers, 72.0, 50.0, 78.0, 55.5, 30},
        {"hero head", HeroSkin, 72.5, 54.0, 77.5, 63.5, 60},
        {"dog fur", DogFur, 61.0, 50.5, 72.0, 58.0, 100},
    };
    bool ok = true;
    for (const ColourBox& box : boxes)
    {
        const ColourCount count = countColour(frame.png, frame.k, box.colour, box.x0, box.y0, box.x1, box.y1);
        const bool good = count.inside >= box.atLeast && count.outside == 0;
        std::printf("%s %s in [%.1f, %.1f] x [%.1f, %.1f]: %u pixels (at least %u), %u elsewhere (none)\n",
                    good ? "ok  " : "FAIL", box.what, box.x0, box.x1, box.y0, box.y1, count.inside, box.atLeast,
                    count.outside);
        ok = good && ok;
    }
    return ok;
}

// The walked frame against the start: the hero's shirt moved right by at
// least a unit on the screen, at the same height within half a unit.
int checkWalk(const char* startFile, const char* walkedFile, unsigned width, unsigned height)
{
    const ZOR::Test::PngFile start = ZOR::Test::readPngOfSize(startFile, width, height);
    const ZOR::Test::PngFile walked = ZOR::Test::readPngOfSize(walkedFile, width, height);
    if (!start.ok || !walked.ok)
        return 1;
    const double k = (height / 2.0) / (150.0 * std::tan(22.5 * 3.14159265358979 / 180.0));
    const ColourCount before = countColour(start, k, HeroShirt);
    const ColourCount after = countColour(walked, k, HeroShirt);
    const double movedX = (after.meanX - before.meanX) / k;
    const double movedY = (after.meanY - before.meanY) / k;
    const bool ok = before.outside >= 150 && after.outside >= 150 && movedX >= 1.0 && std::fabs(movedY) <= 0.5;
    std::printf("%s hero shirt: %u then %u pixels, moved %.2f units right and %.2f down on the screen\n",
                ok ? "ok  " : "FAIL", before.outside, after.outside, movedX, movedY);
    if (!ok)
    {
        std::fprintf(stderr, "%s: the hero did not walk along the ground\n", walkedFile);
        return 1;
    }
    std::printf("the hero walked\n");
    return 0;
}

// The plank beside the ground: the least-squares slope of its pixels, as
// how much lower (units) its right end lies than its left end; false with
// fewer than 100 pixels.
bool plankDrop(const ZOR::Test::PngFile& png, double k, unsigned& pixels, double& drop)
{
    double n = 0.0, sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0, minX = 1e9, maxX = -1e9;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, PlankColour))
                continue;
            n += 1.0;
            sx += px;
            sy += py;
            sxx += static_cast<double>(px) * px;
            sxy += static_cast<double>(px) * py;
            minX = std::min(minX, static_cast<double>(px));
            maxX = std::max(maxX, static_cast<double>(px));
        }
    pixels = static_cast<unsigned>(n);
    const double spread = n * sxx - sx * sx;
    if (n < 100.0 || spread <= 0.0)
        return false;
    const double slope = (n * sxy - sx * sy) / spread;
    drop = slope * (maxX - minX) / k;
    return true;
}

// The frame of a run where the hero walked onto the plank against the
// default run's frame: the plank lay flat, and now its right end, where he
// stands, is at least a unit lower than its left end.
int checkTilt(const char* startFile, const char* tiltedFile, unsigned width, unsigned height)
{
    const ZOR::Test::PngFile start = ZOR::Test::readPngOfSize(startFile, width, height);
    const ZOR::Test::PngFile tilted = ZOR::Test::readPngOfSize(tiltedFile, width, height);
    if (!start.ok || !tilted.ok)
        return 1;
    const double k = (height / 2.0) / (150.0 * std::tan(22.5 * 3.14159265358979 / 180.0));
    unsigned before = 0, after = 0;
    double flat = 0.0, drop = 0.0;
    const bool seen = plankDrop(start, k, before, flat) && plankDrop(tilted, k, after, drop);
    const bool ok = seen && std::fabs(flat) <= 0.5 && drop >= 1.0;
    std::printf("%s plank: %u then %u pixels, right end %.2f then %.2f units below its left end\n",
                ok ? "ok  " : "FAIL", before, after, flat, drop);
    if (!ok)
    {
        std::fprintf(stderr, "%s: the plank did not tilt under the hero\n", tiltedFile);
        return 1;
    }
    std::printf("the plank tilted\n");
    return 0;
}

// The ground frieze: green over brown, probed where two rows of one colour
// meet (linear filtering blends nothing else in there), and nothing beyond
// the strip's ends or above and below it.
bool checkGroundFrieze(const Frame& frame)
{
    const Rgb green{90, 170, 60};
    const Rgb brown{150, 95, 45};
    const Probe probes[] = {
        {"ground frieze top rows", 60.0, 51.5, green},
        {"ground frieze top rows near its start", 42.0, 51.5, green},
        {"ground frieze top rows near its end", 93.0, 51.5, green},
        {"ground frieze bottom rows", 60.0, 48.5, brown},
        {"ground frieze bottom rows near its end", 93.0, 48.5, brown},
        {"above the ground frieze", 60.0, 55.0, Black},
        {"below the ground frieze", 60.0, 45.0, Black},
        {"before the ground frieze's start", 38.0, 50.0, Black},
        {"after the ground frieze's end, below the plank", 97.0, 47.0, Black},
        {"the plank beside the ground frieze's end", 103.0, 50.0, PlankColour},
    };
    bool ok = true;
    for (const Probe& probe : probes)
        ok = check(frame, probe) && ok;
    return ok;
}

// The menu's items: white, or the selected colour for the selected one
// (-1: none), the pick mark on the picked one alone, and the clear colour
// between them.
bool checkMenu(const ZOR::Test::PngFile& png, int selected, int picked)
{
    const Rgb white{255, 255, 255}, selectedColour{26, 230, 51};
    const double sx = png.width / 1280.0, sy = png.height / 720.0;
    auto probe = [&](const char* what, double ux, double uy, const Rgb& expected)
    {
        const long px = std::lround(ux * sx), py = std::lround(uy * sy);
        const size_t at = (static_cast<size_t>(py) * png.width + static_cast<size_t>(px)) * 3;
        const Rgb seen{png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]};
        const bool ok = near(seen, expected);
        std::printf("%s %s at UI (%.0f, %.0f): (%d, %d, %d), expected (%d, %d, %d)\n", ok ? "ok  " : "FAIL", what, ux,
                    uy, seen.r, seen.g, seen.b, expected.r, expected.g, expected.b);
        return ok;
    };
    const char* names[3] = {"menu_a", "menu_b", "menu_c"};
    // Label pixels: the text colour, counted in the item's middle band, left
    // and right of its centre (a label is centred on its item).
    const Rgb label{41, 20, 120};
    auto labelPixels = [&](double fromX, double toX)
    {
        unsigned count = 0;
        for (long py = std::lround(50.0 * sy); py <= std::lround(70.0 * sy); ++py)
            for (long px = std::lround(fromX * sx); px <= std::lround(toX * sx); ++px)
            {
                const size_t at = (static_cast<size_t>(py) * png.width + static_cast<size_t>(px)) * 3;
                count += near(Rgb{png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, label) ? 1 : 0;
            }
        return count;
    };
    bool ok = true;
    for (int i = 0; i < 3; ++i)
    {
        const double x = 80.0 + 140.0 * i;
        const Rgb& colour = i == selected ? selectedColour : white;
        const unsigned left = labelPixels(x - 40.0, x), right = labelPixels(x, x + 40.0);
        const bool labelled = left >= 15 && right >= 15;
        std::printf("%s %s label: %u pixels left of its centre, %u right\n", labelled ? "ok  " : "FAIL", names[i], left,
                    right);
        ok = labelled && ok;
        const unsigned mark = labelPixels(x - 44.0, x - 32.0);
        const bool markRight = i == picked ? mark >= 8 : mark == 0;
        std::printf("%s %s pick mark: %u pixels, expected %s\n", markRight ? "ok  " : "FAIL", names[i], mark,
                    i == picked ? "the mark" : "none");
        ok = markRight && ok;
        // Points 6 units inside two corners of the box.
        ok = probe(names[i], x - 42.0, 42.0, colour) && ok;
        ok = probe(names[i], x + 42.0, 78.0, colour) && ok;
        // 6 units outside its left and bottom edges.
        ok = probe("left of the item", x - 54.0, 60.0, Black) && ok;
        ok = probe("below the item", x, 90.0, Black) && ok;
    }
    return ok;
}

int main(int argc, char** argv)
{
    if ((argc == 6 || argc == 7) && std::strcmp(argv[1], "--menu") == 0)
    {
        const int selected = std::atoi(argv[5]);
        const int picked = argc == 7 ? std::atoi(argv[6]) : selected;
        const ZOR::Test::PngFile png =
            ZOR::Test::readPngOfSize(argv[2], std::strtoul(argv[3], nullptr, 10), std::strtoul(argv[4], nullptr, 10));
        if (!png.ok)
            return 1;
        if (!checkMenu(png, selected, picked))
        {
            std::fprintf(stderr, "%s: the menu is not drawn as described\n", argv[2]);
            return 1;
        }
        std::printf("the frame shows the menu with item %d selected and item %d picked\n", selected, picked);
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "--tilt") == 0)
        return checkTilt(argv[2], argv[3], static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)),
                         static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)));
    if (argc == 6 && std::strcmp(argv[1], "--walk") == 0)
        return checkWalk(argv[2], argv[3], static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)),
                         static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)));
    if (argc != 4 && argc != 5)
    {
        std::fprintf(stderr, "usage: %s FRAME.png WIDTH HEIGHT [LATER_FRAME.png]\n", argv[0]);
        return 2;
    }
    const unsigned width = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const unsigned height = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(argv[1], width, height);
    if (!png.ok)
        return 1;
    const double halfFov = 22.5 * 3.14159265358979 / 180.0;
    const Frame frame{png, (height / 2.0) / (150.0 * std::tan(halfFov))};

    const Rgb red{220, 50, 40}, green{60, 180, 75}, blue{40, 90, 210}, yellow{245, 210, 40};
    const Rgb meshA{50, 152, 254}, meshB{254, 139, 24}, meshC{75, 229, 75};
    const Probe probes[] = {
        // The picture spans [-70, -38] x [8, 40]; each quarter's centre lies
        // 8 units from the quad's centre (-54, 24).
        {"picture top left quarter", -62.0, 32.0, red},
        {"picture top right quarter", -46.0, 32.0, green},
        {"picture bottom left quarter", -62.0, 16.0, blue},
        {"picture bottom right quarter", -46.0, 16.0, yellow},
        // The anchor: 3 units (3/4 texel) inside the left and top edges the
        // quarter's colour, 2 units outside them the clear colour.
        {"picture inside its left edge", -67.0, 30.0, red},
        {"picture left of its left edge", -72.0, 30.0, Black},
        {"picture inside its top edge", -60.0, 37.0, red},
        {"picture above its top edge", -60.0, 42.0, Black},
        // The scenery, in world units: A [20, 60] x [-42, -18], B [40, 70] x
        // [-50, -26], C [6, 18] x [-42, -18].
        {"scenery A", 30.0, -24.0, meshA},
        {"scenery B", 65.0, -46.0, meshB},
        {"scenery C", 12.0, -30.0, meshC},
        {"scenery where B (depth 0.5) covers A (depth 0)", 50.0, -34.0, meshB},
        {"scenery between C and A", 19.0, -30.0, Black},
    };
    bool ok = true;
    for (const Probe& probe : probes)
        ok = check(frame, probe) && ok;
    ok = checkFlipBook(frame) && ok;
    ok = checkMesh3D(frame) && ok;
    ok = checkCrowd(frame) && ok;
    ok = checkPets(frame) && ok;
    ok = checkFountain(frame) && ok;
    ok = checkPuppet(frame) && ok;
    ok = checkGroundFrieze(frame) && ok;
    ok = checkHeroAndDog(frame) && ok;
    ok = checkMenu(png, -1, -1) && ok;
    if (argc == 5)
    {
        const ZOR::Test::PngFile laterPng = ZOR::Test::readPngOfSize(argv[4], width, height);
        if (!laterPng.ok)
            return 1;
        ok = checkCrowdAnimates(frame, Frame{laterPng, frame.k}) && ok;
        ok = checkPuppetAnimates(frame, Frame{laterPng, frame.k}) && ok;
    }
    if (!ok)
    {
        std::fprintf(stderr, "%s: the default level's graphic components are not drawn as described\n", argv[1]);
        return 1;
    }
    std::printf("the frame shows the picture, the flip-book, the limb, the scenery, the crowd, the pets, the fountain, "
                "the puppet, the ground frieze, the hero, the dog and the menu\n");
    return 0;
}
