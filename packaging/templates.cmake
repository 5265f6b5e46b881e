# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The command, the desktop entry and the man page name installed paths (the
# folder of the pictures, the command itself, the executable), so they are made
# from templates; the man page also carries the version, and the desktop entry
# and the metainfo the game's title and application id.

# brantek_configure_templates(PREFIX FOLDER): writes the four files into FOLDER,
# naming the paths installed under PREFIX.
function(brantek_configure_templates prefix folder)
    set(templates brantek2000.sh "${BRANTEK_APP_ID}.desktop" "${BRANTEK_APP_ID}.metainfo.xml" brantek2000.6)
    set(installed_paths
        BRANTEK_FULL_DATA_DIR "${BRANTEK_INSTALL_DATA_DIR}"
        BRANTEK_FULL_COMMAND "${CMAKE_INSTALL_BINDIR}/brantek2000"
        BRANTEK_FULL_GAME "${BRANTEK_INSTALL_GAME_DIR}/brantek2000")
    while(installed_paths)
        list(POP_FRONT installed_paths variable path)
        cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${prefix}" NORMALIZE OUTPUT_VARIABLE ${variable})
    endwhile()
    foreach(name IN LISTS templates)
        configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.in" "${folder}/${name}" @ONLY)
    endforeach()
endfunction()
