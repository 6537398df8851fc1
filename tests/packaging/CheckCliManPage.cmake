# Checks the built manual page of vorrel-cli: man formats it without a warning, its NAME line
# gives a whatis entry, and its EXIT STATUS list names the same codes, in the same order, as
# `vorrel-cli --help` and the exit code table of README.md's "Command line" section.
# Arguments: MAN_PAGE (the page with the version filled in), README, CLI (the program).
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/ManPageChecks.cmake)

check_man_page_formats(${MAN_PAGE} vorrel-cli)

# The tag (`.B code`) after each `.TP` of EXIT STATUS, and the first cell of each row of the
# README's exit status table in its "Command line" section.
man_page_tags(${MAN_PAGE} "EXIT STATUS" "^\\.B ([0-9]+)$" man_codes)
list(FILTER man_codes EXCLUDE REGEX "^<")
readme_table_cells(${README} "## Command line" "^\\| ([0-9]+) \\|" readme_codes)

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

report_failures(${MAN_PAGE})
