# The desktop entry and the AppStream metainfo pass their validators without a
# remark: desktop-file-validate prints nothing, and appstreamcli in its strict
# mode nothing but the remarks appstream_validate.cmake accepts.
# cmake -D DESKTOP_FILE=... -D METAINFO_FILE=... -P check_desktop_metainfo.cmake

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${DESKTOP_FILE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${DESKTOP_FILE} (exit ${result}):\n${output}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/appstream_validate.cmake")
appstream_validate(validate "${METAINFO_FILE}")
