# Helpers shared by every folder of the suite.
#
#   kd_program(TARGET FOLDER SOURCES...)  a program of the suite, built as build/suite/FOLDER/TARGET
#                                         (FOLDER "." puts it at the suite's root, as the launcher is)
#   kd_assets(TARGET FOLDER SET)          pictures and sounds of SET, made by kd_assetgen into the
#                                         program's folder (below build/suite/ unless absolute);
#                                         TARGET depends on them
#   kd_test(NAME SOURCES... LIBS... [OFFSCREEN] [X11] [QAPP])
#                                         a GoogleTest executable run by CTest; OFFSCREEN runs it on
#                                         Qt's offscreen platform, X11 on the Xvfb display that
#                                         scripts/test.sh starts (one X11 test at a time, with the
#                                         kit's kd_x11_testing linked); QAPP gives it a main() that
#                                         makes the suite's kd::Application first

set(KD_SUITE_DIR "${CMAKE_BINARY_DIR}/suite")

function(kd_program target folder)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${KD_SUITE_DIR}/${folder}"
    OUTPUT_NAME ${target})
  if(NOT KD_SANITIZE)
    # At start the loader looks up some twelve thousand symbols, nearly all of them in Qt's
    # libraries and the C and C++ runtimes, asking each library in the order the program names
    # them. Named first, as a program that links Qt alone names them, they are found there first;
    # named after the others (X11, fontconfig, libpng, ...) every lookup asks those too (a few
    # million instructions before main()).
    target_link_options(${target} PRIVATE
      "LINKER:--push-state,--no-as-needed"
      $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Core>
      -l:libstdc++.so.6 -l:libm.so.6 -l:libgcc_s.so.1 -l:libc.so.6
      "LINKER:--pop-state")
  endif()
endfunction()

function(kd_assets target folder set)
  if(IS_ABSOLUTE "${folder}")
    set(out "${folder}")
  else()
    set(out "${KD_SUITE_DIR}/${folder}")
  endif()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${set}.assets.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:kd_assetgen> ${set} "${out}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS kd_assetgen
    COMMENT "Drawing the ${set} pictures and sounds")
  add_custom_target(${target}_assets DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_assets)
endfunction()

function(kd_test name)
  cmake_parse_arguments(T "OFFSCREEN;X11;QAPP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_QAPP)
    target_link_libraries(${name} PRIVATE kd_gui_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_X11)
    target_link_libraries(${name} PRIVATE kd_x11_testing)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env "KD_SUITE_DIR=${KD_SUITE_DIR};KD_SOURCE_DIR=${CMAKE_SOURCE_DIR};LANG=C.UTF-8")
  if(T_OFFSCREEN)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
  if(T_X11)
    set_tests_properties(${name} PROPERTIES LABELS x11 RESOURCE_LOCK x11display)
  endif()
endfunction()

# The logic libraries: every kd_<name>_core, and kd_platform_shell (the user's desktop reached
# through files and command-line tools). They build and link with Qt Core alone, kd_news_core with
# Qt Network beside it: no Qt Gui, no Widgets, nothing that brings them. kd_check_core_libraries(),
# called once every folder is added, holds each of them to it three ways:
#   - configuring: what it links, directly or through other targets, by target, plain name or
#     generator expression, names no Qt module but Core and Network and no library of the suite
#     that is not a logic library itself;
#   - compiling: it has no include path of Qt Gui or Widgets, and a folder put in front of Qt's
#     (core-guard/ in the build) holds every header name of those two modules, each an #error that
#     says so, so that <QImage> and <QtGui/QImage> alike stop the compile;
#   - linking: a probe, <library>_links_qt_core_alone, links the whole library (every object of it,
#     used or not) with the logic libraries it links, Qt Core and Qt Network and plain system
#     libraries alone, as files, without the usage requirements of any target; a symbol of Gui or
#     Widgets is left undefined there and stops the build.
set(KD_CORE_EXTRA_LIBRARIES kd_platform_shell)
set(KD_CORE_QT_MODULES Core Network)

