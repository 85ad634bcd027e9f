# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2025-2026 The herdTrek developers
# patches.dat: the instruments of the software MIDI synthesizer, grabbed from
# Debian's free General MIDI SoundFont. Only the instruments our four tunes
# use go in, at 8 bits and packed (about 8 MB instead of 58), and the file
# lands beside the program, where the library looks for it without any
# set-up by the player.
include(${CMAKE_CURRENT_LIST_DIR}/ReleaseDate.cmake)
set(HERDTREK_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH
    "General MIDI SoundFont the MIDI patch set is grabbed from")
# A developer may build without music; the package may not (debian/rules).
option(HERDTREK_REQUIRE_PATCHES "Fail when patches.dat cannot be made, instead of warning" OFF)
find_program(HERDTREK_PAT2DAT pat2dat)

if(NOT HERDTREK_PAT2DAT OR NOT EXISTS ${HERDTREK_SOUNDFONT})
  if(NOT HERDTREK_PAT2DAT)
    set(missing "pat2dat")
  else()
    set(missing "${HERDTREK_SOUNDFONT}")
  endif()
  if(HERDTREK_REQUIRE_PATCHES)
    message(FATAL_ERROR "No ${missing}: patches.dat, the instruments of the game's music, cannot be made")
  endif()
  message(WARNING "No ${missing}: the game will play without music")
  return()
endif()

set(HERDTREK_PATCHES ${HERDTREK_GAME_DIR}/patches.dat)

# The tunes are staged together with the datafiles, every one that music.dat
# holds; music.dat stands for all of them as the output the build system knows.
add_custom_command(
  OUTPUT ${HERDTREK_PATCHES}
  COMMAND sh -c "exec \"$0\" \"$1\" \"$2\" \"$3\" \"$4\"/music/*.mid"
          ${CMAKE_SOURCE_DIR}/tools/grab-patches ${HERDTREK_PATCHES} ${HERDTREK_SOUNDFONT}
          ${HERDTREK_RELEASE_EPOCH} ${HERDTREK_STAGE}
  DEPENDS ${HERDTREK_GAME_DIR}/music.dat ${HERDTREK_SOUNDFONT} ${CMAKE_SOURCE_DIR}/tools/grab-patches
  COMMENT "Grabbing the MIDI instruments our tunes use into patches.dat"
  VERBATIM)
add_custom_target(patches ALL DEPENDS ${HERDTREK_PATCHES})
add_dependencies(patches resources)
