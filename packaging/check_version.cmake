# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The game has one version, project(VERSION) in CMakeLists.txt: the Debian
# changelog's newest entry and the metainfo's newest release must carry it.
# cmake -D VERSION=... -D CHANGELOG=... -D METAINFO_FILE=... -P check_version.cmake

find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
execute_process(COMMAND "${DPKG_PARSECHANGELOG}" -l "${CHANGELOG}" -S Version
                OUTPUT_VARIABLE debian_version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
# The upstream part: no epoch, no Debian revision.
string(REGEX REPLACE "^[0-9]+:" "" upstream "${debian_version}")
string(REGEX REPLACE "-[^-]*$" "" upstream "${upstream}")
if(NOT upstream STREQUAL VERSION)
    message(FATAL_ERROR "debian/changelog is at ${debian_version}, the game at ${VERSION}: "
                        "add a changelog entry (dch -v ${VERSION}) or fix project(VERSION)")
endif()

file(READ "${METAINFO_FILE}" metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "The metainfo's newest release is '${CMAKE_MATCH_1}', the game is at ${VERSION}")
endif()
message(STATUS "version ${VERSION}: debian/changelog ${debian_version}, metainfo release ${CMAKE_MATCH_1}")
