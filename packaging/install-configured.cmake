# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2025-2026 The herdTrek developers
# Run at install time, when the final prefix is known (cmake --install
# --prefix, or /usr in the package build): the launcher, allegro.cfg and the
# manual page name the installed folders by their full paths. Each install
# fills a scratch folder of its own, so that several at once (tests install
# the build in parallel) never write the same file.
# In: HERDTREK_PACKAGING_DIR, HERDTREK_SCRATCH_PARENT, HERDTREK_VERSION,
# HERDTREK_RELEASE_DAY (YYYY-MM-DD), and
# the folders below the prefix HERDTREK_INSTALL_{GAMES,PROGRAM,DATA,MAN}DIR.
set(HERDTREK_LAUNCHER_PATH "${CMAKE_INSTALL_PREFIX}/${HERDTREK_INSTALL_GAMESDIR}/herdtrek")
set(HERDTREK_PROGRAM_PATH "${CMAKE_INSTALL_PREFIX}/${HERDTREK_INSTALL_PROGRAMDIR}/herdtrek")
set(HERDTREK_DATA_PATH "${CMAKE_INSTALL_PREFIX}/${HERDTREK_INSTALL_DATADIR}")

string(RANDOM LENGTH 12 scratch_name)
set(scratch "${HERDTREK_SCRATCH_PARENT}/install-${scratch_name}")
foreach(file herdtrek herdtrek-setup allegro.cfg herdtrek.6 herdtrek-setup.6)
  configure_file(${HERDTREK_PACKAGING_DIR}/${file}.in ${scratch}/${file} @ONLY)
endforeach()

# -n keeps the time stamp out, so that the package is the same every build.
foreach(page herdtrek.6 herdtrek-setup.6)
  execute_process(COMMAND gzip -9 -n -f ${scratch}/${page} RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the manual page ${page}")
  endif()
endforeach()

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${HERDTREK_INSTALL_GAMESDIR}" TYPE PROGRAM
     FILES ${scratch}/herdtrek ${scratch}/herdtrek-setup)
file(INSTALL DESTINATION "${HERDTREK_DATA_PATH}" TYPE FILE FILES ${scratch}/allegro.cfg)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${HERDTREK_INSTALL_MANDIR}/man6" TYPE FILE
     FILES ${scratch}/herdtrek.6.gz ${scratch}/herdtrek-setup.6.gz)
file(REMOVE_RECURSE ${scratch})
