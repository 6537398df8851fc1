# Checks the built manual page of vorrel-cli: man formats it without a warning, its NAME line
# gives a whatis entry, and its EXIT STATUS list names the same codes, in the same order, as
# `vorrel-cli --help` and the exit code table of README.md's "Command line" section.
# Arguments: MAN_PAGE (the page with the version filled in), README, CLI (the program).
cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail message)
    string(APPEND failures "  ${message}\n")
endmacro()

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
if(NOT result EQUAL 0 OR NOT whatis MATCHES ": \"vorrel-cli - [^\"]+\"")
    fail("lexgrog finds no whatis entry 'vorrel-cli - ...': ${whatis}")
endif()

# The tag (`.B code`) after each `.TP` of EXIT STATUS.
file(STRINGS ${MAN_PAGE} man_lines)
set(man_codes "")
set(in_status OFF)
set(after_tp OFF)
foreach(line IN LISTS man_lines)
    if(line MATCHES "^\\.SH ")
        set(in_status OFF)
        if(line STREQUAL ".SH EXIT STATUS")
            set(in_status ON)
        endif()
    elseif(in_status AND line STREQUAL ".TP")
        set(after_tp ON)
    elseif(after_tp)
        set(after_tp OFF)
        if(line MATCHES "^\\.B ([0-9]+)$")
            list(APPEND man_codes "${CMAKE_MATCH_1}")
        endif()
    endif()
endforeach()

# The first cell of each row of the README table whose header starts with "| Exit status |".
file(STRINGS ${README} readme_lines)
set(readme_codes "")
set(in_section OFF)
foreach(line IN LISTS readme_lines)
    if(line MATCHES "^## ")
        set(in_section OFF)
        if(line STREQUAL "## Command line")
            set(in_section ON)
        endif()
    elseif(in_section AND line MATCHES "^\\| ([0-9]+) \\|")
        list(APPEND readme_codes "${CMAKE_MATCH_1}")
    endif()
endforeach()

# The "  N  text" lines after "Exit status:" in --help.
execute_process(COMMAND ${CLI} --help RESULT_VARIABLE result OUTPUT_VARIABLE help)
string(REGEX REPLACE ".*\nExit status:\n" "" help_status "${help}")
string(REGEX MATCHALL "(^|\n)  [0-9]+  " help_matches "${help_status}")
set(help_codes "")
foreach(match IN LISTS help_matches)
    string(REGEX REPLACE "[^0-9]" "" code "${match}")
    list(APPEND help_codes "${code}")
endforeach()

list(LENGTH man_codes man_count)
if(man_count EQUAL 0)
    fail("EXIT STATUS lists no codes")
endif()
if(NOT man_codes STREQUAL readme_codes)
    fail("exit codes of the manual page (${man_codes}) differ from README.md's (${readme_codes})")
endif()
if(NOT man_codes STREQUAL help_codes)
    fail("exit codes of the manual page (${man_codes}) differ from --help's (${help_codes})")
endif()

if(failures)
    message(FATAL_ERROR "The manual page ${MAN_PAGE} is wrong:\n${failures}")
endif()
message(STATUS "${whatis}")
