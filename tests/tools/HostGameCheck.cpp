// Checks a run of the game by the run command's script
// (data/game/scripts/first_walk.txt): the host's state dump and its last
// frame, or two frames of its menus.
//
// The dump must show the gameplay screen active, the second checkpoint
// ("bridge") reached, and the player walked right from the first checkpoint
// (x 10) by at least MIN_WALK units along the ground (y within half a unit
// of the start's 0.5); it holds no date and time ("_MM-DD_HH-MM", as the
// names made unique by the name generator carry), so that two runs of one
// script print the same dump. Its lines give where the player, the dog and the
// camera are; the frame is read through the camera's projection (a vertical
// field of view of 45 degrees, the eye at the camera's depth in front of the
// plane z = 0):
//
// - the player's shirt (230, 20, 120) shows around him and nowhere else: at
//   least 150 pixels in the box from 0.8 units left to 0.8 right of him and
//   from his feet to 2.4 units above them;
// - the dog's fur (215, 170, 110) shows around the dog and nowhere else: at
//   least 150 pixels within 2 units left and right of it and from 1.5 units
//   below it to 1.5 above;
// - the ground frieze's green top (90, 170, 60) fills a band under them;
// - nothing of the engine showcase is drawn: none of its picture's red
//   (220, 50, 40) or blue (40, 90, 210), none of its scenery's blue
//   (50, 152, 254) or orange (254, 139, 24);
// - the HUD's dog button shows white in the bottom right corner, and white
//   nowhere else, with its mark (a paw) inside it in its brown
//   (120, 70, 30): at least 300 pixels within the button's edges, none
//   elsewhere;
// - the walker (the map's behaviour-tree actor, teal (0, 200, 170)), which
//   walks to the player once it detects him, stands on the ground beside
//   him (its position within 1.5 units of his along the ground) and is drawn
//   there: at least 150 teal pixels within 2 units of it, none elsewhere;
// - the rope (its actor "rope", the anchor) hangs from its anchor as a
//   ribbon of its brown (170, 90, 20): at least 600 pixels within half a
//   unit left and right of the anchor from 4 units below it to 0.2 above,
//   at least 100 of them in its lowest unit (from 3.6 to 2.6 below the
//   anchor), none elsewhere;
// - the critter (the map's simple-AI roamer, red (170, 20, 30)), which
//   starts at x 19.5 and walks to and fro on the ground for a limited time
//   each way, has moved off its start but stays near it (x from 15 to 22,
//   in view), stands on the ground and is drawn there: at least 150 red
//   pixels within 2 units of it, none elsewhere;
// - the critter spawners (the actor "critter_spawner" and two more in its
//   place, 3 units above the ground at x 15.6, each at a depth of its own so
//   that no two critters are drawn at one depth) spawned one critter each,
//   2 seconds apart (their initial delays 0, 2 and 4): the dump lists exactly
//   three spawned critters ("_spawned_critter..."), each on the ground within
//   6 units of the spawner along it, and each drawn in its violet
//   (120, 20, 200): at least 100 pixels within 2 units of it, none away from
//   all three; they walk in front of the ground frieze: at least 20 violet
//   pixels of each over the frieze's green top (from 0.15 to 0.45 above the
//   ground line, within 1 unit of it);
// - the water pool poured on the ground between the hero and the fountain
//   (its actor "fluid_pool", the grid's lower-left corner) shows its
//   particles: the blue of their texture tinted by each particle's colour
//   (red and green under 24, blue at least 40), at least 150 pixels within
//   half a unit of its grid (from its corner to 3.25 units right and 3 up),
//   and none elsewhere; its linked emitter poured them so that they flowed
//   away from the grid's left wall: at least 50 of those pixels 1.5 units or
//   more right of its corner;
// - the guard (the map's roaming soldier, its uniform slate (90, 100, 150)),
//   which starts at x 9.85 and roams the ground between 8.2 and 11.5 without
//   stopping the player, is caught walking: off its start by more than 0.3
//   and more than 0.15 inside both limits (where it stands and turns), on
//   the ground, and drawn there: at least 150 slate pixels within 1 unit of
//   it, none elsewhere;
// - the fire patch (its actor "fire_patch", the start of its 3-unit curve
//   along the ground right of the hero, lit when the player comes into its
//   wide detector) burns over its whole length: its flames' orange
//   (255, 96, 0), at least 1500 pixels from its start to 3.2 units right of
//   it and within 0.7 units above and below it, at least 300 of them in its
//   last unit, none elsewhere;
// - the reused fire patch (its actor "reused_fire_patch", the start of its
//   1-unit curve along the ground between the guard's walk and the hero,
//   lit when the player comes into its wide detector) burns along its curve:
//   its flames' pale yellow (255, 230, 120), at least 600 pixels from its
//   start to 1.2 units right of it and within half a unit above and below
//   it, at least 300 of them in its second half, none elsewhere;
// - the bezier tree (its actor "bezier_tree", the foot of its root on the
//   ground between the rope and the dog) stands fully grown: its bark's
//   dark brown (100, 60, 20), at least 1200 pixels from 1.2 units left of
//   its foot to 1.2 units right of it and up to 3 units above it, at least
//   150 of them up-left of the fork (its left sub-branch) and 150 up-right
//   of it (its right sub-branch), none elsewhere;
// - the breakable stack (its actor "breakable_stack", the lower-left corner
//   of its grid, one unit farther from the camera than the actors, behind
//   them and standing on the ground frieze's top as the camera sees it) holds
//   the 2 x 2 block that its element printed into it at start, drawn whole:
//   its boxes' yellow (250, 220, 40)
//   covers at least half of each of the block's four cells, and none is
//   drawn more than half a unit away from the block;
// - the bullet launcher (its actor "bullet_launcher", on the ground at x 23.3
//   facing up) fired its one bullet at start: the dump lists exactly one
//   bullet ("bullet"), straight above the launcher and at least 1.5 units up
//   (it flies up at a steady speed, gravity cancelled), drawn in its yellow
//   (255, 255, 0): at least 100 pixels within 0.4 units of it, none
//   elsewhere;
// - the dig region (its actor "dig_region", the lower-left corner of its
//   5 x 2.4 grid, under the ground below the player) had a tunnel carved
//   across it at start by a dig frieze, from 1 to 1.5 units above its
//   corner: its earth's fill (190, 110, 70) shows within 0.2 units of the
//   grid, at least 8000 pixels, none elsewhere, at least 3000 of them above
//   the tunnel and 3000 below it and none in the tunnel's middle (from 1.1
//   to 1.4 units up); its border band (180, 220, 120) shows along the
//   contours, at least 1500 pixels within 0.2 units of the grid, none
//   elsewhere, at least 800 of them along the tunnel's floor (from 0.75 to
//   1.05 units up), which faces the light.
//
// Usage: zor_host_game_check FRAME.png WIDTH HEIGHT DUMP.txt MIN_WALK
//
// With --menu, two frames of the same run's menus, whose texts are drawn in
// the game's cooked bitmap font:
//
// - the title page (TITLE.png): the title's yellow (255, 214, 51) in the top
//   half of the screen and nowhere else, at least 1000 pixels; the start
//   button's label in the labels' indigo (41, 20, 120), at least 300 pixels,
//   all in the band of the start button (from 70 % to 85 % of the height);
// - the main page (MAIN.png): the "Play" label in that indigo, at least 200
//   pixels, all within the middle fifth of the screen each way, in at least
//   three separate runs of columns (letters, not a box).
//
// Usage: zor_host_game_check --menu TITLE.png MAIN.png WIDTH HEIGHT
//
// With --pages, the frames of the run that taps through the front end's
// pages (tests/data/host/front_end_pages.txt, frames written every 20th):
// each page draws its title in a colour of its own, in the game's bitmap
// font, and each frame shows the one page the taps led to: its colour in its
// place, at least 300 pixels and none elsewhere, and none of the colours of
// the other pages (the page it was opened from is gone). The main page is
// told by its "Play" label in the labels' indigo (41, 20, 120) in the middle
// fifth of the screen and the social banner's title (217, 64, 115) in the top
// right corner; every other page by its title over the middle half of the
// width, from 5 % to 25 % of the height: the options (153, 26, 26), the help
// (51, 102, 204), the credits (140, 51, 153), the social connection page
// (115, 89, 26), the artworks (204, 115, 0) and the social page (0, 128, 128).
//
// Usage: zor_host_game_check --pages FRAMES_DIR WIDTH HEIGHT
//
// With --missions, a frame of the run of the run command's script on a home
// whose save holds a map to continue, soon after its "Play": the mission map
// ("Missions") is up, its title in its blue (51, 115, 191) over the middle
// half of the width from 5 % to 25 % of the height, at least 300 pixels in at
// least three runs of columns and none elsewhere, and the main page is gone
// (no "Play" label in the labels' indigo (41, 20, 120) in the middle fifth).
//
// Usage: zor_host_game_check --missions FRAME.png WIDTH HEIGHT

