# Writes a C++ file holding every listed resource file as a byte array and a
# table of them. Run in script mode:
#   cmake -DLIST=<list file> -DOUTPUT=<file.cpp> -P EmbedResources.cmake
# The list file has one line per resource: TYPE|path, TYPE being the name of
# a resource type constant of platform/rtl/Streams.h (RT_BITMAP, ...). The
# resource is named by the file's base name in upper case. The output is
# rewritten only when its content changes.
cmake_minimum_required(VERSION 3.25)

foreach(var LIST OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EmbedResources.cmake: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${LIST}" lines)
set(arrays "")
set(table "")
set(count 0)
set(seen "")
foreach(line IN LISTS lines)
  string(FIND "${line}" "|" bar)
  string(SUBSTRING "${line}" 0 ${bar} type)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${line}" ${start} -1 file)
  get_filename_component(base "${file}" NAME_WE)
  get_filename_component(shown "${file}" NAME)
  string(TOUPPER "${base}" name)
  if(NOT name MATCHES "^[A-Z0-9_]+$")
    message(FATAL_ERROR "Resource file ${file}: only letters, digits and '_' may name a resource")
  endif()
  if("${type}/${name}" IN_LIST seen)
    message(FATAL_ERROR "Resource ${name} of type ${type} comes from two files (names ignore case)")
  endif()
  list(APPEND seen "${type}/${name}")
  file(SIZE "${file}" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "Resource file ${file} is empty")
  endif()
  file(READ "${file}" hex HEX)
  # 16 bytes a line, each as 0xNN.
  string(REGEX REPLACE "(................................)" "\\1\n    " hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  string(APPEND arrays "// ${shown}\nconst unsigned char kData${count}[] = {\n    ${hex}\n};\n")
  string(APPEND table "    {\"${name}\", ${type}, kData${count}, sizeof(kData${count})},\n")
  math(EXPR count "${count} + 1")
endforeach()

if(count EQUAL 0)
  set(table "    {nullptr, nullptr, nullptr, 0},\n")
endif()

set(content "// Generated from the files under resources/ by EmbedResources.cmake; do not edit.
#include \"resources/EmbeddedResources.h\"

#include \"platform/rtl/Streams.h\"

namespace {
${arrays}}  // namespace

const TEmbeddedResource kEmbeddedResources[] = {
${table}};
const std::size_t kEmbeddedResourceCount = ${count};
")

file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
