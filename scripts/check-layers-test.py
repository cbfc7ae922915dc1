#!/usr/bin/env python3
"""Tests of check-layers.py on small trees written for each case: the same
build files' shape as the project's (zor_layer() calls, a layer's extra
include folders, the host's targets, the layers' test programs and the
tests' and tools' include folders), a few sources and tests."""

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

TESTS = """\
add_library(zor_testsupport INTERFACE)
target_include_directories(zor_testsupport INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/support)
add_subdirectory(engine)
"""

TOOLS = """\
add_library(zor_cook STATIC cook/Writer.cpp)
target_include_directories(zor_cook PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
"""

# The layers' test programs, and the tools' tests (not a layer's).
TEST_PROGRAMS = {
    "tests/engine/CMakeLists.txt": "zor_test_layer(engine LIBS zor_engine)\n",
    "tests/adapters/CMakeLists.txt": "zor_test_layer(adapters LIBS zor_adapters)\n",
    "tests/gameplay/CMakeLists.txt": "zor_test_layer(gameplay LIBS zor_gameplay)\n",
    "tests/game/CMakeLists.txt": "zor_test_layer(game LIBS zor_game)\n",
    "tests/host/CMakeLists.txt": "zor_test_layer(host LIBS zor_app zor_game)\n",
    "tests/tools/CMakeLists.txt": "zor_test_layer(tools LIBS zor_cook zor_platform)\n",
}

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
    # An angled include of a system header, or of a layer's own header.
    "src/engine/Scene.h": "#include <vector>\n#include <engine/Actor.h>\n#include <core/Types.h>\n",
    "tools/cook/Writer.h": '#include "core/Types.h"\n',
    # Shared test support: a test reaches what it reaches.
    "tests/support/Bytes.h": '#include "core/Types.h"\n',
    "tests/support/PlayerScene.h": '#include "Bytes.h"\n#include "gameplay/Player.h"\n',
    "tests/support/HostScene.h": '#include "PlayerScene.h"\n#include "appFramework/App.h"\n',
    # A test includes its layer, the layers under it, their tests' files,
    # shared support and tools' headers that reach no higher.
    "tests/engine/scene/Scene_test.cpp": (
        '#include "../support/SceneFixture.h"\n#include "Bytes.h"\n#include "cook/Writer.h"\n'
        "#include <engine/Actor.h>\n#include <gtest/gtest.h>\n"
    ),
    "tests/engine/support/SceneFixture.h": '#include "engine/Scene.h"\n',
    "tests/adapters/gl/Draw_test.cpp": '#include "platform/Shell.h"\n#include "../../engine/support/SceneFixture.h"\n',
    "tests/gameplay/glplayer/PlayerDraw_test.cpp": '#include "PlayerScene.h"\n#include "adapters/Graphics.h"\n',
    "tests/game/level/Game_test.cpp": '#include "LKF/Game.h"\n#include "PlayerScene.h"\n',
    # The host's tests reach every layer; the tools' are not a layer's.
    "tests/host/flow/Flow_test.cpp": '#include "HostScene.h"\n#include "LKF/Game.h"\n#include "Sdk.h"\n',
    "tests/tools/cook/Cook_test.cpp": '#include "LKF/Game.h"\n#include "HostScene.h"\n',
}