// With --lever, a run that taps the first map's lever, taps it again once
// the player stands at it and swipes left across it
// (tests/data/host/lever_walk.txt): the dump places the lever (its actor
// "lever") and the player, who walked from the first checkpoint (x 10) to
// the lever's post (his x within 0.25 of its x, on the ground); the frame
// shows the lever's stick pulled on, in its on colour (200, 255, 0), beside
// him: at least 80 pixels within 1.5 units left and right of the lever, from
// 1 unit below its foot to 2.5 above it, none elsewhere, and no pixel of its
// off colour (0, 160, 255); and his shirt around him as above.
//
// Usage: zor_host_game_check --lever FRAME.png WIDTH HEIGHT DUMP.txt
//
// With --rope, a run that swipes across the first map's rope at y 3
// (tests/data/host/rope_cut.txt): the dump places the rope's anchor; the
// frame shows the piece left hanging, at least 150 pixels of the rope's
// brown within half a unit left and right of the anchor from 1.4 units
// below it to 0.2 above, and nothing of it below 2 units under the anchor
// nor anywhere else: the cut piece fell and faded out.
//
// Usage: zor_host_game_check --rope FRAME.png WIDTH HEIGHT DUMP.txt
//
// With --plate, a run that sends the player left from the first checkpoint
// onto the pressure plate at x 4.5 (tests/data/host/plate_walk.txt): the dump
// places the plate (its actor "plate") and the player, at least 3 units left
// of the checkpoint and within 1.6 of the plate's middle (on its top or
// ramps); the frame shows the plate pressed, in its pressed colour
// (255, 0, 255): at least 60 pixels within 1.6 units left and right of it,
// from half a unit below its foot to 0.6 above, none elsewhere, and no pixel
// of its raised colour (255, 140, 0).
//
// Usage: zor_host_game_check --plate FRAME.png WIDTH HEIGHT DUMP.txt
//
// With --stone, the run of the run command's script: the dump places the
// throwable stone (its actor "stone", a half-unit radius, drawn half a unit
// square from the ground up) at rest on the ground where it fell beside the
// start, its middle within 0.05 of a radius above the ground (y 0.5) and
// within half a unit of x 11.2; the frame shows its grey (150, 150, 150): at
// least 200 pixels within 0.4 units of its drawn middle (a quarter unit
// below its position), none elsewhere.
//
// Usage: zor_host_game_check --stone FRAME.png WIDTH HEIGHT DUMP.txt
//
// With --stone-thrown, a run where the player picks the stone up and throws
// it (tests/data/host/stone_throw.txt): the same, but the stone lies at
// rest on the ground at least 1 unit away from where it lay (x 11.2).
//
// Usage: zor_host_game_check --stone-thrown FRAME.png WIDTH HEIGHT DUMP.txt
//
// With --balloon, the default run's frame: the dialogue between the player
// and the dog started at load, and the player's speech balloon (its pink
// (250, 200, 220) box, 6.2 units left of him and 5 above, where his line
// puts it) is drawn there and nowhere else, at least 5000 pixels; his line,
// in its plum (140, 13, 89), is partly revealed: at least 100 of its pixels
// in the upper half of the box and none in its lower third, where the
// line's last row goes once it is all shown.
//
// Usage: zor_host_game_check --balloon FRAME.png WIDTH HEIGHT DUMP.txt
//
// With --message, a frame of a system message on the main menu (the save
// that cannot be read: tests/data/host/damaged_save.txt): the message's
// white panel (14 x 5 units of the 1280 x 720 menu screen, from 15 % to 85 %
// of the width and 27.8 % to 72.2 % of the height) covers at least nine
// tenths of its place; its texts, in the labels' indigo (41, 20, 120), are
// drawn in it and nowhere else, each as letters (at least 150 pixels in at
// least five runs of columns): the title in its top band (31 % to 38 % of
// the height), the message under it (43 % to 52 %) and the two buttons'
// labels in the bottom band (58 % to 68 %), one in each half of the panel.
//
// Usage: zor_host_game_check --message FRAME.png WIDTH HEIGHT
//
// With --not-erased, the run of tests/data/host/erase_failed.txt, on a home
// with a folder in the save's place (SAVE): its frame shows the message box
// as above, but with one button, its label in the middle fifth of the width
// of the bottom band (at least 100 pixels in two runs of columns) and no
// label beside it; the dump shows the message menu's title "Save failed",
// its text "The save could not be erased." and its button "OK" active; and
// the folder is still in the save's place.
//
// Usage: zor_host_game_check --not-erased FRAME.png WIDTH HEIGHT DUMP.txt SAVE
//
// With --again, the dumps of two runs of the run command's script on one
// home folder, the second (AGAIN.txt) after the first (FIRST.txt) left its
// save there: both show the gameplay screen at the second checkpoint
// ("bridge"), and the second went on from the save, at that checkpoint
// (x 14) instead of the first (x 10): the same tap took its player at least
// 3 units further right than the first run's. SAVE is the save the second
// run leaves: whole (a header of 280 bytes with the magic 0x4201 and a data
// size that is the rest of the file). FRAME is the second run's last frame:
// the breakable stack, in view at its left (x 8.3 to 10.3 one unit behind
// the actors, the camera at x 19.5), shows its printed block as the first
// run's frame does: at least two of its four cells filled, since the guard
// stands in front of its right column in that frame (a stack that was not
// printed shows none).
//
// Usage: zor_host_game_check --again FIRST.txt AGAIN.txt SAVE FRAME.png WIDTH HEIGHT
//
// With --new-game, the dump of a run that answered the message about a
// save that cannot be read and started a new game, and the save it leaves:
// the gameplay screen at the first checkpoint ("start"), and the save whole
// as above.
//
// Usage: zor_host_game_check --new-game DUMP.txt SAVE
//
// With --start, a frame of the same run shortly after the first map shows
// (before the walk's tap): the player stands at the first checkpoint (its
// actor "start") on the ground, the camera over him at the height and
// distance the dump gives for the end of the run, and nothing is drawn in
// front of him: his shirt shows around him as above, at least 150 pixels,
// none elsewhere.
//
// Usage: zor_host_game_check --start FRAME.png WIDTH HEIGHT DUMP.txt

#include "PngTestReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Rgb
{
    int r, g, b;
};

bool near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= 12 && std::abs(a.g - b.g) <= 12 && std::abs(a.b - b.b) <= 12;
}

struct Vec
{
    double x = 0.0, y = 0.0, z = 0.0;
    bool found = false;
};

// The position printed on the dump's line starting with prefix: "... pos (x, y, z)".
Vec findPos(const std::string& dump, const char* prefix)
{
    Vec v;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const size_t at = line.find("pos (");
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "pos (%lf, %lf, %lf)", &v.x, &v.y, &v.z) == 3)
            v.found = true;
    }
    return v;
}

// The positions on every line starting with prefix, in dump order.
std::vector<Vec> findAllPos(const std::string& dump, const char* prefix)
{
    std::vector<Vec> all;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind(prefix, 0) != 0)
            continue;
        Vec v;
        const size_t at = line.find("pos (");
        if (at != std::string::npos && std::sscanf(line.c_str() + at, "pos (%lf, %lf, %lf)", &v.x, &v.y, &v.z) == 3)
            v.found = true;
        all.push_back(v);
    }
    return all;
}

struct Projection
{
    Vec camera;
    double k; // pixels per unit on the plane z = 0
    unsigned width, height;

    double worldX(unsigned px) const { return camera.x + (px + 0.5 - width / 2.0) / k; }
    double worldY(unsigned py) const { return camera.y - (py + 0.5 - height / 2.0) / k; }
};

struct Count
{
    unsigned inside = 0, outside = 0;
};

Count countColour(const ZOR::Test::PngFile& png, const Projection& view, const Rgb& colour, double x0, double y0,
                  double x1, double y1)
{
    Count count;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, colour))
                continue;
            const double x = view.worldX(px), y = view.worldY(py);
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
                ++count.inside;
            else
                ++count.outside;
        }
    return count;
}

bool report(bool ok, const char* what)
{
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    return ok;
}

// The player's shirt shows around him (standing at PLAYER) and nowhere else.
bool shirtShown(const ZOR::Test::PngFile& png, const Projection& view, const Vec& player, const char* what)
{
    const Count shirt =
        countColour(png, view, {230, 20, 120}, player.x - 0.8, player.y, player.x + 0.8, player.y + 2.4);
    std::printf("player's shirt: %u pixels around him, %u elsewhere\n", shirt.inside, shirt.outside);
    return report(shirt.inside >= 150 && shirt.outside == 0, what);
}

