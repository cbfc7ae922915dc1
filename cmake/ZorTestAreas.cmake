# Writes which tests each area of a shared test program holds (see
# zor_test_layer in ZorLayers.cmake): the program lists its tests with the
# file each one is in, and a test belongs to the folder of its file.
#
#   cmake -D PROGRAM=<test program> -D OUTPUT=<file> -D VARIABLE=<prefix> -P ZorTestAreas.cmake
#
# OUTPUT sets <prefix>_<area> to the full names (Suite.Test) of the area's tests.
cmake_minimum_required(VERSION 3.25)
set(listing "${OUTPUT}.json")
file(REMOVE "${listing}")
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests "--gtest_output=json:${listing}"
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 120)
if(NOT result EQUAL 0 OR NOT EXISTS "${listing}")
  message(FATAL_ERROR "${PROGRAM} could not list its tests (${result}):\n${errors}")
endif()
file(READ "${listing}" json)
file(REMOVE "${listing}")

set(areas)
string(JSON suite_count LENGTH "${json}" testsuites)
set(s 0)
while(s LESS suite_count)
  string(JSON suite GET "${json}" testsuites ${s})
  string(JSON suite_name GET "${suite}" name)
  string(JSON test_count LENGTH "${suite}" testsuite)
  set(t 0)
  while(t LESS test_count)
    string(JSON test_name GET "${suite}" testsuite ${t} name)
    string(JSON file GET "${suite}" testsuite ${t} file)
    cmake_path(NORMAL_PATH file)
    cmake_path(GET file PARENT_PATH folder)
    cmake_path(GET folder FILENAME area)
    if(NOT area IN_LIST areas)
      list(APPEND areas ${area})
      set(tests_${area})
    endif()
    list(APPEND tests_${area} "${suite_name}.${test_name}")
    math(EXPR t "${t} + 1")
  endwhile()
  math(EXPR s "${s} + 1")
endwhile()

set(content "")
foreach(area IN LISTS areas)
  string(APPEND content "set(${VARIABLE}_${area} [==[${tests_${area}}]==])\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")
