include(${CMAKE_CURRENT_LIST_DIR}/ZorUnity.cmake)

# One static library per layer. Sources are found by globbing the layer's
# folders, so adding a file needs no edit here.
function(zor_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;SYSTEM_LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    zor_unity(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS} ${L_SYSTEM_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS} ${L_SYSTEM_LIBS})
  endif()
endfunction()

# Test, fuzz-corpus and benchmark code is compiled with the test build's own
# options (ZOR_TEST_COMPILE_OPTIONS, -O0 in the sanitize preset): it is most of
# the build, and optimising gtest's expanded assertions buys nothing. Test
# programs also share the precompiled GoogleTest header (tests/CMakeLists.txt).
#
# In the sanitizer build their programs register only their own globals with
# AddressSanitizer (tests/support/SanitizerGlobals.h).
#
# Their programs record only the shared libraries they call (--as-needed): the
# layers link every system library any of their files needs (curl, SDL2, the
# sound and X libraries), and each test process would otherwise load,
# relocate and initialise them all, and the leak checker would scan their
# data at exit, for a test that calls none of them.
function(zor_test_code target)
  cmake_parse_arguments(C "GTEST" "" "" ${ARGN})
  if(ZOR_TEST_COMPILE_OPTIONS)
    target_compile_options(${target} PRIVATE ${ZOR_TEST_COMPILE_OPTIONS})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE LINKER:--as-needed)
    if(TARGET zor_sanitizer_globals)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:zor_sanitizer_globals>)
    endif()
  endif()
  if(C_GTEST AND TARGET zor_test_pch)
    target_precompile_headers(${target} REUSE_FROM zor_test_pch)
  endif()
endfunction()

