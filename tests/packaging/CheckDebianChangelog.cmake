# Checks packaging/DebianChangelog.cmake on small release notes (the Debian text it writes, and
# the mistakes it refuses), and that dpkg-parsechangelog reads the changelog the build wrote
# from CHANGELOG.md as the package's version. Arguments: GENERATOR (DebianChangelog.cmake),
# WORK (a scratch folder), BUILT (the build's changelog.Debian), VERSION (the project's).
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail message)
    string(APPEND failures "  ${message}\n")
endmacro()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(maintainer "Team <team@example.org>")

# Runs the generator on `markdown` for version 1.2.0; sets `result`, `output` (the written
# changelog) and `errors`.
function(generate markdown)
    file(WRITE ${WORK}/CHANGELOG.md "${markdown}")
    file(REMOVE ${WORK}/changelog.Debian)
    execute_process(COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${WORK}/CHANGELOG.md
                            -DOUTPUT=${WORK}/changelog.Debian -DPACKAGE=pkg -DVERSION=1.2.0
                            -DREVISION=3 -DDISTRIBUTION=bookworm -DMAINTAINER=${maintainer}
                            -P ${GENERATOR}
                    RESULT_VARIABLE result OUTPUT_VARIABLE errors ERROR_VARIABLE errors)
    set(output "")
    if(EXISTS ${WORK}/changelog.Debian)
        file(READ ${WORK}/changelog.Debian output)
    endif()
    set(result "${result}" PARENT_SCOPE)
    set(output "${output}" PARENT_SCOPE)
    set(errors "${errors}" PARENT_SCOPE)
endfunction()

# Two releases: the introduction is skipped, code marks dropped, an item continued on indented
# lines is joined and rewrapped at 80 columns, a word longer than a line stands alone, and
# semicolons and brackets pass through. 2024-02-29 was a Thursday, 2023-01-01 a Sunday.
string(JOIN "\n" markdown
     "# Changelog"
     ""
     "Some words about this file."
     ""
     "## 1.2.0 - 2024-02-29"
     ""
     "- Reads `contents.js` row by row; [faster] than before."
     "- A long item that goes on and on, telling of all the things that changed in this release"
     "  and continues on a second line"
     "  and a third."
     "- https://example.org/a/very/long/address/that/has/no/spaces/at/all/and/is/longer/than/a/line"
     ""
     "## 1.1.0 - 2023-01-01"
     "- First."
     "")
string(JOIN "\n" expected
     "pkg (1.2.0-3) bookworm; urgency=medium"
     ""
     "  * Reads contents.js row by row; [faster] than before."
     "  * A long item that goes on and on, telling of all the things that changed in"
     "    this release and continues on a second line and a third."
     "  * https://example.org/a/very/long/address/that/has/no/spaces/at/all/and/is/longer/than/a/line"
     ""
     " -- Team <team@example.org>  Thu, 29 Feb 2024 00:00:00 +0000"
     ""
     "pkg (1.1.0-3) bookworm; urgency=medium"
     ""
     "  * First."
     ""
     " -- Team <team@example.org>  Sun, 01 Jan 2023 00:00:00 +0000"
     "")
generate("${markdown}")
if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
    fail("two releases (exit ${result}, ${errors}):\n--- wrote\n${output}--- expected\n${expected}")
endif()

# Mistakes that must stop the build rather than leave text out or write a wrong entry. Each case
# is the release notes and a part of the message.
set(cases
    "## 1.1.0 - 2024-01-02\n- Old.\n" "the newest section is 1.1.0, the project is 1.2.0"
    "## 1.2.0 - 2024-01-02\n- An item.\n\nA paragraph.\n" "only '- ' items"
    "## 1.2.0 - 2024-01-02\n* A star item.\n" "only '- ' items"
    "## 1.2.0 - 2024-01-02\n  - Indented first.\n" "only '- ' items"
    "## Version 1.2.0\n- An item.\n" "a section heading is"
    "## 1.2.0 - 2 January 2024\n- An item.\n" "a section heading is"
    "## 1.2.0 - 2024-13-02\n- An item.\n" "is not a date"
    "## 1.2.0 - 2024-01-02\n\n## 1.1.0 - 2023-01-01\n- Old.\n" "1.2.0 has no items"
    "# Changelog\n\nNothing yet.\n" "has no '## VERSION - YYYY-MM-DD' section")
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
    math(EXPR message_index "${index} + 1")
    list(GET cases ${index} markdown)
    list(GET cases ${message_index} message)
    generate("${markdown}")
    # CMake wraps its error messages to the width of the terminal.
    string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
    string(FIND "${errors}" "${message}" found)
    if(result EQUAL 0 OR found EQUAL -1 OR EXISTS ${WORK}/changelog.Debian)
        string(REPLACE "\n" "\\n" shown "${markdown}")
        fail("'${shown}': exit ${result}, expected an error with '${message}':\n${errors}")
    endif()
endforeach()

# The changelog of the build, as dpkg reads it.
execute_process(COMMAND dpkg-parsechangelog -l ${BUILT} --show-field Version
                RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT version MATCHES "^${VERSION}-[0-9]+$")
    fail("dpkg-parsechangelog ${BUILT}: '${version}', expected ${VERSION}-<revision>")
endif()

if(failures)
    message(FATAL_ERROR "The Debian changelog is wrong:\n${failures}")
endif()
message(STATUS "${BUILT}: version ${version}")
