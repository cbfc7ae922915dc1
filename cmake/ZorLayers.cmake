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

# tests/<layer>/<area>/*.cpp make one test program, test_<layer>_<area>.
# Areas whose name starts with "gl" get the label "gl"; every test gets the
# labels of its layer and area.
function(zor_test_area layer area)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${layer}_${area})
  add_executable(${target} ${sources})
  zor_unity(${target})
  target_link_libraries(${target} PRIVATE ${T_LIBS} zor_testsupport GTest::gtest_main GTest::gmock)
  zor_test_code(${target} GTEST)
  set(labels ${layer} ${area})
  if(area MATCHES "^gl")
    list(APPEND labels gl)
  endif()
  # The test list is read when the program is linked, in parallel with the rest
  # of the build; read before the tests (PRE_TEST), ctest would run every
  # program once, one after another, before the first test starts. The time
  # limit allows for a loaded machine.
  gtest_discover_tests(${target}
    DISCOVERY_MODE POST_BUILD
    DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${area}
    TEST_LIST ${target}_TESTS)
  # Labels and environment are lists, which the PROPERTIES argument above would
  # split; they are set on the discovered tests by a file that CTest reads after
  # the discovery file.
  # intercept_tls_get_addr=0: the sanitizer runtime takes a dynamic TLS block
  # that malloc placed 16 bytes into a page for one with an old glibc header
  # in front, reads a start and a size out of the allocator's chunk header and
  # then scans that range at exit. Mesa's driver has such blocks on every
  # thread, so now and then a GL test passed and then died in LeakSanitizer
  # ("Tracer caught signal 11"). Without the interception the leak check does
  # not scan dynamic TLS, which only dlopen'ed modules have here.
  set(env "ASAN_OPTIONS=detect_stack_use_after_return=0:detect_leaks=1:intercept_tls_get_addr=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "ZOR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data")
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${props_file}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${labels}\" ENVIRONMENT \"${env}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()

function(zor_test_layer layer)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child})
      zor_test_area(${layer} ${child} LIBS ${T_LIBS})
    endif()
  endforeach()
endfunction()
