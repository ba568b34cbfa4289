# The bundles' binary folder follows the processor the build is for: the project configured for
# another processor (in CMake's cross-compiling mode, nothing built) writes the deliverables to
# that folder and gives the host that folder for its module paths, as CMake's file API reports.
# Configured with no processor named, it stops with a message instead of naming the folder "-linux".
# Included with the other groups, this file adds the test; the test runs it with cmake -P.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME bundle_folder_follows_the_processor
           COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/bundle
                   -DGENERATOR=${CMAKE_GENERATOR} -DFONT_DIR=${EVENLANE_FONT_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(bundle_folder_follows_the_processor PROPERTIES LABELS ${test_group} TIMEOUT 300)
  return()
endif()

# The file API's reply for a target of the build.
function(read_target build target out)
  file(GLOB reply ${build}/.cmake/api/v1/reply/target-${target}-*.json)
  file(READ ${reply} json)
  set(${out} "${json}" PARENT_SCOPE)
endfunction()

set(deliverables Evenlane_vst3 Evenlane_aax)
set(bundles Evenlane.vst3 Evenlane.aaxplugin)
set(failures "")
foreach(processor aarch64 arm64)
  set(folder aarch64-linux)
  set(build ${WORK_DIR}/${processor})
  file(REMOVE_RECURSE ${build})
  file(WRITE ${build}/.cmake/api/v1/query/codemodel-v2 "")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR} -DCMAKE_SYSTEM_NAME=Linux
                          -DCMAKE_SYSTEM_PROCESSOR=${processor} -DEVENLANE_FONT_DIR=${FONT_DIR}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring for ${processor} failed: ${error}")
  endif()

  foreach(target bundle IN ZIP_LISTS deliverables bundles)
    read_target(${build} ${target} json)
    string(JSON path GET "${json}" artifacts 0 path)
    if(NOT path STREQUAL "${bundle}/Contents/${folder}/Evenlane.so")
      list(APPEND failures "for ${processor}, ${target} is written to ${path}, not ${bundle}/Contents/${folder}/Evenlane.so")
    endif()
  endforeach()

  read_target(${build} evenlane_host_core json)
  string(JSON defines ERROR_VARIABLE none GET "${json}" compileGroups 0 defines)
  if(NOT defines MATCHES "EVENLANE_BUNDLE_ARCH=\\\\\"${folder}\\\\\"")
    list(APPEND failures "for ${processor}, the host does not resolve bundles to ${folder}")
  endif()
endforeach()

set(build ${WORK_DIR}/unnamed)
file(REMOVE_RECURSE ${build})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR} -DCMAKE_SYSTEM_NAME=Linux
                        -DCMAKE_SYSTEM_PROCESSOR= -DEVENLANE_FONT_DIR=${FONT_DIR}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE error)
if(result EQUAL 0)
  list(APPEND failures "configuring with an empty CMAKE_SYSTEM_PROCESSOR went through")
elseif(NOT error MATCHES "CMAKE_SYSTEM_PROCESSOR is empty")
  list(APPEND failures "configuring with an empty CMAKE_SYSTEM_PROCESSOR failed, but not for that: ${error}")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
