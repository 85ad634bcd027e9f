# cmake --install lays herdTrek out the way Debian lays out games, and
# cpack -G DEB makes a package of that layout:
#   games/herdtrek                 the launcher, on the player's PATH
#   lib/games/herdtrek/herdtrek    the program
#   share/games/herdtrek/          its resource files, patch set, allegro.cfg
# plus the desktop entry, the icon and the manual page in section 6.
# The game reads its files from the current directory, so the launcher
# changes into the data folder before it starts the program.
include(GNUInstallDirs)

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
# which only the install itself knows.
install(CODE "
  set(HERDTREK_PACKAGING_DIR \"${HERDTREK_PACKAGING_DIR}\")
  set(HERDTREK_SCRATCH_PARENT \"${CMAKE_BINARY_DIR}/packaging\")
  set(HERDTREK_VERSION \"${PROJECT_VERSION}\")
  set(HERDTREK_INSTALL_GAMESDIR \"${HERDTREK_INSTALL_GAMESDIR}\")
  set(HERDTREK_INSTALL_PROGRAMDIR \"${HERDTREK_INSTALL_PROGRAMDIR}\")
  set(HERDTREK_INSTALL_DATADIR \"${HERDTREK_INSTALL_DATADIR}\")
  set(HERDTREK_INSTALL_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  include(\"${HERDTREK_PACKAGING_DIR}/install-configured.cmake\")
")

install(FILES ${HERDTREK_PACKAGING_DIR}/herdtrek.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size 64x64 128x128)
  install(FILES ${HERDTREK_STAGE}/icon/herdtrek-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}/apps
          RENAME herdtrek.png)
endforeach()

# Installing and packaging take the build as it stands (build first): tests
# that run cpack beside other tests must not start a build of their own.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The package.
set(HERDTREK_PACKAGE_MAINTAINER "herdTrek developers <herdtrek@example.org>"
    CACHE STRING "Maintainer named in the .deb")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME herdtrek)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${HERDTREK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view action game: lead a cow through six rooms")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "herdTrek is a single-player action game in 256 colours, played with the
keyboard. Once set going, the cow walks on by itself: turn it, speed it up,
brake it and make it jump past water, mines, lava and ice to the goal of
each of five missions and the final room. Passwords shown with the
missions let a later game start in a later room.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries (the game library and the C++ runtime) come from
# dpkg-shlibdeps; the launcher needs only the shell.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The install code above must see the final prefix, /usr, and the staging
# folder only as DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