// The pixels of a colour inside the box [x0, x1) x [y0, y1) of the frame and
// outside it, and how many separate runs of columns inside it hold one.
struct PixelCount
{
    unsigned inside = 0, outside = 0, columnRuns = 0;
};

PixelCount countInBox(const ZOR::Test::PngFile& png, const Rgb& colour, unsigned x0, unsigned y0, unsigned x1,
                      unsigned y1)
{
    PixelCount count;
    bool previousColumn = false;
    for (unsigned px = 0; px < png.width; ++px)
    {
        bool column = false;
        for (unsigned py = 0; py < png.height; ++py)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, colour))
                continue;
            const bool inside = px >= x0 && px < x1 && py >= y0 && py < y1;
            ++(inside ? count.inside : count.outside);
            column = column || inside;
        }
        if (column && !previousColumn)
            ++count.columnRuns;
        previousColumn = column;
    }
    return count;
}

// The water's pixels (dark to full blue, no red or green) inside the world
// box and elsewhere.
Count countWater(const ZOR::Test::PngFile& png, const Projection& view, double x0, double y0, double x1, double y1)
{
    Count count;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (png.rgb[at] >= 24 || png.rgb[at + 1] >= 24 || png.rgb[at + 2] < 40)
                continue;
            const double x = view.worldX(px), y = view.worldY(py);
            ++((x >= x0 && x <= x1 && y >= y0 && y <= y1) ? count.inside : count.outside);
        }
    return count;
}

std::string readText(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Projection cameraView(const Vec& camera, unsigned width, unsigned height)
{
    const double halfFov = 22.5 * 3.14159265358979 / 180.0;
    return Projection{camera, (height / 2.0) / (camera.z * std::tan(halfFov)), width, height};
}

int checkLever(const char* frameFile, unsigned width, unsigned height, const char* dumpFile)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    const Vec lever = findPos(dump, "    Actor \"lever\"");
    const Vec player = findPos(dump, "player \"player\"");
    const Vec camera = findPos(dump, "camera pos");
    if (!lever.found || !player.found || !camera.found || camera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the lever, the player and the camera\n", dumpFile);
        return 1;
    }
    std::printf("lever at (%.3f, %.3f), player at (%.3f, %.3f)\n", lever.x, lever.y, player.x, player.y);
    bool ok =
        report(player.x - 10.0 >= 2.0 && std::fabs(player.x - lever.x) <= 0.25 && std::fabs(player.y - 0.5) <= 0.5,
               "the player walked from the first checkpoint to the lever");
    const Projection view = cameraView(camera, width, height);
    const Count stick =
        countColour(png, view, {200, 255, 0}, lever.x - 1.5, lever.y - 1.0, lever.x + 1.5, lever.y + 2.5);
    const Count offStick =
        countColour(png, view, {0, 160, 255}, lever.x - 1.5, lever.y - 1.0, lever.x + 1.5, lever.y + 2.5);
    std::printf("lever's stick, on: %u pixels around it, %u elsewhere; off: %u pixels\n", stick.inside, stick.outside,
                offStick.inside + offStick.outside);
    ok = report(stick.inside >= 80 && stick.outside == 0 && offStick.inside + offStick.outside == 0,
                "the lever is drawn on where it stands") &&
         ok;
    ok = shirtShown(png, view, player, "the player is drawn beside the lever") && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the lever and the player are not shown as described\n", frameFile);
        return 1;
    }
    std::printf("the frame shows the player at the lever, pulled on\n");
    return 0;
}

int checkPlate(const char* frameFile, unsigned width, unsigned height, const char* dumpFile)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    const Vec plate = findPos(dump, "    Actor \"plate\"");
    const Vec player = findPos(dump, "player \"player\"");
    const Vec camera = findPos(dump, "camera pos");
    if (!plate.found || !player.found || !camera.found || camera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the plate, the player and the camera\n", dumpFile);
        return 1;
    }
    std::printf("plate at (%.3f, %.3f), player at (%.3f, %.3f)\n", plate.x, plate.y, player.x, player.y);
    bool ok = report(10.0 - player.x >= 3.0 && std::fabs(player.x - plate.x) <= 1.6,
                     "the player walked from the first checkpoint onto the plate");
    const Projection view = cameraView(camera, width, height);
    const Count pressed =
        countColour(png, view, {255, 0, 255}, plate.x - 1.6, plate.y - 0.5, plate.x + 1.6, plate.y + 0.6);
    const Count raised =
        countColour(png, view, {255, 140, 0}, plate.x - 1.6, plate.y - 0.5, plate.x + 1.6, plate.y + 0.6);
    std::printf("plate, pressed: %u pixels where it lies, %u elsewhere; raised: %u pixels\n", pressed.inside,
                pressed.outside, raised.inside + raised.outside);
    ok = report(pressed.inside >= 60 && pressed.outside == 0 && raised.inside + raised.outside == 0,
                "the plate is drawn pressed where it lies") &&
         ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the plate and the player are not shown as described\n", frameFile);
        return 1;
    }
    std::printf("the frame shows the player on the plate, pressed\n");
    return 0;
}

int checkRopeCut(const char* frameFile, unsigned width, unsigned height, const char* dumpFile)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    const Vec rope = findPos(dump, "    Actor \"rope\"");
    const Vec camera = findPos(dump, "camera pos");
    if (!rope.found || !camera.found || camera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the rope and the camera\n", dumpFile);
        return 1;
    }
    std::printf("rope anchored at (%.3f, %.3f)\n", rope.x, rope.y);
    const Projection view = cameraView(camera, width, height);
    const Count kept = countColour(png, view, {170, 90, 20}, rope.x - 0.5, rope.y - 1.4, rope.x + 0.5, rope.y + 0.2);
    const Count below = countColour(png, view, {170, 90, 20}, rope.x - 0.5, -1e9, rope.x + 0.5, rope.y - 2.0);
    std::printf("rope: %u pixels by its anchor, %u elsewhere, %u below the cut\n", kept.inside, kept.outside,
                below.inside);
    bool ok = report(kept.inside >= 150, "the piece above the cut still hangs from the anchor");
    ok = report(kept.outside == 0 && below.inside == 0, "the piece below the cut fell and faded out") && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the rope is not shown cut\n", frameFile);
        return 1;
    }
    std::printf("the frame shows the rope cut\n");
    return 0;
}

int checkStone(const char* frameFile, unsigned width, unsigned height, const char* dumpFile, bool thrown)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    const Vec stone = findPos(dump, "    Actor \"stone\"");
    const Vec camera = findPos(dump, "camera pos");
    if (!stone.found || !camera.found || camera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the stone and the camera\n", dumpFile);
        return 1;
    }
    std::printf("stone at (%.3f, %.3f)\n", stone.x, stone.y);
    const bool placed = thrown ? std::fabs(stone.x - 11.2) >= 1.0 : std::fabs(stone.x - 11.2) <= 0.5;
    bool ok = report(std::fabs(stone.y - 0.5) <= 0.05 && placed,
                     thrown ? "the stone lies on the ground away from where it lay"
                            : "the stone lies on the ground where it fell");
    const Projection view = cameraView(camera, width, height);
    const double drawnY = stone.y - 0.25;
    const Count grey =
        countColour(png, view, {150, 150, 150}, stone.x - 0.4, drawnY - 0.4, stone.x + 0.4, drawnY + 0.4);
    std::printf("stone: %u pixels where it lies, %u elsewhere\n", grey.inside, grey.outside);
    ok = report(grey.inside >= 200 && grey.outside == 0, "the stone is drawn where it lies") && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the stone is not shown at rest\n", frameFile);
        return 1;
    }
    std::printf("the frame shows the stone at rest on the ground\n");
    return 0;
}

int checkMenus(const char* titleFile, const char* mainFile, unsigned width, unsigned height)
{
    const ZOR::Test::PngFile title = ZOR::Test::readPngOfSize(titleFile, width, height);
    const ZOR::Test::PngFile main = ZOR::Test::readPngOfSize(mainFile, width, height);
    if (!title.ok || !main.ok)
        return 1;
    const Rgb titleColour{255, 214, 51};
    const Rgb labelColour{41, 20, 120};
    const PixelCount titleText = countInBox(title, titleColour, 0, 0, width, height / 2);
    std::printf("title: %u pixels in the top half, %u elsewhere\n", titleText.inside, titleText.outside);
    bool ok = report(titleText.inside >= 1000 && titleText.outside == 0, "the title page shows the game's title");
    const PixelCount start = countInBox(title, labelColour, 0, height * 70 / 100, width, height * 85 / 100);
    std::printf("start button's label: %u pixels in its band, %u elsewhere\n", start.inside, start.outside);
    ok = report(start.inside >= 300 && start.outside == 0, "the start button shows its label") && ok;
    const PixelCount play = countInBox(main, labelColour, width * 2 / 5, height * 2 / 5, width * 3 / 5, height * 3 / 5);
    std::printf("\"Play\" label: %u pixels in the middle, %u elsewhere, %u runs of columns\n", play.inside,
                play.outside, play.columnRuns);
    ok = report(play.inside >= 200 && play.outside == 0 && play.columnRuns >= 3,
                "the main page's \"Play\" item shows its label") &&
         ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s, %s: the menus do not show their texts\n", titleFile, mainFile);
        return 1;
    }
    std::printf("the menus show their texts\n");
    return 0;
}

