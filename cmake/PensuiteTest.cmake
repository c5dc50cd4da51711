# pensuite_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One test executable per call, registered with CTest under its own name.
function(pensuite_add_gtest name)
  if(NOT PENSUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gtest_main Threads::Threads)
  # A test may reach its own folder's helpers by root paths; the libraries themselves publish only their headers.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300
    ENVIRONMENT "PENSUITE_BIN_DIR=${PENSUITE_BIN_DIR};PENSUITE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# pensuite_add_panel_test(<name> SOURCES <files...> LIBS <targets...>)
# A test of Penpanel's pages in-process with the real penhost and tablet-sim
# (penpanel/app/tests/panel_world.h).
function(pensuite_add_panel_test name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  pensuite_add_gtest(${name} SOURCES ${P_SOURCES} LIBS penpanel_panel_world ${P_LIBS})
  if(TARGET ${name})
    add_dependencies(${name} penhost tablet-sim res_pack data_pack)
  endif()
endfunction()
