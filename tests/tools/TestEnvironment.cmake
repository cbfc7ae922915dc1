# Run as `cmake -DCTEST=... -DBUILD=... -P TestEnvironment.cmake`: fails when
# a test of the build does not run in the environment every test shares
# (the sanitizer options the leak check needs after a GL run among them).
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} --show-only=json-v1
                OUTPUT_VARIABLE json RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD}")
endif()
string(JSON count LENGTH "${json}" tests)
math(EXPR last "${count} - 1")
set(missing "")
foreach(index RANGE ${last})
  string(JSON test GET "${json}" tests ${index})
  string(JSON name GET "${test}" name)
  string(FIND "${test}" "intercept_tls_get_addr=0" found)
  if(found EQUAL -1)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "these tests run without the shared test environment (zor_test_environment_for_folder):\n  ${missing}")
endif()
message(STATUS "all ${count} tests run in the shared test environment")