// A page's mark: its colour in a box given in hundredths of the width and
// height.
struct PageMark
{
    const char* what;
    Rgb colour;
    unsigned x0, y0, x1, y1;
};

int checkPages(const char* framesDir, unsigned width, unsigned height)
{
    const PageMark play{"the main page's \"Play\" label", {41, 20, 120}, 40, 40, 60, 60};
    const PageMark banner{"the social banner's title", {217, 64, 115}, 75, 0, 100, 30};
    const PageMark options{"the options page's title", {153, 26, 26}, 25, 5, 75, 25};
    const PageMark help{"the help page's title", {51, 102, 204}, 25, 5, 75, 25};
    const PageMark credits{"the credits page's title", {140, 51, 153}, 25, 5, 75, 25};
    const PageMark accounts{"the social connection page's title", {115, 89, 26}, 25, 5, 75, 25};
    const PageMark artworks{"the artworks page's title", {204, 115, 0}, 25, 5, 75, 25};
    const PageMark social{"the social page's title", {0, 128, 128}, 25, 5, 75, 25};
    const PageMark* const all[] = {&play, &banner, &options, &help, &credits, &accounts, &artworks, &social};
    struct Shown
    {
        unsigned frame;
        const char* page;
        std::vector<const PageMark*> marks;
    };
    const Shown frames[] = {
        {320, "main page", {&play, &banner}},
        {340, "options", {&options}},
        {360, "help", {&help}},
        {380, "options, back from the help", {&options}},
        {400, "credits", {&credits}},
        {420, "credits, closed too early to skip", {&credits}},
        {840, "credits, closed once the skip is allowed: the tip", {&credits}},
        {860, "options, back from the credits", {&options}},
        {880, "social connection page", {&accounts}},
        {900, "options, back from the social connection page", {&options}},
        {920, "main page, back from the options", {&play, &banner}},
        {940, "artworks", {&artworks}},
        {960, "main page, back from the artworks", {&play, &banner}},
        {980, "social page", {&social}},
        {1000, "main page, back from the social page", {&play, &banner}},
    };
    bool ok = true;
    for (const Shown& shown : frames)
    {
        char file[1024];
        std::snprintf(file, sizeof file, "%s/frame_%06u.png", framesDir, shown.frame);
        const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(file, width, height);
        if (!png.ok)
            return 1;
        std::printf("frame %u, %s:\n", shown.frame, shown.page);
        for (const PageMark* mark : all)
        {
            const bool expected = std::find(shown.marks.begin(), shown.marks.end(), mark) != shown.marks.end();
            const PixelCount count = countInBox(png, mark->colour, width * mark->x0 / 100, height * mark->y0 / 100,
                                                width * mark->x1 / 100, height * mark->y1 / 100);
            if (!expected)
            {
                if (count.inside + count.outside != 0)
                {
                    std::printf("  %s: %u pixels\n", mark->what, count.inside + count.outside);
                    ok = report(false, "a page that is not shown is drawn") && ok;
                }
                continue;
            }
            std::printf("  %s: %u pixels in its place, %u elsewhere, %u runs of columns\n", mark->what, count.inside,
                        count.outside, count.columnRuns);
            ok = report(count.inside >= 300 && count.outside == 0 && count.columnRuns >= 3, mark->what) && ok;
        }
    }
    if (!ok)
    {
        std::fprintf(stderr, "%s: the taps do not lead through the front end's pages\n", framesDir);
        return 1;
    }
    std::printf("each tap shows its page\n");
    return 0;
}

int checkMissions(const char* frameFile, unsigned width, unsigned height)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const PixelCount title =
        countInBox(png, {51, 115, 191}, width * 25 / 100, height * 5 / 100, width * 75 / 100, height * 25 / 100);
    const PixelCount play =
        countInBox(png, {41, 20, 120}, width * 40 / 100, height * 40 / 100, width * 60 / 100, height * 60 / 100);
    std::printf("the mission map's title: %u pixels in its place, %u elsewhere, %u runs of columns; \"Play\": %u\n",
                title.inside, title.outside, title.columnRuns, play.inside + play.outside);
    bool ok = report(title.inside >= 300 && title.outside == 0 && title.columnRuns >= 3, "the mission map's title");
    ok = report(play.inside + play.outside == 0, "the main page is gone") && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: \"Play\" with a save does not open the mission map\n", frameFile);
        return 1;
    }
    std::printf("\"Play\" with a save opens the mission map\n");
    return 0;
}

// With --bubble, the default run's frame: the tutorial bubble (pale yellow,
// 2.8 x 0.9 units round its place) hangs over the player's head and shows
// its hint ("Tap to walk") in its dark green (0, 89, 61): at least 150
// pixels inside the bubble in at least five runs of columns (letters), none
// elsewhere; and the comic text box (its actor "comic_caption") prints its
// line in cyan around its place.
int checkBubble(const char* frameFile, unsigned width, unsigned height, const char* dumpFile)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    const Vec player = findPos(dump, "player \"player\"");
    const Vec bubble = findPos(dump, "    Actor \"tuto_bubble\"");
    const Vec caption = findPos(dump, "    Actor \"comic_caption\"");
    const Vec camera = findPos(dump, "camera pos");
    if (!player.found || !bubble.found || !caption.found || !camera.found || camera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the player, the bubble, the caption and the camera\n",
                     dumpFile);
        return 1;
    }
    std::printf("player at (%.3f, %.3f), bubble at (%.3f, %.3f), caption at (%.3f, %.3f)\n", player.x, player.y,
                bubble.x, bubble.y, caption.x, caption.y);
    bool ok = report(std::fabs(bubble.x - player.x) <= 0.01 && std::fabs(bubble.y - (player.y + 3.0)) <= 0.01,
                     "the bubble follows the player, 3 units above him");
    const Projection view = cameraView(camera, width, height);
    const Count pale =
        countColour(png, view, {250, 250, 170}, bubble.x - 1.5, bubble.y - 0.5, bubble.x + 1.5, bubble.y + 0.5);
    std::printf("bubble: %u pixels over the player's head, %u elsewhere\n", pale.inside, pale.outside);
    ok = report(pale.inside >= 1500 && pale.outside == 0, "the bubble is drawn over the player's head") && ok;
    // The bubble's box in pixels (rows grow downwards).
    const auto column = [&view](double x)
    { return static_cast<unsigned>(std::max(0.0, (x - view.camera.x) * view.k + view.width / 2.0)); };
    const auto row = [&view](double y)
    { return static_cast<unsigned>(std::max(0.0, (view.camera.y - y) * view.k + view.height / 2.0)); };
    const PixelCount hint = countInBox(png, {0, 89, 61}, column(bubble.x - 1.4), row(bubble.y + 0.45),
                                       column(bubble.x + 1.4), row(bubble.y - 0.45));
    std::printf("bubble's hint: %u pixels inside it in %u runs of columns, %u elsewhere\n", hint.inside,
                hint.columnRuns, hint.outside);
    ok =
        report(hint.inside >= 150 && hint.columnRuns >= 5 && hint.outside == 0, "the bubble shows its hint text") && ok;
    const Count cyan =
        countColour(png, view, {20, 240, 240}, caption.x - 3.5, caption.y - 0.6, caption.x + 3.5, caption.y + 0.6);
    std::printf("caption: %u cyan pixels around its place, %u elsewhere\n", cyan.inside, cyan.outside);
    ok = report(cyan.inside >= 300 && cyan.outside == 0, "the comic text box prints its line") && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the bubble and the comic text are not shown as described\n", frameFile);
        return 1;
    }
    std::printf("the frame shows the bubble over the player and the comic text box's line\n");
    return 0;
}
// With --balloon, the default run's frame: the player's speech balloon with
// his first line partly revealed.
int checkBalloon(const char* frameFile, unsigned width, unsigned height, const char* dumpFile)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    const Vec player = findPos(dump, "player \"player\"");
    const Vec camera = findPos(dump, "camera pos");
    if (!player.found || !camera.found || camera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the player and the camera\n", dumpFile);
        return 1;
    }
    const Projection view = cameraView(camera, width, height);
    const double bx = player.x - 6.2, by = player.y + 5.0;
    const Rgb pink{250, 200, 220}, plum{140, 13, 89};
    const Count box = countColour(png, view, pink, bx - 4.0, by - 1.5, bx + 4.0, by + 1.5);
    std::printf("balloon: %u pink pixels around (%.3f, %.3f), %u elsewhere\n", box.inside, bx, by, box.outside);
    bool ok = report(box.inside >= 5000 && box.outside == 0, "the player's speech balloon is drawn beside him");
    // The box's edges, then its ink by rows.
    unsigned left = png.width, top = png.height, right = 0, bottom = 0;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, pink))
                continue;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
    unsigned inkUpper = 0, inkLowest = 0;
    if (left <= right && top <= bottom)
    {
        const PixelCount upper = countInBox(png, plum, left, top, right + 1, top + (bottom - top) / 2);
        const PixelCount lowest = countInBox(png, plum, left, bottom - (bottom - top) / 3, right + 1, bottom + 1);
        inkUpper = upper.inside;
        inkLowest = lowest.inside;
    }
    std::printf("line: %u ink pixels in the upper half of the balloon, %u in its lower third\n", inkUpper, inkLowest);
    ok = report(inkUpper >= 100 && inkLowest == 0, "the first line is partly revealed") && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the player's speech balloon is not shown as described\n", frameFile);
        return 1;
    }
    std::printf("the frame shows the player's speech balloon with his first line partly revealed\n");
    return 0;
}

