# Installs the build tree under the /usr prefix that the package uses, into a scratch DESTDIR,
# and checks that it holds exactly the files a desktop needs, each where freedesktop.org looks.
# Arguments: BUILD_DIR, STAGE (the scratch DESTDIR), WITH_BINARY (1 once the app target exists),
# WITH_CLI (1 once the vorrel-cli target exists), APPSTREAM_OVERRIDES (appstreamcli's options for
# the tags that cannot apply, possibly none).
cmake_minimum_required(VERSION 3.25)

set(app_id io.github.vorrel.Vorrel)
set(sizes 16 24 32 48 64 128 256)
set(failures "")
macro(fail message)
    string(APPEND failures "  ${message}\n")
endmacro()

file(REMOVE_RECURSE ${STAGE})
set(ENV{DESTDIR} ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(expected
    usr/share/applications/${app_id}.desktop
    usr/share/metainfo/${app_id}.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/${app_id}.svg
    usr/share/man/man1/vorrel.1.gz
    usr/share/man/man1/vorrel-cli.1.gz
    usr/share/doc/vorrel/copyright
    usr/share/doc/vorrel/changelog.Debian.gz
    usr/share/lintian/overrides/vorrel)
foreach(size IN LISTS sizes)
    list(APPEND expected usr/share/icons/hicolor/${size}x${size}/apps/${app_id}.png)
endforeach()
if(WITH_BINARY)
    list(APPEND expected usr/bin/vorrel)
endif()
if(WITH_CLI)
    list(APPEND expected usr/bin/vorrel-cli)
endif()

# Exactly these: anything else (a test program, a development tool, a header) would end up in
# the package, and anything outside the prefix ignored it.
file(GLOB_RECURSE installed RELATIVE ${STAGE} ${STAGE}/*)
foreach(path IN LISTS expected)
    if(NOT path IN_LIST installed)
        fail("missing: ${path}")
    endif()
endforeach()
foreach(path IN LISTS installed)
    if(NOT path IN_LIST expected)
        fail("not expected: ${path}")
    endif()
endforeach()

# Each PNG is as large as the directory it lies in says.
foreach(size IN LISTS sizes)
    set(png ${STAGE}/usr/share/icons/hicolor/${size}x${size}/apps/${app_id}.png)
    if(EXISTS ${png})
        file(READ ${png} signature HEX LIMIT 8)
        file(READ ${png} dimensions HEX OFFSET 16 LIMIT 8)
        string(SUBSTRING "${dimensions}" 0 8 width)
        string(SUBSTRING "${dimensions}" 8 8 height)
        math(EXPR width "0x${width}")
        math(EXPR height "0x${height}")
        if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size
           OR NOT height EQUAL size)
            fail("${size}x${size} icon is not a ${size}x${size} PNG (${width}x${height})")
        endif()
    endif()
endforeach()

# The desktop entry names the installed icon and binary.
set(desktop ${STAGE}/usr/share/applications/${app_id}.desktop)
if(EXISTS ${desktop})
    file(STRINGS ${desktop} icon_line REGEX "^Icon=")
    file(STRINGS ${desktop} exec_line REGEX "^Exec=")
    if(NOT icon_line STREQUAL "Icon=${app_id}")
        fail("desktop entry's icon is '${icon_line}', installed icons are named ${app_id}")
    endif()
    string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec_line}")
    if(WITH_BINARY AND NOT EXISTS ${STAGE}/usr/bin/${exec})
        fail("desktop entry runs '${exec}', which is not installed in usr/bin")
    endif()
endif()

foreach(program IN ITEMS vorrel vorrel-cli)
    if(EXISTS ${STAGE}/usr/bin/${program})
        file(READ ${STAGE}/usr/bin/${program} magic HEX LIMIT 4)
        execute_process(COMMAND test -x ${STAGE}/usr/bin/${program}
                        RESULT_VARIABLE not_executable)
        if(NOT magic STREQUAL "7f454c46" OR NOT not_executable EQUAL 0)
            fail("usr/bin/${program} is not an executable ELF file")
        endif()
    endif()
endforeach()

# The installed command-line program runs without a display and knows its version.
if(WITH_CLI AND EXISTS ${STAGE}/usr/bin/vorrel-cli)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                            ${STAGE}/usr/bin/vorrel-cli --version
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT output MATCHES "^vorrel-cli [0-9]+\\.[0-9]+\\.[0-9]+\n$")
        fail("usr/bin/vorrel-cli --version: exit ${result}: ${output}")
    endif()
endif()

# AppStream's view of the installed tree: the metainfo finds the desktop entry it launches.
execute_process(COMMAND appstreamcli validate-tree --no-net ${APPSTREAM_OVERRIDES} ${STAGE}
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("appstreamcli validate-tree: ${output}")
endif()

if(failures)
    message(FATAL_ERROR "The install into ${STAGE} is wrong:\n${failures}")
endif()
list(LENGTH installed count)
message(STATUS "Installed ${count} files as expected")
