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
# In the sanitizer build it also leaves out the sanitizer checks named by
# ZOR_TEST_SANITIZER_OPTIONS (the vptr check and use-after-scope in the
# preset, about a fifth of a test file's compile); the libraries keep all of
# them. A function of a header (a container's member, a template) that test
# and library code both use is then compiled twice, with and without those
# checks, and the linker keeps one copy for the whole program: the first one
# on its command line, which would be the test object's. So the programs name
# their project libraries before their own objects as well (mold gives an
# archive member its archive's place on the command line), and library code
# keeps its checked copies. tests/core/sanitizer/LibraryChecks_test.cpp checks
# it with a probe program linked the same way.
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
  zor_test_compile_options(${target})
  set_property(TARGET ${target} PROPERTY ZOR_TEST_CODE ON)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE LINKER:--as-needed)
    if(TARGET zor_sanitizer_globals)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:zor_sanitizer_globals>)
    endif()
    if(ZOR_SANITIZE AND ZOR_TEST_SANITIZER_OPTIONS)
      # Once every library the program links is known (a deferred call reads
      # its arguments' variables when it runs, so the name is written in).
      cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL zor_link_libraries_first [[${target}]])")
    endif()
  endif()
  if(C_GTEST AND TARGET zor_test_pch)
    target_precompile_headers(${target} REUSE_FROM zor_test_pch)
  endif()
endfunction()

# The compile options of test code (see zor_test_code).
function(zor_test_compile_options target)
  if(ZOR_TEST_COMPILE_OPTIONS)
    target_compile_options(${target} PRIVATE ${ZOR_TEST_COMPILE_OPTIONS})
  endif()
  if(ZOR_SANITIZE AND ZOR_TEST_SANITIZER_OPTIONS)
    target_compile_options(${target} PRIVATE ${ZOR_TEST_SANITIZER_OPTIONS})
  endif()
endfunction()

# Names a test program's project libraries (those compiled as library code)
# before its objects on its link line (see zor_test_code).
function(zor_link_libraries_first target)
  set(pending ${target})
  set(seen)
  set(archives)
  while(pending)
    list(POP_FRONT pending current)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(NOT links)
        continue()
      endif()
      foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(NOT TARGET ${link} OR link IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${link})
        get_target_property(imported ${link} IMPORTED)
        if(imported)
          continue()
        endif()
        list(APPEND pending ${link})
        get_target_property(type ${link} TYPE)
        get_target_property(test_code ${link} ZOR_TEST_CODE)
        if(type STREQUAL "STATIC_LIBRARY" AND NOT test_code)
          list(APPEND archives $<TARGET_FILE:${link}>)
        endif()
      endforeach()
    endforeach()
  endwhile()
  if(archives)
    target_link_options(${target} PRIVATE ${archives})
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

# The value of the last `name=` entry of an ENVIRONMENT list (the one a test
# runs with), or "" when there is none.
function(zor_environment_value var environment name)
  set(value "")
  foreach(entry IN LISTS environment)
    if(entry MATCHES "^${name}=(.*)$")
      set(value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

# Gives the tests added by hand in the calling folder (the host's runs, the
# tools' command lines, the fuzz corpora) the environment of every test,
# before their own settings so that theirs win. A later ASAN_OPTIONS= or
# UBSAN_OPTIONS= entry would replace the whole variable, so a test's own
# sanitizer options are joined to the shared ones instead ("shared:own"; the
# runtime takes the last value of an option). The host's GL runs need it
# most: without it a run whose frames were all right now and then ended in
# the leak check's crash.
function(zor_test_environment_for_folder)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} ENVIRONMENT own)
    if(NOT own)
      set(own "")
    endif()
    # Tests that run with the shared environment already (a second call)
    # are left as they are.
    zor_environment_value(asan "${own}" ASAN_OPTIONS)
    if(asan MATCHES "(^|:)intercept_tls_get_addr=0(:|$)")
      continue()
    endif()
    set(env ${ZOR_TEST_ENVIRONMENT})
    foreach(entry IN LISTS own)
      if(entry MATCHES "^(ASAN_OPTIONS|UBSAN_OPTIONS)=(.*)$")
        set(name ${CMAKE_MATCH_1})
        set(value "${CMAKE_MATCH_2}")
        zor_environment_value(shared "${ZOR_TEST_ENVIRONMENT}" ${name})
        list(FILTER env EXCLUDE REGEX "^${name}=")
        list(APPEND env "${name}=${shared}:${value}")
      else()
        list(APPEND env "${entry}")
      endif()
    endforeach()
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${env}")
  endforeach()
endfunction()

# The seed with which each folder's cases run shuffled.
set(ZOR_TEST_SEED 1 CACHE STRING "Seed of the shuffled order of each test folder's cases")

# The labels of an area's tests: its layer, its name, and "gl" for areas whose
# name starts with "gl".
function(zor_test_labels var layer area)
  set(labels ${layer} ${area})
  if(area MATCHES "^gl")
    list(APPEND labels gl)
  endif()
  set(${var} "${labels}" PARENT_SCOPE)
endfunction()

