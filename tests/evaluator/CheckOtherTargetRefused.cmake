# Configures the project for a target whose long double is not the x87 extended type (gcc's and
# clang's -mlong-double-64 stand in for one) and checks that configuring stops with the sentence
# that says why, before it looks for anything else.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${BUILD_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G "${GENERATOR}"
          -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_CXX_FLAGS=-mlong-double-64
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
file(REMOVE_RECURSE ${BUILD_DIR})
if(result EQUAL 0)
  message(FATAL_ERROR "configuring for a 64-bit long double succeeded")
endif()
string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
if(NOT errors MATCHES "Surflix needs a target whose long double is the x87 80-bit extended type")
  message(FATAL_ERROR "configuring stopped for another reason: ${errors}")
endif()
