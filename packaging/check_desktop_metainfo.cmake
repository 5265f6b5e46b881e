# The desktop entry and the AppStream metainfo pass their validators without a
# remark: desktop-file-validate prints nothing, and appstreamcli reports at most
# pedantic hints (the id's capital letters draw one).
# cmake -D DESKTOP_FILE=... -D METAINFO_FILE=... -P check_desktop_metainfo.cmake

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)

execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${DESKTOP_FILE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${DESKTOP_FILE} (exit ${result}):\n${output}")
endif()

execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --strict "${METAINFO_FILE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate ${METAINFO_FILE} (exit ${result}):\n${output}")
endif()
message(STATUS "${output}")
