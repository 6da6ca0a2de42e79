# Warnings are errors for the project's own code; call on every target we build.
# The sanitizer build (-O1) reports them without failing: the normal build
# holds the code to them, and warnings that depend on the optimisation level
# would only stop the sanitizers from running.
function(korvex_warnings target)
  if(KORVEX_SANITIZE)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
  endif()
endfunction()

# One static library per folder: korvex_add_library(name SOURCES... [DEPS ...])
function(korvex_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  korvex_warnings(${name})
endfunction()
