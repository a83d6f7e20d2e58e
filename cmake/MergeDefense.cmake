# Helpers shared by every folder's build.

function(md_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # GCC 12 reports string concatenations at -O2 and above as overlapping copies (a known false alarm).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(MD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One static library per layer folder, made of every source in it.
# Library name: md_<folder with / replaced by _>.
function(md_add_layer folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    add_library(md_${name} INTERFACE)
    target_include_directories(md_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(md_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(md_${name} STATIC ${sources})
  target_include_directories(md_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_features(md_${name} PUBLIC cxx_std_20)
  target_link_libraries(md_${name} PUBLIC ${ARG_DEPS})
  md_target_warnings(md_${name})
endfunction()

# One GoogleTest program per tests/ folder, registered with CTest.
function(md_add_test_program folder)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${folder}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    MD_SOURCE_DIR="${PROJECT_SOURCE_DIR}" MD_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    MD_FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures" MD_BINARY_DIR="${PROJECT_BINARY_DIR}")
  md_target_warnings(test_${name})
  add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1 WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