// With --crate, a run that has the player grab the crate on its rail right
// of the first checkpoint and push it one step (tests/data/host/crate_push.txt):
// the crate starts at x 15, its rail steps by 1 unit to its end at 16. The
// dump places the crate (its actor "crate") on that next step, within 0.1,
// with the player left of it; the frame shows the crate's green
// (90, 255, 160) around it and nowhere else, its right edge at the dumped
// crate's (within 0.1) and one step right of where it started (at least 0.8
// right of 15.5).
int checkCrate(const char* frameFile, unsigned width, unsigned height, const char* dumpFile)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    const Vec crate = findPos(dump, "    Actor \"crate\"");
    const Vec player = findPos(dump, "player \"player\"");
    const Vec camera = findPos(dump, "camera pos");
    if (!crate.found || !player.found || !camera.found || camera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the crate, the player and the camera\n", dumpFile);
        return 1;
    }
    const double start = 15.0, step = 1.0;
    std::printf("crate at (%.3f, %.3f), player at (%.3f, %.3f)\n", crate.x, crate.y, player.x, player.y);
    bool ok = report(std::fabs(crate.x - (start + step)) <= 0.1 && player.x < crate.x,
                     "the player pushed the crate one step along its rail");
    const Projection view = cameraView(camera, width, height);
    const Rgb green{90, 255, 160};
    unsigned inside = 0, outside = 0;
    double left = 1e9, right = -1e9;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, green))
                continue;
            const double x = view.worldX(px), y = view.worldY(py);
            if (std::fabs(x - crate.x) > 1.0 || std::fabs(y - crate.y) > 1.0)
            {
                ++outside;
                continue;
            }
            ++inside;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    std::printf("crate: %u pixels around it, %u elsewhere; drawn from x %.3f to %.3f\n", inside, outside, left, right);
    ok = report(inside >= 400 && outside == 0 && std::fabs(right - (crate.x + 0.5)) <= 0.1 &&
                    right - (start + 0.5) >= step - 0.2,
                "the crate is drawn one step right of its start") &&
         ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the crate is not shown pushed as described\n", frameFile);
        return 1;
    }
    std::printf("the frame shows the crate pushed by one step\n");
    return 0;
}

// The breakable stack (its actor "breakable_stack" in the dump) shows the
// 2 x 2 block printed into it, at least MIN_CELLS of its four cells filled,
// and its yellow nowhere else. The stack stands one unit farther from the
// camera than the plane the view maps (so that nothing on the walk runs into
// it, and it hides no one): its points are brought onto that plane by the
// perspective first. The guard roaming in front of it (x 8.2 to 11.5) may
// hide a column of it in a frame.
bool stackShown(const ZOR::Test::PngFile& png, const Projection& view, const Vec& camera, const std::string& dump,
                unsigned minCells)
{
    const Vec stack = findPos(dump, "    Actor \"breakable_stack\"");
    const double stackScale = camera.z > stack.z ? camera.z / (camera.z - stack.z) : 1.0;
    const auto onPlaneX = [&](double x) { return camera.x + (x - camera.x) * stackScale; };
    const auto onPlaneY = [&](double y) { return camera.y + (y - camera.y) * stackScale; };
    const Rgb stackYellow{250, 220, 40};
    const Count stackBoxes = countColour(png, view, stackYellow, onPlaneX(stack.x - 0.5), onPlaneY(stack.y - 0.5),
                                         onPlaneX(stack.x + 2.5), onPlaneY(stack.y + 2.5));
    unsigned stackCellsFilled = 0;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
        {
            const Count cell = countColour(png, view, stackYellow, onPlaneX(stack.x + col), onPlaneY(stack.y + row),
                                           onPlaneX(stack.x + col + 1.0), onPlaneY(stack.y + row + 1.0));
            const double cellPixels = view.k * stackScale * view.k * stackScale;
            stackCellsFilled += cell.inside >= 0.5 * cellPixels ? 1 : 0;
        }
    std::printf("breakable stack: %s, %u yellow pixels on its block (%u of 4 cells filled), %u elsewhere\n",
                stack.found ? "placed" : "missing", stackBoxes.inside, stackCellsFilled, stackBoxes.outside);
    return report(stack.found && stackCellsFilled >= minCells && stackBoxes.outside == 0,
                  "the breakable stack shows its printed block");
}

// The message box of the frame: its panel, and its texts in the labels'
// indigo in its bands, inside it only; the buttons' labels one in each half
// of the bottom band, or a single one in its middle fifth and none beside.
bool messageBoxShown(const ZOR::Test::PngFile& png, unsigned width, unsigned height, bool singleButton)
{
    const unsigned x0 = width * 15 / 100, x1 = width * 85 / 100;
    const unsigned y0 = height * 278 / 1000, y1 = height * 722 / 1000;
    const PixelCount white = countInBox(png, Rgb{255, 255, 255}, x0, y0, x1, y1);
    const unsigned panelArea = (x1 - x0) * (y1 - y0);
    std::printf("panel: %u white pixels of %u\n", white.inside, panelArea);
    bool ok = report(white.inside * 10 >= panelArea * 9, "the message's panel is drawn");
    const Rgb labelColour{41, 20, 120};
    const PixelCount all = countInBox(png, labelColour, x0, y0, x1, y1);
    std::printf("texts: %u pixels in the panel, %u elsewhere\n", all.inside, all.outside);
    ok = report(all.outside == 0, "the texts are drawn in the panel only") && ok;
    struct Band
    {
        const char* what;
        unsigned left, right, top, bottom;
        unsigned minPixels, minRuns;
    };
    const unsigned middle = width / 2;
    const unsigned buttonTop = height * 58 / 100, buttonBottom = height * 68 / 100;
    std::vector<Band> bands = {
        {"the title", x0, x1, height * 31 / 100, height * 38 / 100, 150, 5},
        {"the message", x0, x1, height * 43 / 100, height * 52 / 100, 150, 5},
    };
    if (singleButton)
        bands.push_back({"the button's label", width * 2 / 5, width * 3 / 5, buttonTop, buttonBottom, 100, 2});
    else
    {
        bands.push_back({"the first button's label", x0, middle, buttonTop, buttonBottom, 150, 5});
        bands.push_back({"the second button's label", middle, x1, buttonTop, buttonBottom, 150, 5});
    }
    for (const Band& band : bands)
    {
        const PixelCount text = countInBox(png, labelColour, band.left, band.top, band.right, band.bottom);
        std::printf("%s: %u pixels, %u runs of columns\n", band.what, text.inside, text.columnRuns);
        const std::string what = std::string(band.what) + " shows as letters";
        ok = report(text.inside >= band.minPixels && text.columnRuns >= band.minRuns, what.c_str()) && ok;
    }
    if (singleButton)
    {
        const PixelCount buttons = countInBox(png, labelColour, x0, buttonTop, x1, buttonBottom);
        const PixelCount single = countInBox(png, labelColour, width * 2 / 5, buttonTop, width * 3 / 5, buttonBottom);
        ok = report(buttons.inside == single.inside, "no other button's label is drawn") && ok;
    }
    return ok;
}

int checkMessage(const char* frameFile, unsigned width, unsigned height)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    if (!messageBoxShown(png, width, height, false))
    {
        std::fprintf(stderr, "%s: the message is not shown with its texts\n", frameFile);
        return 1;
    }
    std::printf("the message shows its texts\n");
    return 0;
}