class CheckLayersTest(unittest.TestCase):
    def run_check(self, files, layers=LAYERS):
        with tempfile.TemporaryDirectory() as root:
            tree = dict(CLEAN)
            tree.update(files)
            tree["cmake/ZorLayers.cmake"] = LAYER_FUNCTION
            tree["src/CMakeLists.txt"] = layers
            tree["src/host/CMakeLists.txt"] = HOST
            tree.setdefault("tests/CMakeLists.txt", TESTS)
            tree.setdefault("tools/CMakeLists.txt", TOOLS)
            for path, text in TEST_PROGRAMS.items():
                tree.setdefault(path, text)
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
            ("src/gameplay/Debug.cpp", '#include "../../tests/engine/scene/Scene_test.cpp"\n',
             "src/gameplay/Debug.cpp:1: includes"),
            # An angled include of the project's own folders is an edge too.
            ("src/engine/Scene.cpp", "#include <vector>\n#include <gameplay/Player.h>\n",
             "src/engine/Scene.cpp:2: zor_engine includes <gameplay/Player.h> (src/gameplay/Player.h) of zor_gameplay"),
            ("src/adapters/Ads.cpp", "#include <Sdk.h>\n", "src/adapters/Ads.cpp:1: zor_adapters includes <Sdk.h>"),
            # A source in a folder that no layer names.
            ("extern/Other/Lib.h", "#pragma once\n", "extern/Other/Lib.h: belongs to no layer"),
            ("src/engineTools/Tool.h", "#pragma once\n", "src/engineTools/Tool.h: belongs to no layer"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                code, output = self.run_check({path: text})
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)

    def test_each_test_include_above_its_layer_fails_naming_its_file_and_line(self):
        cases = [
            # (files, the line the check must print)
            ({"tests/engine/scene/Spawn_test.cpp": '#include "core/Types.h"\n#include "gameplay/Player.h"\n'},
             'tests/engine/scene/Spawn_test.cpp:2: a zor_engine test includes "gameplay/Player.h" '
             "(src/gameplay/Player.h), which is of zor_gameplay: zor_engine does not depend on it"),
            ({"tests/adapters/gl/Menu_test.cpp": "#include <gameplay/Player.h>\n"},
             "tests/adapters/gl/Menu_test.cpp:1: a zor_adapters test includes <gameplay/Player.h> "
             "(src/gameplay/Player.h), which is of zor_gameplay"),
            # Through shared test support, naming the way.
            ({"tests/engine/scene/Spawn_test.cpp": '#include "Bytes.h"\n#include "PlayerScene.h"\n'},
             'tests/engine/scene/Spawn_test.cpp:2: a zor_engine test includes "PlayerScene.h" '
             "(tests/support/PlayerScene.h), which reaches zor_gameplay "
             '(through tests/support/PlayerScene.h:2 "gameplay/Player.h")'),
            ({"tests/adapters/gl/Menu_test.cpp": '#include "HostScene.h"\n'},
             'which reaches zor_app (through tests/support/HostScene.h:2 "appFramework/App.h"), zor_gameplay '
             '(through tests/support/HostScene.h:1 "PlayerScene.h", '
             'tests/support/PlayerScene.h:2 "gameplay/Player.h")'),
            # Through a tool's header.
            ({"tools/cook/Writer.h": '#include "gameplay/Player.h"\n'},
             'tests/engine/scene/Scene_test.cpp:3: a zor_engine test includes "cook/Writer.h" (tools/cook/Writer.h), '
             'which reaches zor_gameplay (through tools/cook/Writer.h:1 "gameplay/Player.h")'),
            # A test file of a layer above, and a layer's own test support.
            ({"tests/gameplay/support/UIScene.h": "#pragma once\n",
              "tests/engine/scene/Menu_test.cpp": '#include "../../gameplay/support/UIScene.h"\n'},
             'tests/engine/scene/Menu_test.cpp:1: a zor_engine test includes "../../gameplay/support/UIScene.h" '
             "(tests/gameplay/support/UIScene.h), which is of zor_gameplay"),
            ({"tests/engine/support/SceneFixture.h": '#include "engine/Scene.h"\n#include "LKF/Game.h"\n'},
             'tests/engine/support/SceneFixture.h:2: a zor_engine test includes "LKF/Game.h"'),
            # A layer beside the test's is no more reachable than one above.
            ({"tests/game/level/Share_test.cpp": '#include "Sdk.h"\n'},
             'tests/game/level/Share_test.cpp:1: a zor_game test includes "Sdk.h" (MobileSDK/src/Sdk.h), '
             "which is of zor_mobile"),
        ]
        for files, expected in cases:
            with self.subTest(files=files):
                code, output = self.run_check(files)
                self.assertEqual(code, 1, output)
                self.assertIn(expected, output)
                self.assertEqual(output.count(" test includes "), 1, output)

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
            "#include <gameplay/Player.h>\n"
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
