# `cmake --install` puts every file the installed game needs in place, and the
# desktop entry and the man page name the folder its pictures went to.
# cmake -D BUILD_DIR=... -D STAGE_DIR=... -D BINDIR=... -D DATADIR=... -D MANDIR=...
#       -D PICTURES_DIR=... -D GZIP=... -P check_install_tree.cmake   (all install dirs relative)

set(prefix "${STAGE_DIR}/usr")
file(REMOVE_RECURSE "${STAGE_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (exit ${result}):\n${output}")
endif()

set(pictures Ikona.ico Pobeda.bmp Poraz.bmp Jetplane.wmf Belarusf.bmp Yugoslaviaf.bmp Russiaf.bmp)
foreach(n RANGE 1 24)
    list(APPEND pictures ${n}.bmp)
endforeach()

set(desktop_file "${DATADIR}/applications/rs.brantek.Brantek2000.desktop")
set(man_page "${MANDIR}/man6/brantek2000.6.gz")
set(expected
    "${BINDIR}/brantek2000"
    "${desktop_file}"
    "${DATADIR}/metainfo/rs.brantek.Brantek2000.metainfo.xml"
    "${man_page}")
foreach(size 16 32 48 64 128 256)
    list(APPEND expected "${DATADIR}/icons/hicolor/${size}x${size}/apps/brantek2000.png")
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

# Exactly the 31 pictures, nothing missing and nothing else.
file(GLOB installed RELATIVE "${prefix}/${PICTURES_DIR}" "${prefix}/${PICTURES_DIR}/*")
list(SORT installed)
list(SORT pictures)
if(NOT installed STREQUAL pictures)
    message(FATAL_ERROR "${prefix}/${PICTURES_DIR} holds\n  ${installed}\nexpected\n  ${pictures}")
endif()

file(STRINGS "${prefix}/${desktop_file}" path_line REGEX "^Path=")
if(NOT path_line STREQUAL "Path=${prefix}/${PICTURES_DIR}")
    message(FATAL_ERROR "The desktop entry has '${path_line}', expected 'Path=${prefix}/${PICTURES_DIR}'")
endif()
execute_process(COMMAND "${GZIP}" -dc "${prefix}/${man_page}" OUTPUT_VARIABLE man_text COMMAND_ERROR_IS_FATAL ANY)
string(FIND "${man_text}" "\ncd ${prefix}/${PICTURES_DIR} &&" named)
if(named EQUAL -1)
    message(FATAL_ERROR "The man page does not name ${prefix}/${PICTURES_DIR}")
endif()

# The metainfo's launchable names the installed desktop entry.
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net --strict "${prefix}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree ${prefix} (exit ${result}):\n${output}")
endif()
