# Checks the built manual page: man formats it without a warning, its NAME line gives a whatis
# entry, and its KEYBOARD SHORTCUTS list has the keys of README.md's Keyboard table, row by row
# in the same order. Arguments: MAN_PAGE (the page with the version filled in), README.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/ManPageChecks.cmake)

check_man_page_formats(${MAN_PAGE} vorrel)

# The first cell of each row of the README's Keyboard table, after its header and rule; a tag
# that is no `.B keys` line shows as <line> and so differs.
readme_table_cells(${README} "## Keyboard" "^\\| ([^|]+) \\|" readme_keys)
list(FILTER readme_keys EXCLUDE REGEX "^(Keys|---)$")
man_page_tags(${MAN_PAGE} "KEYBOARD SHORTCUTS" "^\\.B (.+)$" man_keys)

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

report_failures(${MAN_PAGE})
