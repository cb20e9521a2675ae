# Makes the suite's own setup package (cmake -P):
#
#   PACKAGE/setup         the setup program (SETUP_PROGRAM)
#   PACKAGE/Setup.INI     from TEXTS/Setup.INI.txt, in code page 932 with CR LF
#   PACKAGE/Setup.MSG     from TEXTS/Setup.MSG.txt, the same way
#   PACKAGE/SETUP.jpg, PACKAGE/SetupBk.jpg   drawn by the asset set "setup_package"
#   PACKAGE/SETUP/        a copy of the built suite (SUITE), without what a run from the build
#                         folder leaves there: settings and plan files, the diary's data, the
#                         news ticker's pages
#
# The programs go into the package without their debugging information (STRIP).
#
# Variables: SUITE, PACKAGE, TEXTS, SETUP_PROGRAM, STRIP.

foreach(var SUITE PACKAGE TEXTS SETUP_PROGRAM STRIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakePackage.cmake needs -D${var}=...")
  endif()
endforeach()

function(write_cp932 source target)
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${target}.utf8" "${text}")
  execute_process(COMMAND iconv -f UTF-8 -t CP932 "${target}.utf8"
                  OUTPUT_FILE "${target}" RESULT_VARIABLE failed)
  file(REMOVE "${target}.utf8")
  if(failed)
    message(FATAL_ERROR "${source} does not convert to code page 932")
  endif()
endfunction()

file(MAKE_DIRECTORY "${PACKAGE}")
write_cp932("${TEXTS}/Setup.INI.txt" "${PACKAGE}/Setup.INI")
write_cp932("${TEXTS}/Setup.MSG.txt" "${PACKAGE}/Setup.MSG")

file(REMOVE_RECURSE "${PACKAGE}/SETUP")
file(COPY "${SUITE}/" DESTINATION "${PACKAGE}/SETUP"
     PATTERN "*.ini" EXCLUDE
     PATTERN "*.INI" EXCLUDE
     REGEX "/KdDiary/Diary$" EXCLUDE
     PATTERN "temp.htm" EXCLUDE
     PATTERN "temp_w.htm" EXCLUDE)

# Every program file (an ELF file) of the package, stripped.
function(strip_program source target)
  execute_process(COMMAND "${STRIP}" -o "${target}" "${source}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${source}")
  endif()
endfunction()

strip_program("${SETUP_PROGRAM}" "${PACKAGE}/setup")
file(GLOB_RECURSE files LIST_DIRECTORIES false "${PACKAGE}/SETUP/*")
foreach(f IN LISTS files)
  file(READ "${f}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    strip_program("${f}" "${f}")
  endif()
endforeach()