# The environment of every test: intercept_tls_get_addr=0, because the
# sanitizer runtime takes a dynamic TLS block that malloc placed 16 bytes into a
# page for one with an old glibc header in front, reads a start and a size out
# of the allocator's chunk header and then scans that range at exit. Mesa's
# driver has such blocks on every thread, so now and then a GL test passed and
# then died in LeakSanitizer ("Tracer caught signal 11"). Without the
# interception the leak check does not scan dynamic TLS, which only dlopen'ed
# modules have here.
set(ZOR_TEST_ENVIRONMENT
    "ASAN_OPTIONS=detect_stack_use_after_return=0:detect_leaks=1:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "ZOR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")

# The labels of an area's tests: its layer, its name, and "gl" for areas whose
# name starts with "gl".
function(zor_test_labels var layer area)
  set(labels ${layer} ${area})
  if(area MATCHES "^gl")
    list(APPEND labels gl)
  endif()
  set(${var} "${labels}" PARENT_SCOPE)
endfunction()

# A test program of tests/<layer>: its files, compiled in unity batches, and
# its test list, read when the program is linked, in parallel with the rest of
# the build (read before the tests, PRE_TEST, ctest would run every program
# once, one after another, before the first test starts; the time limit allows
# for a loaded machine).
function(zor_test_program target workdir)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  zor_unity(${target})
  target_link_libraries(${target} PRIVATE ${T_LIBS} zor_testsupport GTest::gtest_main GTest::gmock)
  zor_test_code(${target} GTEST)
  gtest_discover_tests(${target}
    DISCOVERY_MODE POST_BUILD
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${workdir}
    TEST_LIST ${target}_TESTS)
endfunction()

# tests/<layer>/<area>/*.cpp are the tests of an area. An area with two or
# more files is a program of its own, test_<layer>_<area>. The areas of a layer
# with one file each share one program, test_<layer>_small: a file compiled
# alone costs about three times its share of a batch, and each program is a
# link and a test list more. Every test keeps its area's labels (its layer,
# its area, "gl" for areas named gl*) and runs in its area's folder, so
# `ctest -L <area>` runs an area wherever its tests are compiled. Areas listed
# APART keep a program of their own whatever their size (two areas whose tests
# share a name cannot share a program).
#
# Labels and environment are lists, which gtest_discover_tests's PROPERTIES
# argument would split; they are set on the discovered tests by a file that
# CTest reads after the discovery file.
function(zor_test_layer layer)
  cmake_parse_arguments(T "" "" "LIBS;APART" ${ARGN})
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(small_areas)
  set(small_sources)
  foreach(area IN LISTS children)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${area})
      continue()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
    list(LENGTH sources count)
    if(count EQUAL 0)
      continue()
    elseif(count EQUAL 1 AND NOT area IN_LIST T_APART)
      list(APPEND small_areas ${area})
      list(APPEND small_sources ${sources})
      continue()
    endif()
    set(target test_${layer}_${area})
    zor_test_program(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${area} SOURCES ${sources} LIBS ${T_LIBS})
    set_property(GLOBAL PROPERTY ZOR_TEST_PROGRAM_${layer}_${area} ${target})
    zor_test_labels(labels ${layer} ${area})
    set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
    file(WRITE ${props_file}
      "if(${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${labels}\" ENVIRONMENT \"${ZOR_TEST_ENVIRONMENT}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
  endforeach()
  if(NOT small_areas)
    return()
  endif()

  # The shared program's tests are told apart by the file each one is in: when
  # the program is linked, it lists its tests with their files, and
  # cmake/ZorTestAreas.cmake writes which tests each area holds.
  set(target test_${layer}_small)
  zor_test_program(${target} ${CMAKE_CURRENT_SOURCE_DIR} SOURCES ${small_sources} LIBS ${T_LIBS})
  set(areas_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_areas.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D OUTPUT=${areas_file}
            -D VARIABLE=${target}_AREA -P ${PROJECT_SOURCE_DIR}/cmake/ZorTestAreas.cmake
    BYPRODUCTS ${areas_file}
    VERBATIM)
  string(CONCAT props "if(${target}_TESTS)\n"
            "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${ZOR_TEST_ENVIRONMENT}\")\n"
            "  include(\"${areas_file}\" OPTIONAL)\n"
            "  set(zor_test_names)\n"
            "  foreach(zor_test IN LISTS ${target}_TESTS)\n"
            "    string(REGEX REPLACE \"  #.*\" \"\" zor_name \"\${zor_test}\")\n"
            "    list(APPEND zor_test_names \"\${zor_name}\")\n"
            "  endforeach()\n")
  foreach(area IN LISTS small_areas)
    set_property(GLOBAL PROPERTY ZOR_TEST_PROGRAM_${layer}_${area} ${target})
    zor_test_labels(labels ${layer} ${area})
    string(APPEND props
      "  set(zor_area_tests)\n"
      "  foreach(zor_test zor_name IN ZIP_LISTS ${target}_TESTS zor_test_names)\n"
      "    list(FIND ${target}_AREA_${area} \"\${zor_name}\" zor_at)\n"
      "    if(NOT zor_at EQUAL -1)\n"
      "      list(APPEND zor_area_tests \"\${zor_test}\")\n"
      "    endif()\n"
      "  endforeach()\n"
      "  if(zor_area_tests)\n"
      "    set_tests_properties(\${zor_area_tests} PROPERTIES LABELS \"${labels}\"\n"
      "                         WORKING_DIRECTORY \"${CMAKE_CURRENT_SOURCE_DIR}/${area}\")\n"
      "  endif()\n")
  endforeach()
  string(APPEND props "endif()\n")
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${props_file} "${props}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()

# What an area's tests need beyond their layer's libraries, given to whichever
# program holds them: zor_test_area_link(<layer> <area> <libraries...>) and
# zor_test_area_depends(<layer> <area> <targets...>). An area without tests
# has no program, and they do nothing.
function(zor_test_area_link layer area)
  get_property(target GLOBAL PROPERTY ZOR_TEST_PROGRAM_${layer}_${area})
  if(target)
    target_link_libraries(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(zor_test_area_depends layer area)
  get_property(target GLOBAL PROPERTY ZOR_TEST_PROGRAM_${layer}_${area})
  if(target)
    add_dependencies(${target} ${ARGN})
  endif()
endfunction()
