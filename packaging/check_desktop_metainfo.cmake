# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The desktop entry and the AppStream metainfo pass their validators without a
# remark: desktop-file-validate prints nothing, and appstreamcli in its strict
# mode nothing but the remarks appstream_validate.cmake accepts. And the
# developer's name reaches the software centres of this release: the catalog
# entry that this release's AppStream makes of the metainfo carries it.
# cmake -D DESKTOP_FILE=... -D METAINFO_FILE=... -P check_desktop_metainfo.cmake

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${DESKTOP_FILE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${DESKTOP_FILE} (exit ${result}):\n${output}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/appstream_validate.cmake")
appstream_validate(validate "${METAINFO_FILE}")

file(READ "${METAINFO_FILE}" metainfo)
if(NOT metainfo MATCHES "<developer[^>]*>[ \n]*<name>([^<]+)</name>")
    message(FATAL_ERROR "${METAINFO_FILE} names no developer")
endif()
set(developer "${CMAKE_MATCH_1}")
set(catalog "${CMAKE_CURRENT_BINARY_DIR}/metainfo-catalog.yml")
execute_process(COMMAND "${APPSTREAMCLI}" convert "${METAINFO_FILE}" "${catalog}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli convert ${METAINFO_FILE} (exit ${result}):\n${output}")
endif()
file(READ "${catalog}" entry)
file(REMOVE "${catalog}")
# "DeveloperName:" (AppStream 0.16) or "Developer:" (1.0), with the name in the lines indented under it.
set(named FALSE)
if(entry MATCHES "\nDeveloper(Name)?:(\n [^\n]*)+")
    string(FIND "${CMAKE_MATCH_0}" "${developer}" at)
    if(at GREATER -1)
        set(named TRUE)
    endif()
endif()
if(NOT named)
    message(FATAL_ERROR "the catalog entry of ${METAINFO_FILE} does not name the developer ${developer}:\n${entry}")
endif()
