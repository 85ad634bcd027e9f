# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2025-2026 The herdTrek developers
# The five resource files are build products: herdtrek-assets draws and
# synthesises their objects from assets/, tools/pack-datafiles packs them.
set(HERDTREK_STAGE ${CMAKE_BINARY_DIR}/assets-stage)
file(GLOB_RECURSE HERDTREK_ASSET_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(HERDTREK_DATAFILES
  ${HERDTREK_GAME_DIR}/game.dat ${HERDTREK_GAME_DIR}/music.dat ${HERDTREK_GAME_DIR}/sfx.dat
  ${HERDTREK_GAME_DIR}/intro.dat ${HERDTREK_GAME_DIR}/credit.dat
  # not a resource file: the window's icon, which the game finds beside them
  ${HERDTREK_GAME_DIR}/herdtrek-icon.bmp)

add_custom_command(
  OUTPUT ${HERDTREK_DATAFILES}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${HERDTREK_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HERDTREK_STAGE} ${HERDTREK_GAME_DIR}
  COMMAND herdtrek-assets ${CMAKE_SOURCE_DIR}/assets ${HERDTREK_STAGE}
  COMMAND ${CMAKE_SOURCE_DIR}/tools/pack-datafiles ${HERDTREK_STAGE} ${HERDTREK_GAME_DIR}
          ${CMAKE_SOURCE_DIR}/src/datafiles/resource_map.h
  COMMAND ${CMAKE_COMMAND} -E copy ${HERDTREK_STAGE}/icon/herdtrek-icon.bmp ${HERDTREK_GAME_DIR}
  DEPENDS herdtrek-assets ${HERDTREK_ASSET_SOURCES} ${CMAKE_SOURCE_DIR}/tools/pack-datafiles
          ${CMAKE_SOURCE_DIR}/src/datafiles/resource_map.h
  COMMENT "Drawing, synthesising and packing the resource files"
  VERBATIM)
add_custom_target(resources ALL DEPENDS ${HERDTREK_DATAFILES})
