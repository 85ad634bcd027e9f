# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2025-2026 The herdTrek developers
# cmake --install lays herdTrek out the way Debian lays out games; the
# package (debian/rules) is made of that layout:
#   games/herdtrek                 the launcher, on the player's PATH
#   lib/games/herdtrek/herdtrek    the program
#   share/games/herdtrek/          its resource files, patch set, allegro.cfg
# plus the desktop entry, the icon, the AppStream metainfo and the manual
# page in section 6.
# The game reads its files from the current directory, so the launcher
# changes into the data folder before it starts the program.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseDate.cmake)

set(HERDTREK_INSTALL_GAMESDIR games CACHE STRING "Folder of the launcher, below the prefix")
set(HERDTREK_INSTALL_PROGRAMDIR lib/games/herdtrek CACHE STRING "Folder of the program, below the prefix")
set(HERDTREK_INSTALL_DATADIR share/games/herdtrek CACHE STRING "Folder of the game's data, below the prefix")

set(HERDTREK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS herdtrek RUNTIME DESTINATION ${HERDTREK_INSTALL_PROGRAMDIR})
install(FILES ${HERDTREK_DATAFILES} DESTINATION ${HERDTREK_INSTALL_DATADIR})
# The patch set is built only where pat2dat and the SoundFont are; without
# it the game plays on without music.
if(TARGET patches)
  install(FILES ${HERDTREK_GAME_DIR}/patches.dat DESTINATION ${HERDTREK_INSTALL_DATADIR})
endif()

# The launcher, allegro.cfg and the manual page name the installed folders,
# which only the install itself knows; the manual page is dated by the release.
install(CODE "
  set(HERDTREK_PACKAGING_DIR \"${HERDTREK_PACKAGING_DIR}\")
  set(HERDTREK_SCRATCH_PARENT \"${CMAKE_BINARY_DIR}/packaging\")
  set(HERDTREK_VERSION \"${PROJECT_VERSION}\")
  set(HERDTREK_RELEASE_DAY \"${HERDTREK_RELEASE_DAY}\")
  set(HERDTREK_INSTALL_GAMESDIR \"${HERDTREK_INSTALL_GAMESDIR}\")
  set(HERDTREK_INSTALL_PROGRAMDIR \"${HERDTREK_INSTALL_PROGRAMDIR}\")
  set(HERDTREK_INSTALL_DATADIR \"${HERDTREK_INSTALL_DATADIR}\")
  set(HERDTREK_INSTALL_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  include(\"${HERDTREK_PACKAGING_DIR}/install-configured.cmake\")
")

install(FILES ${HERDTREK_PACKAGING_DIR}/herdtrek.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
# Software centres find the game by this file, named after its component id.
install(FILES ${HERDTREK_PACKAGING_DIR}/herdtrek.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo
        RENAME example.tolvagames.herdtrek.metainfo.xml)
foreach(size 64x64 128x128)
  install(FILES ${HERDTREK_STAGE}/icon/herdtrek-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}/apps
          RENAME herdtrek.png)
endforeach()
