# vorrel_check_links(LIBRARY): an executable, built with everything and never run, that links
# every object of LIBRARY (whole archive) with nothing but what LIBRARY itself links. A call into
# a library above it that LIBRARY does not (and must not) link is then an undefined reference at
# build time, so the linker keeps the arrows between the folders pointing down.
function(vorrel_check_links library)
    set(check ${library}_link_check)
    add_executable(${check} ${PROJECT_SOURCE_DIR}/cmake/LinkCheckMain.cpp)
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>"
                                           vorrel_options)
endfunction()