function(kd_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kd_collect_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(kd_is_core_library target out)
  set(core FALSE)
  if(TARGET ${target})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "LIBRARY$" AND NOT type STREQUAL "INTERFACE_LIBRARY"
       AND (target MATCHES "^kd_.*_core$" OR target IN_LIST KD_CORE_EXTRA_LIBRARIES))
      set(core TRUE)
    endif()
  endif()
  set(${out} ${core} PARENT_SCOPE)
endfunction()

# What target links directly (its LINK_LIBRARIES and INTERFACE_LINK_LIBRARIES), as written.
function(kd_direct_links target out)
  set(links)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# The reason an entry of a logic library's links is refused, or an empty text. entry is a target,
# a plain name, a path, a flag or a generator expression; every Qt module and suite library it
# names is looked at.
function(kd_refused_link entry out)
  set(reason "")
  string(REGEX MATCHALL "Qt[0-9]*::[A-Za-z]+|(lib)?Qt6[A-Z][A-Za-z]*" qt "${entry}")
  foreach(name IN LISTS qt)
    string(REGEX REPLACE "^(lib)?Qt[0-9]*(::)?" "" module "${name}")
    if(NOT module IN_LIST KD_CORE_QT_MODULES)
      set(reason "Qt ${module} (${name})")
      break()
    endif()
  endforeach()
  if(NOT reason)
    string(REGEX MATCHALL "kd_[A-Za-z0-9_]+" suite "${entry}")
    foreach(name IN LISTS suite)
      kd_is_core_library(${name} core)
      if(TARGET ${name} AND NOT core)
        set(reason "${name}, which is not a logic library")
        break()
      endif()
    endforeach()
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# Checks what target links, and what the suite's targets it links link in turn; stops the
# configuration at the first refused entry. seen: targets already looked at.
function(kd_check_core_links core target seen)
  kd_direct_links(${target} links)
  foreach(entry IN LISTS links)
    kd_refused_link("${entry}" reason)
    if(reason)
      set(via "")
      if(NOT target STREQUAL core)
        set(via " (through ${target})")
      endif()
      message(FATAL_ERROR "${core} is a logic library: it builds with Qt Core alone (and Qt "
        "Network), but it links ${reason}${via}, in the entry \"${entry}\". Keep widgets, pictures "
        "and the desktop's windows in the program's app library.")
    endif()
    string(REGEX MATCHALL "kd_[A-Za-z0-9_]+" names "${entry}")
    foreach(name IN LISTS names)
      if(TARGET ${name} AND NOT name IN_LIST seen)
        list(APPEND seen ${name})
        kd_check_core_links(${core} ${name} "${seen}")
      endif()
    endforeach()
  endforeach()
endfunction()

# The folder of headers that stop a logic library's compile: one file for every header of Qt Gui
# and Widgets, under its own name and under the module's folder.
function(kd_core_header_guard out)
  set(guard "${CMAKE_BINARY_DIR}/core-guard")
  foreach(module Gui Widgets)
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
      if(NOT dir MATCHES "/Qt${module}$")
        continue()
      endif()
      file(GLOB headers LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
      foreach(header IN LISTS headers)
        foreach(path "${header}" "Qt${module}/${header}")
          if(NOT EXISTS "${guard}/${path}")
            file(WRITE "${guard}/${path}"
              "#error \"${header} is a header of Qt ${module}: a logic library (kd_*_core, "
              "kd_platform_shell) builds with Qt Core alone\"\n")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${guard}" PARENT_SCOPE)
endfunction()

# The logic libraries target links as files, in the order found (target first), and the plain
# libraries and Qt modules they link, for the link probe.
function(kd_core_closure target files_out plain_out qt_out)
  set(files)
  set(plain)
  set(qt Qt6::Core)
  set(queue ${target})
  set(seen ${target})
  while(queue)
    list(POP_FRONT queue current)
    list(APPEND files "$<TARGET_FILE:${current}>")
    get_target_property(direct ${current} LINK_LIBRARIES)
    if(NOT direct)
      set(direct)
    endif()
    foreach(entry IN LISTS direct)
      if(entry MATCHES "^\\$<")
        continue()  # a generator expression brings nothing to the probe
      endif()
      kd_is_core_library(${entry} core)
      if(core)
        if(NOT entry IN_LIST seen)
          list(APPEND seen ${entry})
          list(APPEND queue ${entry})
        endif()
      elseif(entry MATCHES "^Qt6::(.+)$" AND CMAKE_MATCH_1 IN_LIST KD_CORE_QT_MODULES)
        list(APPEND qt ${entry})
      elseif(NOT TARGET ${entry} AND NOT entry MATCHES "Qt")
        list(APPEND plain ${entry})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES qt)
  list(REMOVE_DUPLICATES plain)
  set(${files_out} ${files} PARENT_SCOPE)
  set(${plain_out} ${plain} PARENT_SCOPE)
  set(${qt_out} ${qt} PARENT_SCOPE)
