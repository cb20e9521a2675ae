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
#                                         scripts/test.sh starts (one X11 test at a time); QAPP gives
#                                         it a main() that makes the suite's kd::Application first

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

# The logic libraries (kd_*_core) link Qt Core at most: no Gui, no Widgets, whatever they link on
# the way. Checked when the build is configured.
function(kd_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kd_collect_targets("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(kd_linked_libraries target out)
  set(seen ${ARGN})
  get_target_property(type ${target} TYPE)
  set(libs)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND libs ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND libs ${iface})
  endif()
  set(all)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^\\$<" OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND all ${lib})
    list(APPEND seen ${lib})
    if(TARGET ${lib})
      kd_linked_libraries(${lib} deeper ${seen})
      list(APPEND all ${deeper})
      list(APPEND seen ${deeper})
    endif()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(kd_check_core_libraries)
  kd_collect_targets("${CMAKE_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^kd_.*_core$")
      kd_linked_libraries(${target} libs)
      foreach(lib IN LISTS libs)
        if(lib MATCHES "Qt6::(Gui|Widgets)" OR lib MATCHES "^kd_platform$|^kd_shared$")
          message(FATAL_ERROR "${target} is a logic library but links ${lib}")
        endif()
      endforeach()
    endif()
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