// The dump shows the message menu's field (its actor named "msg_<field>")
// active with that text.
bool messageFieldSays(const std::string& dump, const char* field, const char* text)
{
    const std::regex line(std::string("\n    Actor \"msg_") + field +
                          "[^\"]*\" #[0-9]+ range [a-z]+ active pos \\([^)]*\\) text \"" + text + "\"\n");
    const bool found = std::regex_search(dump, line);
    std::printf("message %s: %s\"%s\"\n", field, found ? "" : "not ", text);
    return report(found, (std::string("the message's ") + field + " says \"" + text + "\"").c_str());
}

int checkNotErased(const char* frameFile, unsigned width, unsigned height, const char* dumpFile, const char* save)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    bool ok = messageBoxShown(png, width, height, true);
    ok = messageFieldSays(dump, "title", "Save failed") && ok;
    ok = messageFieldSays(dump, "text", "The save could not be erased.") && ok;
    ok = messageFieldSays(dump, "button", "OK") && ok;
    std::error_code error;
    ok = report(std::filesystem::is_directory(save, error), "the folder in the save's place is still there") && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the erase that failed is not told\n", frameFile);
        return 1;
    }
    std::printf("the message tells that the save could not be erased\n");
    return 0;
}

// A save file whole: its header's magic and a data size that is the rest of
// the file.
bool wholeSave(const char* saveFile)
{
    std::ifstream in(saveFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto le32 = [&](size_t at)
    {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 2])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 3])) << 24);
    };
    constexpr size_t HeaderSize = 280;
    const bool whole = bytes.size() > HeaderSize && le32(0) == 0x4201u && le32(276) == bytes.size() - HeaderSize;
    std::printf("save: %zu bytes%s\n", bytes.size(), whole ? ", whole" : ", not a whole save");
    return report(whole, "the save left is whole");
}

bool gameplayAt(const std::string& dump, const char* checkpoint, const char* which)
{
    const std::string line = std::string("\ncheckpoint: ") + checkpoint + "\n";
    bool ok = report(dump.find("\ngame screen: LKF_GS_Gameplay\n") != std::string::npos,
                     (std::string(which) + ": the gameplay screen runs").c_str());
    return report(dump.find(line) != std::string::npos,
                  (std::string(which) + ": at the checkpoint \"" + checkpoint + "\"").c_str()) &&
           ok;
}

int checkAgain(const char* firstFile, const char* againFile, const char* saveFile, const char* frameFile,
               unsigned width, unsigned height)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string first = readText(firstFile);
    const std::string again = readText(againFile);
    bool ok = gameplayAt(first, "bridge", "the first run");
    ok = gameplayAt(again, "bridge", "the second run") && ok;
    const Vec firstPlayer = findPos(first, "player \"player\"");
    const Vec againPlayer = findPos(again, "player \"player\"");
    std::printf("player: x %.3f after the first run, %.3f after the second\n", firstPlayer.x, againPlayer.x);
    ok = report(firstPlayer.found && againPlayer.found && againPlayer.x >= firstPlayer.x + 3.0,
                "the second run went on from the saved checkpoint") &&
         ok;
    ok = wholeSave(saveFile) && ok;
    // The level loaded again with the saved checkpoint's data: what the save
    // point recorded brings back what the first run showed, the stack's
    // block printed at start among it.
    const Vec camera = findPos(again, "camera pos");
    ok = report(camera.found && camera.z > 0.0, "the second run's dump places the camera") && ok;
    if (camera.found && camera.z > 0.0)
        ok = stackShown(png, cameraView(camera, width, height), camera, again, 2) && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the saved game did not play again from its checkpoint\n", againFile);
        return 1;
    }
    std::printf("the saved game plays again\n");
    return 0;
}

int checkNewGame(const char* dumpFile, const char* saveFile)
{
    bool ok = gameplayAt(readText(dumpFile), "start", "the run");
    ok = wholeSave(saveFile) && ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: no new game after the damaged save\n", dumpFile);
        return 1;
    }
    std::printf("a new game runs\n");
    return 0;
}

