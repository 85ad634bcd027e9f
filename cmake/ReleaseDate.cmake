# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2025-2026 The herdTrek developers
# The release's date, the one that the newest entry of debian/changelog
# gives: what the manual page shows and the date inside patches.dat, so that
# neither depends on when or where the build ran.
#   HERDTREK_RELEASE_EPOCH  seconds since 1970, as SOURCE_DATE_EPOCH
#   HERDTREK_RELEASE_DAY    YYYY-MM-DD
include_guard(GLOBAL)

set(changelog ${CMAKE_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" stamp "${trailer}")
execute_process(COMMAND date -u -d "${stamp}" +%s OUTPUT_VARIABLE HERDTREK_RELEASE_EPOCH
                RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR stamp STREQUAL "")
  message(FATAL_ERROR "No date in the newest entry of ${changelog}")
endif()
execute_process(COMMAND date -u -d "@${HERDTREK_RELEASE_EPOCH}" +%Y-%m-%d OUTPUT_VARIABLE HERDTREK_RELEASE_DAY
                OUTPUT_STRIP_TRAILING_WHITESPACE)
