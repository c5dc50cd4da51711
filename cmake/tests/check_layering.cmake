# Builds the small project in layering/ in several shapes and checks which of them build:
# "upper" reaches the headers of "lower" only while it links it, never lower's tests/ helpers nor the
# headers of the layer in lower/inner/ (a folder with a CMakeLists.txt of its own).
# One build folder for all shapes: the compiler is looked at once, each shape only configures again.

set(dir "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")

function(configure_case include link lowerLinks)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${PROJECT_DIR}" -B "${dir}" -G "${GENERATOR}"
            "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX}"
            "-DHEADERS_MODULE=${HEADERS_MODULE}" "-DCYCLES_MODULE=${CYCLES_MODULE}"
            "-DUPPER_INCLUDES=${include}" "-DUPPER_LINKS=${link}" "-DLOWER_LINKS=${lowerLinks}"
    RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(configured ${configured} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(build_case name expect include link)
  configure_case("${include}" "${link}" "")
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "${name}: the project does not configure:\n${out}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${dir}"
    RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "builds" AND NOT built EQUAL 0)
    message(FATAL_ERROR "${name}: expected to build, failed:\n${out}")
  endif()
  if(expect STREQUAL "fails")
    if(built EQUAL 0)
      message(FATAL_ERROR "${name}: expected the build to stop at '${include}', it built")
    endif()
    string(FIND "${out}" "${include}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: the build failed, but not on '${include}':\n${out}")
    endif()
  endif()
  message(STATUS "${name}: ${expect} as expected")
endfunction()

build_case(links_lower builds "lower/lower.h" "lower")
build_case(misses_lower fails "lower/lower.h" "")
build_case(lower_tests_helper fails "lower/tests/helper.h" "lower")
build_case(inner_not_linked fails "lower/inner/inner.h" "lower")
build_case(inner_linked builds "lower/inner/inner.h" "lower;inner")

# A link back from lower to upper is a cycle: the project does not configure.
configure_case("lower/lower.h" "lower" "upper")
if(configured EQUAL 0)
  message(FATAL_ERROR "cycle: lower and upper link each other, yet the project configured")
endif()
string(FIND "${out}" "library cycle:" at)
if(at EQUAL -1)
  message(FATAL_ERROR "cycle: the configuration failed, but not on the cycle:\n${out}")
endif()
message(STATUS "cycle: refused as expected")
