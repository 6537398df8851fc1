# What differs between the Debian releases Vorrel is built on (12 bookworm and 13 trixie), found
# once here: the release's code name for the Debian changelog, and the AppStream version, which
# decides how the packaging checks treat the metainfo's missing homepage.
set(VORREL_DEBIAN_CODENAME unstable)
if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release _vorrel_codename REGEX "^VERSION_CODENAME=")
    if(_vorrel_codename MATCHES "^VERSION_CODENAME=\"?([a-z]+)\"?$")
        set(VORREL_DEBIAN_CODENAME ${CMAKE_MATCH_1})
    endif()
endif()

# AppStream 1.0 warns that the metainfo names no homepage (url-homepage-missing), and lintian
# reports that warning as appstream-metadata-validation-failed; AppStream 0.16 has no such tag and
# refuses an override of it, lintian 2.116 knows no override of the lintian tag.
set(VORREL_APPSTREAM_WANTS_HOMEPAGE OFF)
find_program(VORREL_APPSTREAMCLI appstreamcli)
if(VORREL_APPSTREAMCLI)
    execute_process(COMMAND ${VORREL_APPSTREAMCLI} --version OUTPUT_VARIABLE _vorrel_appstream
                    ERROR_QUIET)
    if(_vorrel_appstream MATCHES "([0-9]+\\.[0-9]+(\\.[0-9]+)?)"
       AND CMAKE_MATCH_1 VERSION_GREATER_EQUAL 1.0)
        set(VORREL_APPSTREAM_WANTS_HOMEPAGE ON)
    endif()
endif()
