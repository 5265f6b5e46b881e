# SPDX-FileCopyrightText: 2026 Brantek tim
# SPDX-License-Identifier: GPL-3.0-or-later

# The man page formats without a single groff warning.
# cmake -D GROFF=... -D MAN_PAGE=... -P check_man_page.cmake

execute_process(COMMAND "${GROFF}" -man -Tutf8 -ww -z "${MAN_PAGE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "groff ${MAN_PAGE} (exit ${result}):\n${output}")
endif()
