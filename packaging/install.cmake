# Installing Tikko as a desktop program:
#   bin/tikko                     the launcher (packaging/tikko.in), the command to run
#   libexec/tikko/tikko           the program, which the launcher starts in the user's copy of
#   share/tikko/                  the program directory's files, and voices/<language>/
#   share/applications/, share/metainfo/, share/icons/hicolor/, share/man/man1/
# and, in the build tree, launcher/tikko: the same launcher on the build tree's program and
# the source tree's files (scripts/run.sh runs it).
include(GNUInstallDirs)

set(tikko_app_id org.example.tikko)  # the desktop's and the software centres' name for it
set(tikko_assets ${CMAKE_SOURCE_DIR}/assets)
set(tikko_packaging ${CMAKE_SOURCE_DIR}/packaging)

# ---- the program and its files ------------------------------------------------------------

install(TARGETS tikko RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tikko)

file(GLOB tikko_program_files CONFIGURE_DEPENDS ${tikko_assets}/*.*)
# Not the notes of the source tree, nor its hidden files (.gitattributes).
list(FILTER tikko_program_files EXCLUDE REGEX "/(README\\.md|\\.[^/]*)$")
install(FILES ${tikko_program_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/tikko)

# Each voice pack, assets/voices/<language>/, holds speech files named as the top-level ones.
file(GLOB tikko_voice_files CONFIGURE_DEPENDS RELATIVE ${tikko_assets}/voices
  ${tikko_assets}/voices/*/*.WAV ${tikko_assets}/voices/*/*.wav)
foreach(file IN LISTS tikko_voice_files)
  get_filename_component(language ${file} DIRECTORY)
  install(FILES ${tikko_assets}/voices/${file}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/tikko/voices/${language})
endforeach()

# ---- the launcher -------------------------------------------------------------------------

# Installed, it finds the program and the files from where it lies, so the whole tree can be
# installed under another prefix (cmake --install build --prefix /opt/tikko).
file(RELATIVE_PATH tikko_bin_to_program ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tikko/tikko)
file(RELATIVE_PATH tikko_bin_to_data ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/tikko)
set(TIKKO_VERSION ${PROJECT_VERSION})
set(LAUNCH_PROGRAM "\"$here/${tikko_bin_to_program}\"")
set(LAUNCH_DATA "\"$here/${tikko_bin_to_data}\"")
configure_file(${tikko_packaging}/tikko.in ${CMAKE_BINARY_DIR}/packaging/tikko @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/tikko DESTINATION ${CMAKE_INSTALL_BINDIR})

set(LAUNCH_PROGRAM "'$<TARGET_FILE:tikko>'")
set(LAUNCH_DATA "'${tikko_assets}'")
configure_file(${tikko_packaging}/tikko.in ${CMAKE_BINARY_DIR}/packaging/tikko-build.in @ONLY)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/launcher/tikko
  INPUT ${CMAKE_BINARY_DIR}/packaging/tikko-build.in
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)

# ---- the desktop's entry, icons, software-centre data and manual --------------------------

install(FILES ${tikko_packaging}/${tikko_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tikko_packaging}/${tikko_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${tikko_packaging}/tikko.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The teddy in the hicolor theme's sizes, drawn by the picture generator (assets/src), which
# needs no window system for it. The sanitizer and fuzzing builds install nothing: they skip it.
if(NOT TIKKO_SANITIZE AND NOT TIKKO_FUZZ)
  set(tikko_icon_sizes 16 22 24 32 48 64 128 256)
  set(tikko_icons_dir ${CMAKE_BINARY_DIR}/icons)
  set(tikko_icons "")
  foreach(size IN LISTS tikko_icon_sizes)
    list(APPEND tikko_icons ${tikko_icons_dir}/${size}x${size}/apps/tikko.png)
  endforeach()
  add_custom_command(OUTPUT ${tikko_icons}
    COMMAND tikko_drawpictures --icons ${tikko_icons_dir}
    DEPENDS tikko_drawpictures
    COMMENT "Drawing the desktop icons")
  add_custom_target(tikko_icons ALL DEPENDS ${tikko_icons})
  install(DIRECTORY ${tikko_icons_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endif()

# ---- their checks -------------------------------------------------------------------------

if(TIKKO_BUILD_TESTS AND NOT TIKKO_SANITIZE AND NOT TIKKO_FUZZ)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/package ${CMAKE_BINARY_DIR}/tests/package)
endif()
