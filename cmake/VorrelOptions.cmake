# One INTERFACE target carries the language standard, the warnings and the Qt hygiene macros.
# Every target of the project links it.
add_library(vorrel_options INTERFACE)
target_compile_features(vorrel_options INTERFACE cxx_std_23)
# Standard C++, not the GNU dialect: what builds here builds with any conforming compiler.
set(CMAKE_CXX_EXTENSIONS OFF)
target_include_directories(vorrel_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(vorrel_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor
    # A function defined without a declaration in a header belongs in an anonymous namespace.
    -Wmissing-declarations
    $<$<BOOL:${VORREL_WERROR}>:-Werror>)
target_compile_definitions(vorrel_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)

# Every symbol bound at start (and the tables read-only then): a first call through the lazy
# binding trampoline saves every vector register on the stack, and with them whatever the last
# memcpy of a secret left there.
target_link_options(vorrel_options INTERFACE -Wl,-z,now -Wl,-z,relro)

if(VORREL_SANITIZE)
    set(_vorrel_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
                           -fno-omit-frame-pointer)
    target_compile_options(vorrel_options INTERFACE ${_vorrel_sanitizers})
    target_link_options(vorrel_options INTERFACE ${_vorrel_sanitizers})
endif()