endfunction()

function(kd_check_core_libraries)
  kd_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  kd_core_header_guard(guard)
  foreach(target IN LISTS targets)
    kd_is_core_library(${target} core)
    if(NOT core)
      continue()
    endif()
    kd_check_core_links(${target} ${target} "${target}")
    target_include_directories(${target} BEFORE PRIVATE "${guard}")

    kd_core_closure(${target} files plain qt)
    list(POP_FRONT files whole)
    set(probe ${target}_links_qt_core_alone)
    add_executable(${probe} "${CMAKE_SOURCE_DIR}/cmake/CoreProbe.cpp")
    target_link_libraries(${probe} PRIVATE
      "-Wl,--whole-archive" "${whole}" "-Wl,--no-whole-archive"
      "-Wl,--start-group" ${files} "-Wl,--end-group" ${plain} ${qt})
    string(REPLACE "$<TARGET_FILE:" "" deps "${files}")
    string(REPLACE ">" "" deps "${deps}")
    add_dependencies(${probe} ${target} ${deps})
    set_target_properties(${probe} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/core-probes"
      LINK_DEPENDS "${whole};${files}"
      CXX_LINKER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/core-probe-link.sh;${target}")
  endforeach()
endfunction()

# kd_fuzz(NAME SOURCES... LIBS...)
#   A fuzz target: SOURCES define LLVMFuzzerTestOneInput(data, size) for one reader of outside data
#   and check its properties (round trips, paths kept inside their folder, sizes within limits,
#   time linear in the input's size; platform/testing/FuzzCheck.h), not only that it survives. Its
#   seeds lie in corpus/NAME/ beside the CMakeLists.txt.
#   Every build runs the seeds as the test NAME_tests (the findings kept there are regressions);
#   a build with KD_FUZZ also makes the libFuzzer executable fuzz/NAME for scripts/fuzz.sh.
function(kd_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  set(corpus "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}")
  add_executable(${name}_tests ${F_SOURCES} ${CMAKE_SOURCE_DIR}/platform/testing/FuzzCorpusMain.cpp)
  target_link_libraries(${name}_tests PRIVATE ${F_LIBS} Qt6::Core)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/testing)
  add_test(NAME ${name}_tests COMMAND ${name}_tests "${corpus}")
  set_tests_properties(${name}_tests PROPERTIES LABELS fuzz TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
  if(KD_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/testing)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
    set_property(GLOBAL APPEND PROPERTY KD_FUZZ_TARGETS "${name}=${corpus}")
    if(NOT TARGET kd_fuzz_all)
      add_custom_target(kd_fuzz_all)
    endif()
    add_dependencies(kd_fuzz_all ${name})
  endif()
endfunction()

# Writes fuzz/targets.txt: one "name=corpus folder" line per fuzz target, for scripts/fuzz.sh.
function(kd_write_fuzz_list)
  get_property(targets GLOBAL PROPERTY KD_FUZZ_TARGETS)
  string(REPLACE ";" "\n" text "${targets}")
  file(WRITE "${CMAKE_BINARY_DIR}/fuzz/targets.txt" "${text}\n")
endfunction()
