# Debian's hardening build flags (dpkg-buildflags with hardening=+all), which CMake and CPack do
# not add by themselves: a stack protector, fortified C library calls, control-flow protection,
# position-independent executables and a read-only relocation table bound at start. On
# vorrel_options, so the viewer, vorrel-cli and every library they are made of get them.
# tests/packaging/CheckHardening.cmake checks the packaged binaries for them.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

option(VORREL_HARDEN "Build with Debian's hardening flags" ON)
if(NOT VORREL_HARDEN)
    return()
endif()

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

target_compile_options(vorrel_options INTERFACE -fstack-protector-strong)
check_cxx_compiler_flag(-fcf-protection VORREL_HAVE_CF_PROTECTION)
if(VORREL_HAVE_CF_PROTECTION)
    target_compile_options(vorrel_options INTERFACE -fcf-protection)
endif()
target_link_options(vorrel_options INTERFACE LINKER:-z,relro LINKER:-z,now)

# Fortification needs the optimiser (glibc warns without it, an error here) and gets in the way of
# AddressSanitizer, which checks the same calls itself. Level 3 (sizes known only at run time too)
# came with GCC 12 and clang 16; older ones get level 2.
if(NOT VORREL_SANITIZE)
    set(_vorrel_fortify 2)
    if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
       OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang"
           AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 16))
        set(_vorrel_fortify 3)
    endif()
    target_compile_options(vorrel_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                                                    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=${_vorrel_fortify}>)
endif()
