# wb_library(NAME DEPS dep...) builds a static library from every .cpp file
# in the calling directory (not its subdirectories), with src/ as the
# include root so that headers are included as "platform/screen.h".
function(wb_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// this library has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# wb_test(NAME DEPS dep... [REAL_TIME filter]) builds one GoogleTest
# program from every .cpp file in the calling directory and registers its
# tests with CTest. The tests the GoogleTest filter of REAL_TIME names talk
# to a board in real time (boardsim's pseudo-terminal): CTest runs them
# alone, so that a machine busy with the other tests cannot make them miss
# their characters' times.
function(wb_test name)
  cmake_parse_arguments(ARG "" "REAL_TIME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                           ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src
                                             ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main)
  target_compile_definitions(
    ${name} PRIVATE WB_BUILD_DIR="${CMAKE_BINARY_DIR}"
                    WB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  if(ARG_REAL_TIME)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         TEST_FILTER "-${ARG_REAL_TIME}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                         TEST_FILTER "${ARG_REAL_TIME}"
                         PROPERTIES RUN_SERIAL TRUE)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()
