# Turns a data file into a C++ source holding its bytes unchanged.
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DFUNCTION=<name> -DHEADER=<header> -P embed_table.cmake
# The source defines  std::string_view FUNCTION()  returning the file's bytes; FUNCTION may be a
# qualified name (ns::Name) when HEADER declares it in that namespace.

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)

set(text "// Made by the build from ${name}; edit that file, not this one.
#include \"${HEADER}\"

namespace {
const unsigned char kBytes[${size}] = {
    ${bytes}
};
}  // namespace

std::string_view ${FUNCTION}()
{
    return std::string_view(reinterpret_cast<const char*>(kBytes), sizeof kBytes);
}
")

if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
