#!/usr/bin/env python3
"""Tests of check-layers.py on small trees written for each case: the same
build files' shape as the project's (zor_layer() calls, a layer's extra
include folders, the host's targets), a few sources."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py")

LAYER_FUNCTION = """\
function(zor_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;SYSTEM_LIBS" ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
"""

LAYERS = """\
# core <- engine <- adapters (with platform) <- gameplay <- game; adapters <- mobile
zor_layer(zor_core DIRS src/core SYSTEM_LIBS Threads::Threads)
zor_layer(zor_platform DIRS src/platform DEPS zor_core SYSTEM_LIBS ${EGL_LIBRARY})
zor_layer(zor_engine DIRS src/engine DEPS zor_core)
zor_layer(zor_adapters DIRS src/adapters DEPS zor_engine zor_platform)
zor_layer(zor_gameplay DIRS src/gameplay DEPS zor_adapters)
zor_layer(zor_game DIRS src/LKF src/QD2 DEPS zor_gameplay)
set(news_classes extern/News/Classes)
zor_layer(zor_mobile DIRS MobileSDK/src src/online ${news_classes}
          DEPS zor_adapters SYSTEM_LIBS CURL::libcurl)
target_include_directories(zor_mobile PUBLIC ${PROJECT_SOURCE_DIR}/MobileSDK/src
                                              ${PROJECT_SOURCE_DIR}/${news_classes})
zor_layer(zor_app DIRS src/appFramework DEPS zor_gameplay zor_mobile)
add_subdirectory(host)
"""

HOST = """\
add_library(zor_host_keyboard STATIC HostKeyboard.cpp)
target_link_libraries(zor_host_keyboard PUBLIC zor_engine zor_platform)
add_executable(zor_host main.cpp)
target_link_libraries(zor_host PRIVATE zor_app zor_game zor_host_keyboard)
"""

# A tree whose includes all keep to the layers.
CLEAN = {
    "src/core/Types.h": "#pragma once\n",
    "src/core/Types.cpp": '#include "Types.h"\n#include "core/Types.h"\n#include <vector>\n',
    "src/platform/Shell.h": '#include "core/Types.h"\n',
    "src/engine/Actor.h": '#include "core/Types.h"\n#include "cJSON.h"\n',
    "src/adapters/Graphics.h": '#include "engine/Actor.h"\n#include "platform/Shell.h"\n',
    # Through adapters and engine.
    "src/gameplay/Player.h": '#include "core/Types.h"\n#include "../engine/Actor.h"\n',
    "src/LKF/Game.h": '#include "gameplay/Player.h"\n#include "QD2/Taken.h"\n',
    "src/QD2/Taken.h": "#pragma once\n",
    "MobileSDK/src/Sdk.h": '#include "adapters/Graphics.h"\n#include "News.h"\n',
    "src/online/Module.h": '#include "Sdk.h"\n',
    "extern/News/Classes/News.h": "#pragma once\n",
    "src/appFramework/App.h": '#include "LKF/../gameplay/Player.h"\n#include "Sdk.h"\n',
    "src/host/main.cpp": '#include "appFramework/App.h"\n#include "LKF/Game.h"\n',
    "src/host/HostKeyboard.cpp": '#include "engine/Actor.h"\n',
    # Tests may include any layer.
    "tests/engine/Actor_test.cpp": '#include "LKF/Game.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, layers=LAYERS):
        with tempfile.TemporaryDirectory() as root:
            tree = dict(CLEAN)
            tree.update(files)
            tree["cmake/ZorLayers.cmake"] = LAYER_FUNCTION
            tree["src/CMakeLists.txt"] = layers
            tree["src/host/CMakeLists.txt"] = HOST
            for path, text in tree.items():
                if text is None:
                    continue
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
            result = subprocess.run(
                [sys.executable, SCRIPT, "--root", root], capture_output=True, text=True, timeout=60
            )
            return result.returncode, result.stdout + result.stderr

    def test_includes_down_the_layers_pass(self):
        code, output = self.run_check({})
        self.assertEqual(code, 0, output)
        self.assertIn("all downwards", output)

    def test_each_include_out_of_the_layers_fails_naming_its_file_and_line(self):
        cases = [
            # (file, text, the line the check must print)
            ("src/engine/Scene.cpp", '#include "core/Types.h"\n#include "gameplay/Player.h"\n',
             'src/engine/Scene.cpp:2: zor_engine includes "gameplay/Player.h"'),
            ("src/core/Log.cpp", '#include "engine/Actor.h"\n', 'src/core/Log.cpp:1: zor_core includes'),
            # A folder's relative way up is the same edge.
            ("src/engine/Scene.cpp", '\n\n  #  include "../adapters/Graphics.h"\n',
             'src/engine/Scene.cpp:3: zor_engine includes "../adapters/Graphics.h" (src/adapters/Graphics.h)'),
            # Platform and engine sit side by side.
            ("src/platform/Files.cpp", '#include "engine/Actor.h"\n', "src/platform/Files.cpp:1: zor_platform"),
            # The mobile layer never reaches into the game or gameplay.
            ("src/online/Share.cpp", '#include "LKF/Game.h"\n', "src/online/Share.cpp:1: zor_mobile"),
            ("MobileSDK/src/Pad.cpp", '#include "gameplay/Player.h"\n', "MobileSDK/src/Pad.cpp:1: zor_mobile"),
            # A header found through the mobile layer's own include folders.
            ("src/adapters/Ads.cpp", '#include "Sdk.h"\n',
             'src/adapters/Ads.cpp:1: zor_adapters includes "Sdk.h" (MobileSDK/src/Sdk.h) of zor_mobile'),
            ("extern/News/Classes/Feed.cpp", '#include "appFramework/App.h"\n',
             "extern/News/Classes/Feed.cpp:1: zor_mobile"),
            # Nothing includes the host.
            ("src/appFramework/Start.cpp", '#include "host/main.cpp"\n', "src/appFramework/Start.cpp:1: zor_app"),
            # Library code never includes test code.
            ("src/gameplay/Debug.cpp", '#include "../../tests/engine/Actor_test.cpp"\n',
             "src/gameplay/Debug.cpp:1: includes"),
            # A source in a folder that no layer names.
            ("extern/Other/Lib.h", "#pragma once\n", "extern/Other/Lib.h: belongs to no layer"),
            ("src/engineTools/Tool.h", "#pragma once\n", "src/engineTools/Tool.h: belongs to no layer"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                code, output = self.run_check({path: text})
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)

    def test_includes_in_comments_and_literals_are_no_edges(self):
        text = (
            "// #include \"gameplay/Player.h\"\n"
            "/* a comment\n"
            "#include \"gameplay/Player.h\"\n"
            "*/\n"
            "const char* shader = R\"glsl(\n"
            "#include \"gameplay/Player.h\"\n"
            ")glsl\";\n"
            "int big = 1'000; /* a number's quote\n"
            "#include \"gameplay/Player.h\"\n"
            "*/\n"
            "char quote = '\"'; const char* text = \"/* not a comment\";\n"
            "#include \"gameplay/Player.h\"\n"
        )
        code, output = self.run_check({"src/engine/Scene.cpp": text})
        self.assertEqual(code, 1, output)
        self.assertIn("src/engine/Scene.cpp:12: zor_engine", output)
        self.assertEqual(output.count("zor_engine includes"), 1, output)

    def test_layers_that_cannot_be_read_fail_clearly(self):
        cases = [
            (LAYERS.replace("DIRS src/engine", "DIRS ${engine_folders}"), "cannot read the folder ${engine_folders}"),
            (LAYERS.replace("DIRS src/engine", "DIRS src/engines"), "the folder src/engines is not in the tree"),
            ("# no layers\n", "no zor_layer() call"),
        ]
        for layers, expected in cases:
            with self.subTest(expected=expected):
                code, output = self.run_check({}, layers=layers)
                self.assertEqual(code, 1, output)
                self.assertIn("check-layers: cannot read the layers", output)
                self.assertIn(expected, output)


if __name__ == "__main__":
    unittest.main()
