# Installs the build into a scratch prefix and checks the result as a desktop
# would use it: exactly the expected files, PNG icons of the size their folder
# names, a desktop entry whose program and icon exist, a software-centre file
# that launches that entry, and installed programs that run.
# Arguments: BUILD_DIR, PREFIX, VERSION.
cmake_minimum_required(VERSION 3.25)

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("cmake --install failed (${result}):\n${output}")
endif()

set(app org.qdx.Terminal)
set(sizes 16 22 24 32 48 64 128 256)
set(expected
    bin/qdx-terminal
    bin/qdx-demo-server
    share/applications/${app}.desktop
    share/metainfo/${app}.metainfo.xml
    share/icons/hicolor/scalable/apps/${app}.svg
    share/man/man1/qdx-terminal.1
    share/man/man1/qdx-demo-server.1)
foreach(size ${sizes})
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${app}.png)
endforeach()

# Nothing more and nothing less: a stray test program or library in the
# package is as wrong as a missing icon.
file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    set(missing ${expected})
    list(REMOVE_ITEM missing ${installed})
    set(extra ${installed})
    list(REMOVE_ITEM extra ${expected})
    fail("installed files differ\n  missing: ${missing}\n  unexpected: ${extra}")
endif()

# A PNG's width and height are the big-endian words at bytes 16 and 20.
foreach(size ${sizes})
    set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${app}.png")
    file(READ "${png}" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
        fail("${png} is not a ${size}x${size} PNG (${width}x${height})")
    endif()
endforeach()

# The desktop entry starts an installed program and names the installed icon.
file(STRINGS "${PREFIX}/share/applications/${app}.desktop" exec_lines REGEX "^Exec=")
file(STRINGS "${PREFIX}/share/applications/${app}.desktop" icon_lines REGEX "^Icon=")
list(LENGTH exec_lines exec_count)
if(NOT exec_count EQUAL 1)
    fail("the desktop entry has ${exec_count} Exec lines")
endif()
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec_program "${exec_lines}")
if(NOT EXISTS "${PREFIX}/bin/${exec_program}")
    fail("Exec names ${exec_program}, which is not installed in bin")
endif()
if(NOT icon_lines STREQUAL "Icon=${app}")
    fail("the desktop entry names icon '${icon_lines}', installed is ${app}")
endif()

file(READ "${PREFIX}/share/metainfo/${app}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<id>${app}</id>"
   OR NOT metainfo MATCHES "<launchable type=\"desktop-id\">${app}.desktop</launchable>")
    fail("the metainfo file does not launch ${app}.desktop")
endif()
string(REGEX MATCHALL "<binary>[^<]+</binary>" binaries "${metainfo}")
foreach(binary ${binaries})
    string(REGEX REPLACE "</?binary>" "" binary "${binary}")
    if(NOT EXISTS "${PREFIX}/bin/${binary}")
        fail("the metainfo file provides ${binary}, which is not installed")
    endif()
endforeach()

# The installed programs run from the prefix, without a display.
foreach(program qdx-terminal qdx-demo-server)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            "${PREFIX}/bin/${program}" --version
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors
                    TIMEOUT 30)
    if(NOT result EQUAL 0 OR NOT output STREQUAL "${program} ${VERSION}\n")
        fail("installed ${program} --version: exit ${result}, '${output}' ${errors}")
    endif()
endforeach()
message(STATUS "installed ${PREFIX}: ${installed}")