int checkStart(const char* frameFile, unsigned width, unsigned height, const char* dumpFile)
{
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(frameFile, width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(dumpFile);
    const Vec start = findPos(dump, "    Actor \"start\"");
    const Vec endCamera = findPos(dump, "camera pos");
    if (!start.found || !endCamera.found || endCamera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the first checkpoint and the camera\n", dumpFile);
        return 1;
    }
    const Vec player{start.x, 0.5, 0.0, true};
    const Vec camera{start.x, endCamera.y, endCamera.z, true};
    std::printf("first checkpoint at (%.3f, %.3f), camera at (%.3f, %.3f, %.3f)\n", start.x, start.y, camera.x,
                camera.y, camera.z);
    const Projection view = cameraView(camera, width, height);
    if (!shirtShown(png, view, player, "the player is drawn at the first checkpoint"))
    {
        std::fprintf(stderr, "%s: the player is not shown at the first checkpoint\n", frameFile);
        return 1;
    }
    std::printf("the frame shows the player at the first checkpoint\n");
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--missions") == 0)
        return checkMissions(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                             static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    if (argc == 5 && std::strcmp(argv[1], "--message") == 0)
        return checkMessage(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                            static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    if (argc == 7 && std::strcmp(argv[1], "--not-erased") == 0)
        return checkNotErased(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                              static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5], argv[6]);
    if (argc == 8 && std::strcmp(argv[1], "--again") == 0)
        return checkAgain(argv[2], argv[3], argv[4], argv[5], static_cast<unsigned>(std::strtoul(argv[6], nullptr, 10)),
                          static_cast<unsigned>(std::strtoul(argv[7], nullptr, 10)));
    if (argc == 4 && std::strcmp(argv[1], "--new-game") == 0)
        return checkNewGame(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "--pages") == 0)
        return checkPages(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                          static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    if (argc == 6 && std::strcmp(argv[1], "--menu") == 0)
        return checkMenus(argv[2], argv[3], static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)),
                          static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)));
    if (argc == 6 && std::strcmp(argv[1], "--lever") == 0)
        return checkLever(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                          static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5]);
    if (argc == 6 && std::strcmp(argv[1], "--plate") == 0)
        return checkPlate(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                          static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5]);
    if (argc == 6 && std::strcmp(argv[1], "--rope") == 0)
        return checkRopeCut(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                            static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5]);
    if (argc == 6 && (std::strcmp(argv[1], "--stone") == 0 || std::strcmp(argv[1], "--stone-thrown") == 0))
        return checkStone(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                          static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5],
                          std::strcmp(argv[1], "--stone-thrown") == 0);
    if (argc == 6 && std::strcmp(argv[1], "--bubble") == 0)
        return checkBubble(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                           static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5]);
    if (argc == 6 && std::strcmp(argv[1], "--balloon") == 0)
        return checkBalloon(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                            static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5]);
    if (argc == 6 && std::strcmp(argv[1], "--start") == 0)
        return checkStart(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                          static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5]);
    if (argc == 6 && std::strcmp(argv[1], "--crate") == 0)
        return checkCrate(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)),
                          static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)), argv[5]);
    if (argc != 6)
    {
        std::fprintf(stderr,
                     "usage: %s FRAME.png WIDTH HEIGHT DUMP.txt MIN_WALK\n"
                     "       %s --menu TITLE.png MAIN.png WIDTH HEIGHT\n"
                     "       %s --lever FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --rope FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --plate FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --stone FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --stone-thrown FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --bubble FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --crate FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --balloon FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --message FRAME.png WIDTH HEIGHT\n"
                     "       %s --not-erased FRAME.png WIDTH HEIGHT DUMP.txt SAVE\n"
                     "       %s --again FIRST.txt AGAIN.txt SAVE FRAME.png WIDTH HEIGHT\n"
                     "       %s --new-game DUMP.txt SAVE\n"
                     "       %s --start FRAME.png WIDTH HEIGHT DUMP.txt\n"
                     "       %s --pages FRAMES_DIR WIDTH HEIGHT\n"
                     "       %s --missions FRAME.png WIDTH HEIGHT\n",
                     argv[0], argv[0], argv[0], argv[0], argv[0], argv[0], argv[0], argv[0], argv[0], argv[0], argv[0],
                     argv[0], argv[0], argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    const unsigned width = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const unsigned height = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    const ZOR::Test::PngFile png = ZOR::Test::readPngOfSize(argv[1], width, height);
    if (!png.ok)
        return 1;
    const std::string dump = readText(argv[4]);
    const double minWalk = std::strtod(argv[5], nullptr);

    bool ok = report(dump.find("\ngame screen: LKF_GS_Gameplay\n") != std::string::npos, "the gameplay screen runs");
    ok = report(dump.find("\ncheckpoint: bridge\n") != std::string::npos, "the walk reached the second checkpoint") &&
         ok;
    const bool stamped = std::regex_search(dump, std::regex("_[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}"));
    ok = report(!stamped, "the dump holds no date and time") && ok;
    const Vec player = findPos(dump, "player \"player\"");
    const Vec dog = findPos(dump, "dog \"dog\"");
    const Vec walker = findPos(dump, "    Actor \"walker\"");
    const Vec critter = findPos(dump, "    Actor \"critter\"");
    const Vec camera = findPos(dump, "camera pos");
    if (!player.found || !dog.found || !camera.found || camera.z <= 0.0)
    {
        std::fprintf(stderr, "%s: the dump does not place the player, the dog and the camera\n", argv[4]);
        return 1;
    }
    std::printf("player at (%.3f, %.3f), dog at (%.3f, %.3f), camera at (%.3f, %.3f, %.3f)\n", player.x, player.y,
                dog.x, dog.y, camera.x, camera.y, camera.z);
    ok = report(player.x - 10.0 >= minWalk && std::fabs(player.y - 0.5) <= 0.5,
                "the player walked right along the ground from the first checkpoint") &&
         ok;
    if (walker.found)
        std::printf("walker at (%.3f, %.3f)\n", walker.x, walker.y);
    ok = report(walker.found && std::fabs(walker.x - player.x) <= 1.5 && std::fabs(walker.y - 0.5) <= 0.5,
                "the walker walked to the player along the ground") &&
         ok;

    if (critter.found)
        std::printf("critter at (%.3f, %.3f)\n", critter.x, critter.y);
    ok = report(critter.found && std::fabs(critter.x - 19.5) >= 0.5 && critter.x >= 15.0 && critter.x <= 22.0 &&
                    std::fabs(critter.y - 0.5) <= 0.5,
                "the critter roamed the ground near its start") &&
         ok;

    const Projection view = cameraView(camera, width, height);
    ok = shirtShown(png, view, player, "the player is drawn where he stands") && ok;
    const Count fur = countColour(png, view, {215, 170, 110}, dog.x - 2.0, dog.y - 1.5, dog.x + 2.0, dog.y + 1.5);
    std::printf("dog's fur: %u pixels around it, %u elsewhere\n", fur.inside, fur.outside);
    ok = report(fur.inside >= 150 && fur.outside == 0, "the dog is drawn where it stands") && ok;
    const Count teal =
        countColour(png, view, {0, 200, 170}, walker.x - 2.0, walker.y - 1.0, walker.x + 2.0, walker.y + 2.5);
    std::printf("walker's teal: %u pixels around it, %u elsewhere\n", teal.inside, teal.outside);
    ok = report(teal.inside >= 150 && teal.outside == 0, "the walker is drawn where it stands") && ok;
    const Vec rope = findPos(dump, "    Actor \"rope\"");
    const Count ribbon = countColour(png, view, {170, 90, 20}, rope.x - 0.5, rope.y - 4.0, rope.x + 0.5, rope.y + 0.2);
    const Count ropeEnd = countColour(png, view, {170, 90, 20}, rope.x - 0.5, rope.y - 3.6, rope.x + 0.5, rope.y - 2.6);
    std::printf("rope: %u pixels below its anchor (%u in its lowest unit), %u elsewhere\n", ribbon.inside,
                ropeEnd.inside, ribbon.outside);
    ok = report(rope.found && ribbon.inside >= 600 && ropeEnd.inside >= 100 && ribbon.outside == 0,
                "the rope hangs from its anchor as a ribbon") &&
         ok;
    const Count red =
        countColour(png, view, {170, 20, 30}, critter.x - 2.0, critter.y - 1.0, critter.x + 2.0, critter.y + 2.5);
    std::printf("critter's red: %u pixels around it, %u elsewhere\n", red.inside, red.outside);
    ok = report(red.inside >= 150 && red.outside == 0, "the critter is drawn where it stands") && ok;
    const Vec spawner = findPos(dump, "    Actor \"critter_spawner\"");
    const std::vector<Vec> spawned = findAllPos(dump, "    Actor \"_spawned_critter");
    bool spawnedOk = spawner.found && spawned.size() == 3;
    const Rgb violet{120, 20, 200};
    unsigned violetNear = 0;
    for (const Vec& one : spawned)
    {
        const Count drawn = countColour(png, view, violet, one.x - 2.0, one.y - 1.0, one.x + 2.0, one.y + 2.5);
        std::printf("spawned critter at (%.3f, %.3f): %u violet pixels around it\n", one.x, one.y, drawn.inside);
        spawnedOk = spawnedOk && one.found && std::fabs(one.y - 0.5) <= 0.5 && std::fabs(one.x - spawner.x) <= 6.0 &&
                    drawn.inside >= 100;
        violetNear += drawn.inside;
    }
    // Pixels away from all of them: those of the whole frame not counted
    // near any (boxes may overlap, so count each pixel once).
    unsigned violetAway = 0;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, violet))
                continue;
            const double x = view.worldX(px), y = view.worldY(py);
            bool nearOne = false;
            for (const Vec& one : spawned)
                nearOne = nearOne || (x >= one.x - 2.0 && x <= one.x + 2.0 && y >= one.y - 1.0 && y <= one.y + 2.5);
            violetAway += nearOne ? 0 : 1;
        }
    std::printf("critter spawner: %s, %zu spawned critter(s), %u violet pixels away from them\n",
                spawner.found ? "placed" : "missing", spawned.size(), violetAway);
    ok = report(spawnedOk && violetNear > 0 && violetAway == 0,
                "the spawner's three critters stand on the ground and are drawn there") &&
         ok;
    // They walk in front of the ground frieze: their legs show over its
    // green top, which is drawn from about 0.15 to 0.5 above the ground line.
    bool spawnedOverGround = !spawned.empty();
    for (const Vec& one : spawned)
    {
        const Count legs = countColour(png, view, violet, one.x - 1.0, 0.15, one.x + 1.0, 0.45);
        std::printf("spawned critter at (%.3f, %.3f): %u violet pixels over the ground's green top\n", one.x, one.y,
                    legs.inside);
        spawnedOverGround = spawnedOverGround && legs.inside >= 20;
    }
    ok = report(spawnedOverGround, "the spawned critters walk in front of the ground") && ok;
    const Vec pool = findPos(dump, "    Actor \"fluid_pool\"");
    const Count water = countWater(png, view, pool.x - 0.5, pool.y - 0.5, pool.x + 3.25, pool.y + 3.0);
    std::printf("water pool: %s, %u pixels in it, %u elsewhere\n", pool.found ? "placed" : "missing", water.inside,
                water.outside);
    ok = report(pool.found && water.inside >= 150 && water.outside == 0, "the water pool shows its particles") && ok;
    const Count flowed = countWater(png, view, pool.x + 1.5, pool.y - 0.5, pool.x + 3.25, pool.y + 3.0);
    std::printf("water pool: %u pixels 1.5 units or more right of its corner\n", flowed.inside);
    ok = report(flowed.inside >= 50, "the pool's water flowed away from its left wall") && ok;
    const Vec guard = findPos(dump, "    Actor \"guard\"");
    if (guard.found)
        std::printf("guard at (%.3f, %.3f)\n", guard.x, guard.y);
    ok = report(guard.found && std::fabs(guard.x - 9.85) > 0.3 && guard.x > 8.2 + 0.15 && guard.x < 11.5 - 0.15 &&
                    std::fabs(guard.y - 0.5) <= 0.5,
                "the guard is walking between its roaming limits") &&
         ok;
    const Count slate =
        countColour(png, view, {90, 100, 150}, guard.x - 1.0, guard.y - 1.0, guard.x + 1.0, guard.y + 2.5);
    std::printf("guard's uniform: %u pixels around it, %u elsewhere\n", slate.inside, slate.outside);
    ok = report(slate.inside >= 150 && slate.outside == 0, "the guard is drawn where it walks") && ok;
    const Vec fire = findPos(dump, "    Actor \"fire_patch\"");
    const Count flames = countColour(png, view, {255, 96, 0}, fire.x - 0.2, fire.y - 0.7, fire.x + 3.2, fire.y + 0.7);
    const Count flamesEnd =
        countColour(png, view, {255, 96, 0}, fire.x + 2.0, fire.y - 0.7, fire.x + 3.2, fire.y + 0.7);
    std::printf("fire patch: %s, %u flame pixels along it (%u in its last unit), %u elsewhere\n",
                fire.found ? "placed" : "missing", flames.inside, flamesEnd.inside, flames.outside);
    ok = report(fire.found && flames.inside >= 1500 && flamesEnd.inside >= 300 && flames.outside == 0,
                "the fire patch burns along its whole length") &&
         ok;
    const Vec reusedFire = findPos(dump, "    Actor \"reused_fire_patch\"");
    const Count reusedFlames = countColour(png, view, {255, 230, 120}, reusedFire.x - 0.2, reusedFire.y - 0.5,
                                           reusedFire.x + 1.2, reusedFire.y + 0.5);
    const Count reusedFlamesEnd = countColour(png, view, {255, 230, 120}, reusedFire.x + 0.5, reusedFire.y - 0.5,
                                              reusedFire.x + 1.2, reusedFire.y + 0.5);
    std::printf("reused fire patch: %s, %u flame pixels along it (%u in its second half), %u elsewhere\n",
                reusedFire.found ? "placed" : "missing", reusedFlames.inside, reusedFlamesEnd.inside,
                reusedFlames.outside);
    ok = report(reusedFire.found && reusedFlames.inside >= 600 && reusedFlamesEnd.inside >= 300 &&
                    reusedFlames.outside == 0,
                "the reused fire patch burns along its curve") &&
         ok;
    const Vec tree = findPos(dump, "    Actor \"bezier_tree\"");
    const Rgb bark = {100, 60, 20};
    const Count treeBark = countColour(png, view, bark, tree.x - 1.2, tree.y, tree.x + 1.2, tree.y + 3.0);
    const Count treeLeft = countColour(png, view, bark, tree.x - 1.2, tree.y + 1.7, tree.x - 0.3, tree.y + 3.0);
    const Count treeRight = countColour(png, view, bark, tree.x + 0.3, tree.y + 1.7, tree.x + 1.2, tree.y + 3.0);
    std::printf("bezier tree: %s, %u bark pixels (%u on its left sub-branch, %u on its right), %u elsewhere\n",
                tree.found ? "placed" : "missing", treeBark.inside, treeLeft.inside, treeRight.inside,
                treeBark.outside);
    ok = report(tree.found && treeBark.inside >= 1200 && treeLeft.inside >= 150 && treeRight.inside >= 150 &&
                    treeBark.outside == 0,
                "the bezier tree stands with its root and both sub-branches") &&
         ok;
    ok = stackShown(png, view, camera, dump, 4) && ok;
    const Vec launcher = findPos(dump, "    Actor \"bullet_launcher\"");
    const std::vector<Vec> bullets = findAllPos(dump, "    Actor \"bullet\"");
    const Rgb bulletYellow{255, 255, 0};
    bool bulletRisen = false;
    unsigned bulletPixels = 0, bulletAway = 0;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, bulletYellow))
                continue;
            const double x = view.worldX(px), y = view.worldY(py);
            bool nearOne = false;
            for (const Vec& one : bullets)
                nearOne = nearOne || (std::abs(x - one.x) <= 0.4 && std::abs(y - one.y) <= 0.4);
            ++(nearOne ? bulletPixels : bulletAway);
        }
    for (const Vec& one : bullets)
        bulletRisen = bulletRisen || (std::abs(one.x - launcher.x) <= 0.1 && one.y >= launcher.y + 1.5);
    std::printf("bullet launcher: %s, %zu bullet(s) out, %u yellow pixels on them, %u elsewhere\n",
                launcher.found ? "placed" : "missing", bullets.size(), bulletPixels, bulletAway);
    ok = report(launcher.found && bullets.size() == 1 && bulletRisen && bulletPixels >= 100 && bulletAway == 0,
                "the launcher's bullet flies up from it against gravity and is drawn there") &&
         ok;
    const Vec dig = findPos(dump, "    Actor \"dig_region\"");
    const Rgb earth{190, 110, 70};
    const Rgb band{180, 220, 120};
    const Count earthAll = countColour(png, view, earth, dig.x - 0.2, dig.y - 0.2, dig.x + 5.2, dig.y + 2.6);
    const Count earthAbove = countColour(png, view, earth, dig.x, dig.y + 1.6, dig.x + 5.0, dig.y + 2.4);
    const Count earthBelow = countColour(png, view, earth, dig.x, dig.y, dig.x + 5.0, dig.y + 0.9);
    const Count earthInTunnel = countColour(png, view, earth, dig.x + 0.2, dig.y + 1.1, dig.x + 4.8, dig.y + 1.4);
    const Count bandAll = countColour(png, view, band, dig.x - 0.2, dig.y - 0.2, dig.x + 5.2, dig.y + 2.6);
    const Count bandFloor = countColour(png, view, band, dig.x + 0.2, dig.y + 0.75, dig.x + 4.8, dig.y + 1.05);
    std::printf("dig region: %s, %u earth pixels (%u above the tunnel, %u below, %u in it, %u elsewhere), %u band "
                "pixels (%u along the tunnel's floor, %u elsewhere)\n",
                dig.found ? "placed" : "missing", earthAll.inside, earthAbove.inside, earthBelow.inside,
                earthInTunnel.inside, earthAll.outside, bandAll.inside, bandFloor.inside, bandAll.outside);
    ok = report(dig.found && earthAll.inside >= 8000 && earthAll.outside == 0 && earthAbove.inside >= 3000 &&
                    earthBelow.inside >= 3000 && earthInTunnel.inside == 0,
                "the dig region's earth is filled around the tunnel dug across it") &&
         ok;
    ok = report(dig.found && bandAll.inside >= 1500 && bandAll.outside == 0 && bandFloor.inside >= 800,
                "the dig region's border band runs along its contours") &&
         ok;
    const Count ground = countColour(png, view, {90, 170, 60}, -1e9, -1.5, 1e9, 1.5);
    std::printf("ground frieze: %u pixels of its green top near y 0\n", ground.inside);
    ok = report(ground.inside >= 1000, "the ground frieze carries them") && ok;
    unsigned showcase = 0;
    for (const Rgb& colour : {Rgb{220, 50, 40}, Rgb{40, 90, 210}, Rgb{50, 152, 254}, Rgb{254, 139, 24}})
        showcase += countColour(png, view, colour, 0.0, 0.0, -1.0, -1.0).outside;
    std::printf("showcase colours: %u pixels\n", showcase);
    ok = report(showcase == 0, "nothing of the showcase level is drawn") && ok;
    // The HUD's dog button, a white box in the bottom right corner of the
    // screen (the last quarter of the width and of the height).
    unsigned hudInside = 0, hudOutside = 0;
    unsigned hudLeft = png.width, hudTop = png.height, hudRight = 0, hudBottom = 0;
    for (unsigned py = 0; py < png.height; ++py)
        for (unsigned px = 0; px < png.width; ++px)
        {
            const size_t at = (static_cast<size_t>(py) * png.width + px) * 3;
            if (!near({png.rgb[at], png.rgb[at + 1], png.rgb[at + 2]}, {255, 255, 255}))
                continue;
            const bool corner = px >= png.width * 3 / 4 && py >= png.height * 3 / 4;
            ++(corner ? hudInside : hudOutside);
            if (corner)
            {
                hudLeft = std::min(hudLeft, px);
                hudRight = std::max(hudRight, px);
                hudTop = std::min(hudTop, py);
                hudBottom = std::max(hudBottom, py);
            }
        }
    // The button shows what it is: its mark, inside its edges.
    const PixelCount hudMark = countInBox(png, {120, 70, 30}, hudLeft, hudTop, hudRight + 1, hudBottom + 1);
    std::printf("HUD dog button: %u white pixels in the corner, %u elsewhere; its mark: %u pixels inside it, %u "
                "elsewhere\n",
                hudInside, hudOutside, hudMark.inside, hudMark.outside);
    ok = report(hudInside >= 1000 && hudOutside == 0, "the HUD shows its dog button") && ok;
    ok = report(hudMark.inside >= 300 && hudMark.outside == 0, "the dog button shows its mark") && ok;
    // The sequence at load walks the puppet from x 6 to the end of its
    // trajectory, 0.8 to the right, waving; its teal body is drawn there.
    const Vec puppet = findPos(dump, "    Actor \"puppet\"");
    const Count puppetBody =
        countColour(png, view, {40, 170, 160}, puppet.x - 2.0, puppet.y - 2.0, puppet.x + 2.0, puppet.y + 3.0);
    std::printf("puppet at (%.3f, %.3f): %u body pixels around it, %u elsewhere\n", puppet.x, puppet.y,
                puppetBody.inside, puppetBody.outside);
    ok = report(puppet.found && std::fabs(puppet.x - 6.8) <= 0.01 && std::fabs(puppet.y - 0.5) <= 0.01 &&
                    puppetBody.inside >= 20 && puppetBody.outside == 0,
                "the sequence walked the puppet to its trajectory's end, where it is drawn") &&
         ok;
    if (!ok)
    {
        std::fprintf(stderr, "%s: the game's first map is not shown as described\n", argv[1]);
        return 1;
    }
    std::printf("the frame shows the player, the dog, the walker, the guard, the critter, the spawned critters and "
                "the fire patch on the first map\n");
    return 0;
}