# tests/<layer>/<folder>/*.cpp are the tests of a folder, and all the folders
# of a layer make one program, test_<layer>, with one main
# (tests/support/TestMain.cpp): a link per layer, not per folder. Their files
# compile in the same unity batches as when each folder was a program of its
# own: a folder with two or more files is an object library batched on its own,
# test_<layer>_<folder>, and the folders with one file each share one,
# test_<layer>_small.
#
# CTest runs each folder's cases in one process, <layer>.<folder>: the
# program's --zor_area=<folder> picks the cases whose file lies in that folder,
# shuffled with a fixed seed (a case that needs another's leftovers fails the
# same way on every run), and writes their results to
# <build>/test-results/<layer>.<folder>.xml. The test carries the folder's
# labels (its layer, its name, and "gl" for folders named gl*) and runs in the
# folder, as its cases expect. One case by hand:
#   build/sanitize/bin/test_<layer> --gtest_filter=Suite.Case
function(zor_test_layer layer)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  set(program test_${layer})
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(areas)
  set(small_areas)
  set(small_sources)
  set(objects)
  foreach(area IN LISTS children)
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${area})
      continue()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
    list(LENGTH sources count)
    if(count EQUAL 0)
      continue()
    endif()
    list(APPEND areas ${area})
    if(count EQUAL 1)
      list(APPEND small_areas ${area})
      list(APPEND small_sources ${sources})
    else()
      zor_test_objects(test_${layer}_${area} SOURCES ${sources} LIBS ${T_LIBS})
      list(APPEND objects test_${layer}_${area})
      set_property(GLOBAL PROPERTY ZOR_TEST_OBJECTS_${layer}_${area} test_${layer}_${area})
    endif()
  endforeach()
  if(NOT areas)
    return()
  endif()
  if(small_sources)
    zor_test_objects(test_${layer}_small SOURCES ${small_sources} LIBS ${T_LIBS})
    list(APPEND objects test_${layer}_small)
    foreach(area IN LISTS small_areas)
      set_property(GLOBAL PROPERTY ZOR_TEST_OBJECTS_${layer}_${area} test_${layer}_small)
    endforeach()
  endif()

  zor_test_areas_source(areas_source ${program} ${areas})
  add_executable(${program} ${areas_source})
  target_link_libraries(${program} PRIVATE ${objects} ${T_LIBS} zor_test_main zor_testsupport GTest::gtest GTest::gmock)
  zor_test_code(${program})

  set(results ${PROJECT_BINARY_DIR}/test-results)
  foreach(area IN LISTS areas)
    set(name ${layer}.${area})
    add_test(NAME ${name}
             COMMAND ${program} --zor_area=${area} --gtest_shuffle --gtest_random_seed=${ZOR_TEST_SEED}
                     --gtest_output=xml:${results}/${name}.xml
             WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${area})
    zor_test_labels(labels ${layer} ${area})
    # A folder whose cases are all compiled out of this build (the sanitizer
    # checks without a sanitizer) is skipped.
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" ENVIRONMENT "${ZOR_TEST_ENVIRONMENT}" TIMEOUT 900
                                            SKIP_RETURN_CODE 77)
  endforeach()
  set_property(GLOBAL PROPERTY ZOR_TEST_PROGRAM_${layer} ${program})
endfunction()

# Writes the list of a test program's folders, which its main checks every
# case against (tests/support/TestMain.cpp), and sets <var> to its file.
function(zor_test_areas_source var program)
  set(area_rows "")
  foreach(area IN LISTS ARGN)
    string(APPEND area_rows "    \"${area}\",\n")
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${program}_areas.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT [[
// Written by cmake/ZorLayers.cmake: the test folders of @program@.
namespace ZOR::Test
{
extern const char* const programAreas[] = {
@area_rows@    nullptr};
} // namespace ZOR::Test
]] @ONLY)
  set(${var} ${source} PARENT_SCOPE)
endfunction()

# The object library of one or more test folders' files (see zor_test_layer).
function(zor_test_objects target)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} OBJECT ${T_SOURCES})
  zor_unity(${target})
  target_link_libraries(${target} PRIVATE ${T_LIBS} zor_testsupport GTest::gtest GTest::gmock)
  zor_test_code(${target} GTEST)
endfunction()

# What a folder's tests need beyond their layer's libraries:
# zor_test_area_link(<layer> <folder> <libraries...>) links them into the
# layer's program and gives their headers to the folder's files;
# zor_test_area_depends(<layer> <folder> <targets...>) builds the targets
# before the program. A folder without tests has no files, and they do nothing.
function(zor_test_area_link layer area)
  get_property(objects GLOBAL PROPERTY ZOR_TEST_OBJECTS_${layer}_${area})
  if(objects)
    target_link_libraries(${objects} PRIVATE ${ARGN})
    get_property(program GLOBAL PROPERTY ZOR_TEST_PROGRAM_${layer})
    target_link_libraries(${program} PRIVATE ${ARGN})
  endif()
endfunction()

function(zor_test_area_depends layer area)
  get_property(objects GLOBAL PROPERTY ZOR_TEST_OBJECTS_${layer}_${area})
  if(objects)
    get_property(program GLOBAL PROPERTY ZOR_TEST_PROGRAM_${layer})
    add_dependencies(${program} ${ARGN})
  endif()
endfunction()
