# Installs the built project into a fresh prefix, then configures, builds and runs the
# consumer project against the installed package only.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=... -DCXX_COMPILER=...
#         -DPLUGIN_DIR=<prefix-relative designer plugin folder> -DPLUGIN_NAME=...
#         [-DPROGRAMS=<program>[|<argument>...][,<program>...]] -P <this>
# PROGRAMS names the built programs to run, relative to the consumer's build folder, each with
# its arguments after bars; the default is surflix_consumer without arguments.
foreach(variable BUILD_DIR WORK_DIR CONSUMER_DIR GENERATOR CXX_COMPILER PLUGIN_DIR PLUGIN_NAME)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
if(NOT EXISTS ${prefix}/${PLUGIN_DIR}/${PLUGIN_NAME})
  message(FATAL_ERROR "the Designer plugin is not in ${prefix}/${PLUGIN_DIR}")
endif()

run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build --parallel 2)
if(NOT DEFINED PROGRAMS)
  set(PROGRAMS surflix_consumer)
endif()
string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(program IN LISTS programs)
  string(REPLACE "|" ";" command "${program}")
  list(POP_FRONT command name)
  run(${WORK_DIR}/build/${name} ${command})
endforeach()
