# What the checks of the manual pages share (CheckManPage.cmake, CheckCliManPage.cmake), included
# by them in script mode. Faults are gathered with fail() into `failures`; report_failures() ends
# the script with all of them.

set(failures "")
macro(fail message)
    string(APPEND failures "  ${message}\n")
endmacro()

# The same call as lintian's check of manual pages (any line on standard error is a fault), and
# a whatis entry "NAME - ..." from the NAME line. Sets `whatis` in the caller.
macro(check_man_page_formats page name)
    set(ENV{LC_ALL} C.UTF-8)
    set(ENV{MANROFFSEQ} "")
    set(ENV{MANWIDTH} 80)
    execute_process(COMMAND man --warnings -E UTF-8 -l -Tutf8 -Z ${page}
                    RESULT_VARIABLE _man_result OUTPUT_QUIET ERROR_VARIABLE _man_warnings)
    if(NOT _man_result EQUAL 0 OR NOT _man_warnings STREQUAL "")
        fail("man --warnings (exit ${_man_result}):\n${_man_warnings}")
    endif()
    execute_process(COMMAND lexgrog ${page} RESULT_VARIABLE _man_result OUTPUT_VARIABLE whatis
                    ERROR_VARIABLE whatis)
    if(NOT _man_result EQUAL 0 OR NOT whatis MATCHES ": \"${name} - [^\"]+\"")
        fail("lexgrog finds no whatis entry '${name} - ...': ${whatis}")
    endif()
endmacro()

# The tags (`.B text`, captured by `pattern`'s first group) after each `.TP` of the page's
# section `section`, in order, into `out`.
function(man_page_tags page section pattern out)
    file(STRINGS ${page} lines)
    set(tags "")
    set(inside OFF)
    set(after_tp OFF)
    foreach(line IN LISTS lines)
        if(line MATCHES "^\\.SH ")
            set(inside OFF)
            if(line STREQUAL ".SH ${section}")
                set(inside ON)
            endif()
        elseif(inside AND line STREQUAL ".TP")
            set(after_tp ON)
        elseif(after_tp)
            set(after_tp OFF)
            if(line MATCHES "${pattern}")
                list(APPEND tags "${CMAKE_MATCH_1}")
            else()
                list(APPEND tags "<${line}>")
            endif()
        endif()
    endforeach()
    set(${out} "${tags}" PARENT_SCOPE)
endfunction()

# The first cells (captured by `pattern`'s first group) of the table rows under the README's
# heading `heading`, in order, into `out`.
function(readme_table_cells readme heading pattern out)
    file(STRINGS ${readme} lines)
    set(cells "")
    set(inside OFF)
    foreach(line IN LISTS lines)
        if(line MATCHES "^## ")
            set(inside OFF)
            if(line STREQUAL "${heading}")
                set(inside ON)
            endif()
        elseif(inside AND line MATCHES "${pattern}")
            list(APPEND cells "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    set(${out} "${cells}" PARENT_SCOPE)
endfunction()

macro(report_failures page)
    if(failures)
        message(FATAL_ERROR "The manual page ${page} is wrong:\n${failures}")
    endif()
    message(STATUS "${whatis}")
endmacro()
