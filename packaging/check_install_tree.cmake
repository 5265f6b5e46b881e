# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# `cmake --install` puts every file the installed game needs in place: the
# command starts the game in the folder its pictures went to, and the desktop
# entry and the man page name that command.
# cmake -D BUILD_DIR=... -D STAGE_DIR=... -D BINDIR=... -D DATADIR=... -D MANDIR=...
#       -D PICTURES_DIR=... -D GAME_DIR=... -D GZIP=... -D APP_ID=...
#       -D MAKE_ASSETS=.../make_assets -P check_install_tree.cmake
#       (all install dirs relative)

set(prefix "${STAGE_DIR}/usr")
file(REMOVE_RECURSE "${STAGE_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (exit ${result}):\n${output}")
endif()

# The picture files the game reads and the files of the desktop icon tree, as
# the picture generator names them.
function(generated_files option variable)
    execute_process(COMMAND "${MAKE_ASSETS}" ${option} OUTPUT_VARIABLE files COMMAND_ERROR_IS_FATAL ANY)
    string(STRIP "${files}" files)
    string(REPLACE "\n" ";" files "${files}")
    set(${variable} "${files}" PARENT_SCOPE)
endfunction()
generated_files(--list pictures)
generated_files(--list-icons icons)

set(desktop_file "${DATADIR}/applications/${APP_ID}.desktop")
set(man_page "${MANDIR}/man6/brantek2000.6.gz")
set(command "${BINDIR}/brantek2000")
set(expected
    "${command}"
    "${GAME_DIR}/brantek2000"
    "${desktop_file}"
    "${DATADIR}/metainfo/${APP_ID}.metainfo.xml"
    "${man_page}")
foreach(icon IN LISTS icons)
    list(APPEND expected "${DATADIR}/icons/${icon}")
endforeach()
set(missing "")
foreach(path IN LISTS expected)
    if(NOT EXISTS "${prefix}/${path}")
        list(APPEND missing "${path}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "Not installed under ${prefix}: ${missing}")
endif()

# Exactly the game's pictures, nothing missing and nothing else.
file(GLOB installed RELATIVE "${prefix}/${PICTURES_DIR}" "${prefix}/${PICTURES_DIR}/*")
list(SORT installed)
list(SORT pictures)
if(NOT installed STREQUAL pictures)
    message(FATAL_ERROR "${prefix}/${PICTURES_DIR} holds\n  ${installed}\nexpected\n  ${pictures}")
endif()

# The command goes to the picture folder and starts the game there.
file(READ "${prefix}/${command}" launcher)
foreach(line "cd '${prefix}/${PICTURES_DIR}' || exit 1" "exec '${prefix}/${GAME_DIR}/brantek2000' \"$@\"")
    string(FIND "${launcher}" "\n${line}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "The command ${prefix}/${command} lacks the line\n  ${line}\nIt reads:\n${launcher}")
    endif()
endforeach()
execute_process(COMMAND test -x "${prefix}/${command}" RESULT_VARIABLE not_executable)
if(not_executable)
    message(FATAL_ERROR "The command ${prefix}/${command} is not executable")
endif()

file(STRINGS "${prefix}/${desktop_file}" exec_line REGEX "^Exec=")
if(NOT exec_line STREQUAL "Exec=${prefix}/${command}")
    message(FATAL_ERROR "The desktop entry has '${exec_line}', expected 'Exec=${prefix}/${command}'")
endif()
execute_process(COMMAND "${GZIP}" -dc "${prefix}/${man_page}" OUTPUT_VARIABLE man_text COMMAND_ERROR_IS_FATAL ANY)
foreach(path "${prefix}/${command}" "${prefix}/${PICTURES_DIR}")
    string(FIND "${man_text}" "\n.I ${path}\n" named)
    if(named EQUAL -1)
        message(FATAL_ERROR "The man page does not name ${path}")
    endif()
endforeach()

# The metainfo's launchable names the installed desktop entry.
include("${CMAKE_CURRENT_LIST_DIR}/appstream_validate.cmake")
appstream_validate(validate-tree "${prefix}")
