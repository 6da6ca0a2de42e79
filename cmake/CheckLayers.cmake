# Checks the layer rule over the sources of every library and program:
#
#   A library includes headers of its own folder and of libraries on lower
#   layers only; libraries on one layer may use each other, never in a circle.
#
# Also: only platform/ui/qt/ includes Qt headers. Run as a test:
#   cmake -DKORVEX_SOURCE_DIR=<checkout> -P cmake/CheckLayers.cmake
# The layers are listed lowest first (docs/architecture.md draws them).
# A new library folder is added to the layer it belongs on.
cmake_minimum_required(VERSION 3.25)
set(KORVEX_LAYERS
  "platform/rtl"
  "platform/ui platform/db resources formfiles"
  "platform/ui/stdctrls designintf"
  "platform/db/ui"
  "registry"
  "designer"
  "commands inspector objtree palette editors"
  "app"
  "tools/korvex-dfm tools/korvex-demo")
# Folders whose sources belong to a library of another folder.
set(KORVEX_LAYER_ALIASES "platform/ui/qt/stdctrls=platform/ui/stdctrls")
# Folders that hold no library: tests, benchmarks, fuzz targets, scripts.
set(KORVEX_LAYER_EXEMPT tests bench fuzz cmake scripts docs build)

if(NOT KORVEX_SOURCE_DIR)
  get_filename_component(KORVEX_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(libraries "")
set(level 0)
foreach(layer IN LISTS KORVEX_LAYERS)
  string(REPLACE " " ";" members "${layer}")
  foreach(lib IN LISTS members)
    list(APPEND libraries "${lib}")
    set("LEVEL_${lib}" ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# The library a path (relative to the checkout) belongs to: the longest
# listed folder that contains it; "" for exempt folders, "?" for unknown ones.
function(library_of path out)
  foreach(alias IN LISTS KORVEX_LAYER_ALIASES)
    string(REPLACE "=" ";" pair "${alias}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    if(path MATCHES "^${from}/")
      set(${out} "${to}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(best "")
  foreach(lib IN LISTS libraries)
    string(LENGTH "${lib}" n)
    string(LENGTH "${best}" m)
    if(path MATCHES "^${lib}/" AND n GREATER m)
      set(best "${lib}")
    endif()
  endforeach()
  if(best STREQUAL "")
    string(REGEX REPLACE "/.*" "" top "${path}")
    if(top IN_LIST KORVEX_LAYER_EXEMPT OR NOT path MATCHES "/")
      set(best "")
    else()
      set(best "?")
    endif()
  endif()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${KORVEX_SOURCE_DIR}"
  "${KORVEX_SOURCE_DIR}/*.h" "${KORVEX_SOURCE_DIR}/*.cpp")
set(errors "")
set(peer_edges "")
foreach(source IN LISTS sources)
  if(source MATCHES "^build")
    continue()
  endif()
  library_of("${source}" lib)
  if(lib STREQUAL "")
    continue()
  endif()
  if(lib STREQUAL "?")
    string(APPEND errors "${source}: its folder is on no layer (add it to cmake/CheckLayers.cmake)\n")
    continue()
  endif()
  file(STRINGS "${KORVEX_SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    if(line MATCHES "<(Q[A-Za-z]*|Qt[A-Za-z]*/[^>]*)>" AND NOT source MATCHES "^platform/ui/qt/")
      string(APPEND errors "${source}: includes the Qt header ${CMAKE_MATCH_1} outside platform/ui/qt/\n")
      continue()
    endif()
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    if(NOT header MATCHES "/")
      continue()  # a header beside the source
    endif()
    library_of("${header}" used)
    if(used STREQUAL "" OR used STREQUAL "?" OR used STREQUAL lib)
      if(used STREQUAL "")
        string(APPEND errors "${source}: includes ${header}, which is no library's header\n")
      endif()
      continue()
    endif()
    if(LEVEL_${used} GREATER LEVEL_${lib})
      string(APPEND errors "${source}: ${lib} includes ${header} of ${used}, a layer above it\n")
    elseif(LEVEL_${used} EQUAL LEVEL_${lib})
      list(APPEND peer_edges "${lib}>${used}")
    endif()
  endforeach()
endforeach()

# Libraries of one layer: drop those that use no remaining peer until none
# is left; what stays uses its peers in a circle.
list(REMOVE_DUPLICATES peer_edges)
set(remaining "${peer_edges}")
set(changed TRUE)
while(changed)
  set(changed FALSE)
  set(users "")
  foreach(edge IN LISTS remaining)
    string(REGEX REPLACE ">.*" "" from "${edge}")
    list(APPEND users "${from}")
  endforeach()
  set(kept "")
  foreach(edge IN LISTS remaining)
    string(REGEX REPLACE ".*>" "" to "${edge}")
    if(to IN_LIST users)
      list(APPEND kept "${edge}")
    else()
      set(changed TRUE)
    endif()
  endforeach()
  set(remaining "${kept}")
endwhile()
foreach(edge IN LISTS remaining)
  string(REPLACE ">" " uses " text "${edge}")
  string(APPEND errors "circle between libraries of one layer: ${text}\n")
endforeach()

if(errors)
  message(NOTICE "${errors}")
  message(FATAL_ERROR "Layer rule broken (see above)")
endif()
list(LENGTH sources count)
message(STATUS "Layer rule holds (${count} source files)")
