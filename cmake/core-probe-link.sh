#!/bin/sh
# The link of a logic library's probe (cmake/Kd.cmake): runs the link command that follows the
# library's name, and when it fails says what the failure means.
library=$1
shift
"$@" && exit 0
status=$?
echo "error: $library is a logic library and links with Qt Core alone (Qt Network beside it) and" \
  "the other logic libraries: the symbols named above are not there. Does it use Qt Gui, Widgets" \
  "or a library of the desktop layer? Keep that in the program's app library." >&2
exit "$status"
