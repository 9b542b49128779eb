# Helpers shared by every folder.
#
# brenvo_library(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
#   A static library (position independent, linked into the plug-ins) whose
#   public include root is the repository root, so headers are included as
#   "platform/rtl/DateTime.h", "billing/U_Faturamento.h" and so on.
function(brenvo_library target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# brenvo_generated_sources(<file> ...)
#   Sources a generator writes: their warnings are shown, never made errors (BRENVO_WERROR).
function(brenvo_generated_sources)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS -Wno-error)
endfunction()

# brenvo_test(<target> SOURCES ... [DEPS ...])
#   A GoogleTest executable registered with CTest; tests are listed when
#   ctest runs, not at build time.
function(brenvo_test target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_DEPS} brenvo_test_main)
  target_compile_definitions(${target} PRIVATE BRENVO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${PROJECT_BINARY_DIR}/test-config")
endfunction()

# brenvo_bench(<target> SOURCES ... [DEPS ...])
function(brenvo_bench target)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()
