# Checks the built manual page: man formats it without a warning, its NAME line gives a whatis
# entry, and its KEYBOARD SHORTCUTS list has the keys of README.md's Keyboard table, row by row
# in the same order. Arguments: MAN_PAGE (the page with the version filled in), README.
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail message)
    string(APPEND failures "  ${message}\n")
endmacro()

# The same call as lintian's check of manual pages: any line on standard error is a fault.
set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANROFFSEQ} "")
set(ENV{MANWIDTH} 80)
execute_process(COMMAND man --warnings -E UTF-8 -l -Tutf8 -Z ${MAN_PAGE}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    fail("man --warnings (exit ${result}):\n${warnings}")
endif()

execute_process(COMMAND lexgrog ${MAN_PAGE} RESULT_VARIABLE result OUTPUT_VARIABLE whatis
                ERROR_VARIABLE whatis)
if(NOT result EQUAL 0 OR NOT whatis MATCHES ": \"vorrel - [^\"]+\"")
    fail("lexgrog finds no whatis entry 'vorrel - ...': ${whatis}")
endif()

# The first cell of each row of the README's Keyboard table, after its header and rule.
file(STRINGS ${README} readme_lines)
set(readme_keys "")
set(in_keyboard OFF)
foreach(line IN LISTS readme_lines)
    if(line MATCHES "^## ")
        set(in_keyboard OFF)
        if(line STREQUAL "## Keyboard")
            set(in_keyboard ON)
        endif()
    elseif(in_keyboard AND NOT line MATCHES "^\\| Keys \\|" AND line MATCHES "^\\| ([^|]+) \\|")
        list(APPEND readme_keys "${CMAKE_MATCH_1}")
    endif()
endforeach()

# The tag line (`.B keys`) after each `.TP` of the KEYBOARD SHORTCUTS section.
file(STRINGS ${MAN_PAGE} man_lines)
set(man_keys "")
set(in_shortcuts OFF)
set(after_tp OFF)
foreach(line IN LISTS man_lines)
    if(line MATCHES "^\\.SH ")
        set(in_shortcuts OFF)
        if(line STREQUAL ".SH KEYBOARD SHORTCUTS")
            set(in_shortcuts ON)
        endif()
    elseif(in_shortcuts AND line STREQUAL ".TP")
        set(after_tp ON)
    elseif(after_tp)
        set(after_tp OFF)
        if(line MATCHES "^\\.B (.+)$")
            list(APPEND man_keys "${CMAKE_MATCH_1}")
        else()
            fail("KEYBOARD SHORTCUTS: a .TP is followed by '${line}', not '.B keys'")
        endif()
    endif()
endforeach()

list(LENGTH readme_keys readme_count)
if(readme_count EQUAL 0)
    fail("README.md has no rows under '## Keyboard'")
endif()
if(NOT readme_keys STREQUAL man_keys)
    string(REPLACE ";" " | " readme_text "${readme_keys}")
    string(REPLACE ";" " | " man_text "${man_keys}")
    string(CONCAT difference "the shortcuts of docs/man/vorrel.1.in differ from README.md's "
                  "Keyboard table:\n    README: ${readme_text}\n    manual: ${man_text}")
    fail("${difference}")
endif()

if(failures)
    message(FATAL_ERROR "The manual page ${MAN_PAGE} is wrong:\n${failures}")
endif()
message(STATUS "${whatis}")
