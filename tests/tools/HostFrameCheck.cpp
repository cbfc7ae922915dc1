// Checks the run command's last frame: a PNG of the expected size whose
// pixels show the level's test primitives over the clear colour, i.e. at
// least three colours that each cover a visible part of the frame.
// Usage: zor_host_frame_check FRAME.png WIDTH HEIGHT

#include "PngTestReader.h"

#include <cstdio>
#include <cstdlib>
#include <map>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s FRAME.png WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const ZOR::Test::PngFile frame = ZOR::Test::readPngFile(argv[1]);
    const unsigned width = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
    const unsigned height = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    if (!frame.ok || frame.width != width || frame.height != height)
    {
        std::fprintf(stderr, "%s: not a %ux%u PNG\n", argv[1], width, height);
        return 1;
    }
    std::map<unsigned, unsigned> counts;
    for (size_t i = 0; i + 2 < frame.rgb.size(); i += 3)
        ++counts[(unsigned(frame.rgb[i]) << 16) | (unsigned(frame.rgb[i + 1]) << 8) | frame.rgb[i + 2]];
    // A colour counts when it covers at least 0.2% of the frame.
    const unsigned minimum = width * height / 500;
    unsigned visible = 0;
    for (const auto& entry : counts)
    {
        if (entry.second >= minimum)
        {
            ++visible;
            std::printf("colour %06X: %u pixels\n", entry.first, entry.second);
        }
    }
    if (visible < 3)
    {
        std::fprintf(stderr, "%s: only %u colour(s) cover the frame; the test primitives are not drawn\n", argv[1],
                     visible);
        return 1;
    }
    std::printf("%u colours cover the frame\n", visible);
    return 0;
}
