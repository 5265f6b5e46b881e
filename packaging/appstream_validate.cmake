# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# appstream_validate(ARGS...): runs `appstreamcli ARGS...` in its strict mode
# and fails on any remark but those accepted below, whichever AppStream release
# the machine has. Included by the packaging checks.

find_program(APPSTREAMCLI appstreamcli REQUIRED)

# Each accepted remark, as appstreamcli names it (its tag, and the tag's subject
# where it has one), and why.
set(appstream_accepted_remarks
    # The game has no web page, and AppStream 1.0 asks every component for one.
    "url-homepage-missing"
    # AppStream 0.16 (Debian 12) predates <developer>, which replaced <developer_name> in 1.0;
    # the metainfo has both, so that software centres show the name on either release.
    "unknown-tag developer"
    "developer-name-tag-deprecated"
    # The application id has capitals, as the desktop entry's name does.
    "cid-contains-uppercase-letter")

function(appstream_validate)
    execute_process(COMMAND "${APPSTREAMCLI}" ${ARGN} --no-net --strict
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    # A remark reads "W: rs.brantek.Brantek2000:26: tag subject"; the summary is no remark.
    string(REPLACE "\n" ";" lines "${output}")
    set(remarks 0)
    set(unexpected "")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^ *[EWIP]: [^ ]+: (.+)$")
            continue()
        endif()
        math(EXPR remarks "${remarks} + 1")
        set(remark "${CMAKE_MATCH_1}")
        set(known FALSE)
        foreach(accepted IN LISTS appstream_accepted_remarks)
            if(remark STREQUAL accepted OR remark MATCHES "^${accepted} ")
                set(known TRUE)
            endif()
        endforeach()
        if(NOT known)
            string(APPEND unexpected "${line}\n")
        endif()
    endforeach()
    # Strict, appstreamcli fails (exit 3) on any remark; any other failure, or
    # one without a remark read here, is a failure too.
    if(unexpected OR NOT (result EQUAL 0 OR (result EQUAL 3 AND remarks GREATER 0)))
        list(JOIN ARGN " " command)
        message(FATAL_ERROR "appstreamcli ${command} (exit ${result}):\n${output}")
    endif()
    message(STATUS "${output}")
endfunction()
