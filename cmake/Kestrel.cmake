# Shared build helpers: one library per folder, one test program per library.

set(KESTREL_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
if(KESTREL_WERROR)
  list(APPEND KESTREL_WARNINGS -Werror)
endif()
# GCC 12 reports std::string copies at -O3 as overlapping memcpy (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND KESTREL_WARNINGS -Wno-restrict)
endif()

# Adds every direct subfolder of <dir> that has a CMakeLists.txt, in name order.
function(kestrel_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${dir}
       ${PROJECT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()

# kestrel_library(<target> SOURCES ... [DEPENDS ...])
# Headers are included as "folder/Header.h" from the repository root.
function(kestrel_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a folder whose first source has not arrived yet
  endif()
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${KESTREL_WARNINGS})
  if(ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# kestrel_test(<target> SOURCES ... DEPENDS ...)
# One GoogleTest program per library; its cases are registered with CTest.
function(kestrel_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  find_package(GTest REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${KESTREL_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    KESTREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KESTREL_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kestrel_window_test(<target> SOURCES ... DEPENDS ...): a test of windows on
# the offscreen platform, with its application object (GuiTestMain.cpp), the
# folder of its screenshots and the build's program folder.
function(kestrel_window_test_of target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kestrel_test(${target} SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/ui/GuiTestMain.cpp
               DEPENDS ${ARG_DEPENDS} Qt6::Test)
  target_compile_definitions(${target} PRIVATE KESTREL_SCREENSHOTS="${CMAKE_BINARY_DIR}/screenshots")
  if(TARGET programdir)
    add_dependencies(${target} programdir)
    target_compile_definitions(${target} PRIVATE
      KESTREL_PROGRAMDIR="$<TARGET_PROPERTY:programdir,KESTREL_PROGRAMDIR>")
  endif()
endfunction()

# kestrel_bench(<target> SOURCES ... DEPENDS ...)
function(kestrel_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE ${KESTREL_WARNINGS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Fails the configuration when a headless library links Qt's widgets or GUI:
# the model (foundation, calc, components, app), the platform
# layers without a window and the companion tools' cores run without a display.
function(kestrel_check_headless_links)
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(NOT rel MATCHES "^(foundation|calc|components|app|platform|tools)(/|$)")
      continue()
    endif()
    if(rel MATCHES "^platform/(report|ipc|shell|gui)(/|$)" OR rel MATCHES "^tools/[^/]+/gui(/|$)")
      continue()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        continue()  # a program may carry a window; its libraries may not
      endif()
      get_target_property(libs ${target} LINK_LIBRARIES)
      if(libs AND libs MATCHES "Qt6?::(Widgets|Gui|PrintSupport)")
        message(FATAL_ERROR "${target} in ${rel} links Qt's user interface (${libs}); it must stay headless")
      endif()
    endforeach()
  endwhile()
endfunction()
