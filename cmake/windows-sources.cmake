# Lists what a build for Windows compiles, for scripts/check-windows.sh: included after the
# project() of a configure with cmake/mingw-w64.cmake, where Linux's Qt, SDL, libsndfile and
# FluidSynth stand in for Windows' (nothing is built or linked there). At the end of the
# configure it writes windows-sources.txt into the build folder: one line for each C or C++
# file of the source tree that a target built by default compiles,
#   <target> <tab> <source> <tab> <our include roots the target sees, ';'-separated>
#   cmake -S . -B DIR -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DCMAKE_PROJECT_tikko_INCLUDE=$PWD/cmake/windows-sources.cmake -DTIKKO_BUILD_TESTS=OFF

function(tikko_windows_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    get_property(excluded DIRECTORY ${subdirectory} PROPERTY EXCLUDE_FROM_ALL)
    if(NOT excluded)
      tikko_windows_targets(${subdirectory} more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tikko_windows_sources)
  tikko_windows_targets(${CMAKE_SOURCE_DIR} targets)
  set(listing "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    if(excluded OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(directory ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(roots "$<FILTER:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,INCLUDE,^${CMAKE_BINARY_DIR}/include/>")
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${directory} NORMALIZE)
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${source} ours)
      if(ours AND source MATCHES "\\.(c|cpp)$")
        string(APPEND listing "${target}\t${source}\t$<JOIN:${roots},;>\n")
      endif()
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/windows-sources.txt CONTENT "${listing}")
  # The Linux libraries that stand in are shared ones, which a Windows link would reach through
  # import libraries: name them, so that the build files can be written (they are never run).
  get_property(imported DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY IMPORTED_TARGETS)
  foreach(target IN LISTS imported)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      set_target_properties(${target} PROPERTIES IMPORTED_IMPLIB stand-in.lib)
    endif()
  endforeach()
endfunction()

if(NOT WIN32)
  message(FATAL_ERROR "cmake/windows-sources.cmake lists a build for Windows: configure with cmake/mingw-w64.cmake")
endif()
# The stand-ins are found where Linux keeps them, outside the cross compiler's root.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
find_program(tikko_linux_gcc gcc REQUIRED)
execute_process(COMMAND ${tikko_linux_gcc} -dumpmachine OUTPUT_VARIABLE tikko_linux_triple OUTPUT_STRIP_TRAILING_WHITESPACE)
list(APPEND CMAKE_PREFIX_PATH /usr/lib/${tikko_linux_triple}/cmake)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tikko_windows_sources)
