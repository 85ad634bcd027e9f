# SPDX-License-Identifier: GPL-3.0-or-later
# patches.dat: the instruments of the software MIDI synthesizer, grabbed from
# Debian's free General MIDI SoundFont. Only the instruments our four tunes
# use go in, at 8 bits and packed (about 8 MB instead of 58), and the file
# lands beside the program, where the library looks for it without any
# set-up by the player.
set(HERDTREK_SOUNDFONT /usr/share/sounds/sf2/FluidR3_GM.sf2 CACHE FILEPATH
    "General MIDI SoundFont the MIDI patch set is grabbed from")
find_program(HERDTREK_PAT2DAT pat2dat)

if(NOT HERDTREK_PAT2DAT OR NOT EXISTS ${HERDTREK_SOUNDFONT})
  message(WARNING "No pat2dat or no ${HERDTREK_SOUNDFONT}: the game will play without music")
  return()
endif()

set(HERDTREK_PATCHES ${HERDTREK_GAME_DIR}/patches.dat)

# The tunes are staged together with the datafiles, every one that music.dat
# holds; music.dat stands for all of them as the output the build system knows.
add_custom_command(
  OUTPUT ${HERDTREK_PATCHES}
  COMMAND sh -c "exec \"$0\" -o -8 -c \"$1\" \"$2\" \"$3\"/music/*.mid"
          ${HERDTREK_PAT2DAT} ${HERDTREK_PATCHES} ${HERDTREK_SOUNDFONT} ${HERDTREK_STAGE}
  DEPENDS ${HERDTREK_GAME_DIR}/music.dat ${HERDTREK_SOUNDFONT}
  COMMENT "Grabbing the MIDI instruments our tunes use into patches.dat"
  VERBATIM)
add_custom_target(patches ALL DEPENDS ${HERDTREK_PATCHES})
add_dependencies(patches resources)
