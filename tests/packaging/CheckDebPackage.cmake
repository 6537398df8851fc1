# Packs the build tree with `cpack -G DEB` into a scratch directory and checks the package: its
# control fields, that it holds the desktop files, the manual page and the Debian changelog under
# /usr, that dpkg-shlibdeps named the libraries the binary links, that the binaries are built
# with Debian's hardening, and that lintian reports no error and no warning. Arguments:
# BUILD_DIR, CPACK (the cpack program), OUT_DIR.
cmake_minimum_required(VERSION 3.25)

set(app_id io.github.vorrel.Vorrel)
set(failures "")
macro(fail message)
    string(APPEND failures "  ${message}\n")
endmacro()

file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${OUT_DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB debs ${OUT_DIR}/*.deb)
list(LENGTH debs count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages (exit ${result}):\n${output}")
endif()

execute_process(COMMAND dpkg-deb --contents ${debs} RESULT_VARIABLE result
                OUTPUT_VARIABLE contents ERROR_VARIABLE contents)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb --contents ${debs} failed:\n${contents}")
endif()
foreach(path IN ITEMS usr/bin/vorrel usr/share/applications/${app_id}.desktop
                      usr/share/metainfo/${app_id}.metainfo.xml
                      usr/share/icons/hicolor/16x16/apps/${app_id}.png
                      usr/share/icons/hicolor/256x256/apps/${app_id}.png
                      usr/share/icons/hicolor/scalable/apps/${app_id}.svg
                      usr/share/man/man1/vorrel.1.gz
                      usr/share/doc/vorrel/copyright
                      usr/share/doc/vorrel/changelog.Debian.gz)
    if(NOT contents MATCHES " \\./${path}\n")
        fail("does not hold /${path}")
    endif()
endforeach()

foreach(field IN ITEMS Package Version Section Maintainer Depends Recommends Homepage)
    execute_process(COMMAND dpkg-deb --field ${debs} ${field} OUTPUT_VARIABLE value
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(${field} "${value}")
endforeach()
if(NOT Package STREQUAL "vorrel" OR NOT Section STREQUAL "utils")
    fail("control fields: Package '${Package}', Section '${Section}'")
endif()
# A name and an address, as Debian's policy wants a contact.
if(NOT Maintainer MATCHES "^[^<>@]+ <[^<>@ ]+@[^<>@ ]+\\.[a-z]+>$")
    fail("Maintainer '${Maintainer}' is not 'Name <address>'")
endif()
if(NOT Homepage STREQUAL "")
    fail("Homepage '${Homepage}': the project has no public location to name")
endif()
if(NOT Version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+-1$")
    fail("Version '${Version}' is not <project version>-1")
endif()
if(NOT Recommends MATCHES "(^|, )qt6-wayland(,|$)")
    fail("Recommends does not name qt6-wayland, Qt's Wayland platform plugin: '${Recommends}'")
endif()
if(NOT Recommends MATCHES "(^|, )qt6-translations-l10n(,|$)")
    fail("Recommends does not name qt6-translations-l10n, Qt's own translations: '${Recommends}'")
endif()
# Qt Widgets for the window, OpenSSL's libcrypto and simdjson for the vault, liboath for one-time
# codes, libqrencode for their QR codes, libzxcvbn for password strength, the C library for
# everything. Debian 13 renamed some (libssl3t64, libsimdjson25 for 12's libssl3, libsimdjson14):
# patterns that match either.
foreach(package IN ITEMS "libqt6widgets6(t64)?" "libssl3(t64)?" "libsimdjson[0-9]+" "liboath0(t64)?"
                         "libqrencode4(t64)?" "libzxcvbn0(t64)?" libc6)
    if(NOT Depends MATCHES "(^|, )${package}( |,|$)")
        fail("Depends does not name ${package}: '${Depends}'")
    endif()
endforeach()

# The newest changelog entry is this package's version.
set(unpacked ${OUT_DIR}/unpacked)
execute_process(COMMAND dpkg-deb --extract ${debs} ${unpacked})
set(changelog ${unpacked}/usr/share/doc/vorrel/changelog.Debian.gz)
if(EXISTS ${changelog})
    execute_process(COMMAND dpkg-parsechangelog -l ${changelog} --show-field Version
                    RESULT_VARIABLE result OUTPUT_VARIABLE changelog_version
                    ERROR_VARIABLE changelog_version OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT result EQUAL 0 OR NOT changelog_version STREQUAL Version)
        fail("changelog.Debian.gz's newest entry is '${changelog_version}', the package ${Version}")
    endif()
endif()

# Debian's hardening, as hardening-check reads it: a position-independent executable, relocations
# read-only after start (RELRO) and all bound then (BIND_NOW), the stack protector and fortified
# C library calls in use (their checking variants among the imported symbols).
find_program(readelf NAMES readelf REQUIRED)
foreach(binary IN ITEMS usr/bin/vorrel usr/bin/vorrel-cli)
    set(file ${unpacked}/${binary})
    if(NOT EXISTS ${file})
        continue()
    endif()
    execute_process(COMMAND ${readelf} --wide --file-header --program-headers --dynamic
                            --dyn-syms ${file}
                    RESULT_VARIABLE result OUTPUT_VARIABLE elf ERROR_VARIABLE elf)
    if(NOT result EQUAL 0)
        fail("readelf ${binary} failed: ${elf}")
        continue()
    endif()
    if(NOT elf MATCHES "Type: +DYN " OR NOT elf MATCHES "\\(FLAGS_1\\)[^\n]* PIE")
        fail("/${binary} is not a position-independent executable")
    endif()
    if(NOT elf MATCHES "\n +GNU_RELRO ")
        fail("/${binary} has no RELRO segment")
    endif()
    if(NOT elf MATCHES "\\(FLAGS\\)[^\n]* BIND_NOW" AND NOT elf MATCHES "\\(FLAGS_1\\)[^\n]* NOW")
        fail("/${binary} is not bound at start (no BIND_NOW)")
    endif()
    if(NOT elf MATCHES " __stack_chk_fail")
        fail("/${binary} has no stack protector (__stack_chk_fail is not imported)")
    endif()
    if(NOT elf MATCHES " __[a-z0-9_]+_chk(@| |\n)")
        fail("/${binary} calls no fortified function (no __*_chk is imported)")
    endif()
endforeach()

# Lintian with the package's own overrides; an error or a warning fails (lintian's information
# and pedantic tags do not). It warns on its standard error when it runs as root: not a tag.
execute_process(COMMAND lintian --fail-on error,warning --no-tag-display-limit ${debs}
                RESULT_VARIABLE result OUTPUT_VARIABLE tags ERROR_VARIABLE lintian_errors)
if(NOT result EQUAL 0 OR tags MATCHES "(^|\n)[EW]: ")
    fail("lintian (exit ${result}):\n${tags}${lintian_errors}")
endif()

if(failures)
    message(FATAL_ERROR "The package ${debs} is wrong:\n${failures}")
endif()
message(STATUS "${debs}: Depends: ${Depends}")
