# Runs a program with --help and --version as a user would on a machine
# without a display, then checks that every long option its help lists is
# documented in its manual page and in the README, so the three never drift.
# Neither answer may create settings or data files.
# Arguments: PROGRAM, NAME, VERSION, MAN_PAGE, README, SCRATCH.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(environment
    "HOME=${SCRATCH}" "XDG_CONFIG_HOME=${SCRATCH}/config" "XDG_DATA_HOME=${SCRATCH}/data"
    "XDG_CACHE_HOME=${SCRATCH}/cache" "QDX_SETTINGS_FILE=${SCRATCH}/config/qdx/terminal.ini")

execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} "${PROGRAM}" --help
                RESULT_VARIABLE result OUTPUT_VARIABLE help ERROR_VARIABLE errors TIMEOUT 30)
if(NOT result EQUAL 0 OR NOT help MATCHES "Usage: [^\n]*${NAME}")
    message(FATAL_ERROR "${NAME} --help: exit ${result}\n${help}${errors}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${environment} "${PROGRAM}" --version
                RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE errors TIMEOUT 30)
if(NOT result EQUAL 0 OR NOT version STREQUAL "${NAME} ${VERSION}\n")
    message(FATAL_ERROR "${NAME} --version: exit ${result}, '${version}' ${errors}")
endif()

file(GLOB_RECURSE created "${SCRATCH}/*")
if(created)
    message(FATAL_ERROR "${NAME} --help/--version wrote files: ${created}")
endif()

# troff escapes minus signs as "\-"; compare without the backslashes.
file(READ "${MAN_PAGE}" man)
string(REPLACE "\\" "" man "${man}")
file(READ "${README}" readme)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${help}")
list(REMOVE_DUPLICATES options)
list(LENGTH options count)
if(count LESS 3)
    message(FATAL_ERROR "${NAME} --help lists only: ${options}")
endif()
set(undocumented)
foreach(option ${options})
    # Whole options only: "--port" inside "--http-port" does not count.
    set(whole "(^|[^a-z-])${option}([^a-z-]|$)")
    if(NOT man MATCHES "${whole}")
        list(APPEND undocumented "${option} (manual page)")
    endif()
    if(NOT readme MATCHES "${whole}")
        list(APPEND undocumented "${option} (README)")
    endif()
endforeach()
if(undocumented)
    message(FATAL_ERROR "${NAME}: undocumented options: ${undocumented}")
endif()
