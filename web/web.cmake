# The browser build's libraries, as the same targets the desktop build finds on the system, so the
# modules' lists stay one. scripts/web.sh configures it with Emscripten's toolchain and
# STAIRBLADE_WEB_PREFIX, the folder where scripts/web-deps.sh installed SDL2 and Bullet.
set(STAIRBLADE_WEB_PREFIX "" CACHE PATH "SDL2 and Bullet built for the web (scripts/web-deps.sh)")
set(STAIRBLADE_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page goes")
if(NOT IS_DIRECTORY "${STAIRBLADE_WEB_PREFIX}/include/SDL2")
    message(FATAL_ERROR "STAIRBLADE_WEB_PREFIX (${STAIRBLADE_WEB_PREFIX}) holds no SDL2 built "
        "for the web: build with scripts/web.sh")
endif()

# Exceptions are caught at a few places; the browser build must throw them as the desktop does.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The header-only libraries come from Debian's packages. Their folder, /usr/include, also holds
# the system's own C headers, which must not shadow Emscripten's: each library gets a link in a
# folder of its own.
set(header_links "${CMAKE_BINARY_DIR}/system-headers")
foreach(library glm nlohmann CLI stb)
    if(NOT IS_DIRECTORY "/usr/include/${library}")
        message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/deps.sh game")
    endif()
    file(MAKE_DIRECTORY "${header_links}")
    file(CREATE_LINK "/usr/include/${library}" "${header_links}/${library}" SYMBOLIC)
endforeach()

function(stairblade_web_library name)
    cmake_parse_arguments(ARG "NOT_SYSTEM" "" "INCLUDE;LINK" ${ARGN})
    add_library(${name} INTERFACE IMPORTED)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ARG_INCLUDE})
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARG_LINK})
    if(ARG_NOT_SYSTEM)
        set_property(TARGET ${name} PROPERTY IMPORTED_NO_SYSTEM TRUE)
    endif()
endfunction()

set(lib "${STAIRBLADE_WEB_PREFIX}/lib")
stairblade_web_library(glm::glm INCLUDE "${header_links}")
stairblade_web_library(nlohmann_json::nlohmann_json INCLUDE "${header_links}")
stairblade_web_library(CLI11::CLI11 INCLUDE "${header_links}")
add_library(stairblade_web_stb STATIC "${CMAKE_SOURCE_DIR}/web/stb.c")
target_include_directories(stairblade_web_stb SYSTEM PUBLIC "${header_links}/stb")
target_compile_options(stairblade_web_stb PRIVATE -w)  # their code, their warnings
stairblade_web_library(PkgConfig::STB LINK stairblade_web_stb)
# Not a system folder: Emscripten's own SDL 1 headers are on the system path, and SDL.h must be
# SDL2's.
stairblade_web_library(SDL2::SDL2 NOT_SYSTEM
    INCLUDE "${STAIRBLADE_WEB_PREFIX}/include/SDL2" LINK "${lib}/libSDL2.a")
stairblade_web_library(PkgConfig::BULLET INCLUDE "${STAIRBLADE_WEB_PREFIX}/include/bullet"
    LINK "${lib}/libBulletDynamics.a" "${lib}/libBulletCollision.a" "${lib}/libLinearMath.a")
# Emscripten's own OpenAL plays through Web Audio.
stairblade_web_library(PkgConfig::OPENAL LINK "-lopenal")
# WebGL2 through Emscripten's GLES 3 headers; the font comes with the page, not from fontconfig.
stairblade_web_library(PkgConfig::EPOXY)
stairblade_web_library(PkgConfig::FONTCONFIG)

# The font the page carries, with its licence beside it (it is not ours).
set(STAIRBLADE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set(STAIRBLADE_WEB_FONT_LICENCE "/usr/share/doc/fonts-dejavu-core/copyright")

# The page: the game as stairblade.js + .wasm + .data, beside the shell files of web/.
function(stairblade_web_page target)
    set(page "${STAIRBLADE_WEB_OUTPUT}")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${page}" SUFFIX ".js")
    target_link_options(${target} PRIVATE
        -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web
        -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
        -sEXPORTED_FUNCTIONS=_main,_stairblade_write_report,_stairblade_allow_sound -sFORCE_FILESYSTEM=1 -lidbfs.js
        "--js-library=${CMAKE_SOURCE_DIR}/web/library.js"
        "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
        "--preload-file=${STAIRBLADE_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf"
        "$<$<CONFIG:Release>:-O3>")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        "${CMAKE_SOURCE_DIR}/web/library.js")
    target_compile_definitions(platform_render PRIVATE
        STAIRBLADE_WEB_FONT="/fonts/DejaVuSans-Bold.ttf")
    # The page's own files; the service worker's cache is named after the build's contents.
    file(GLOB shell_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*")
    # Run on every build (cheap): the shell files change without the game being linked again.
    add_custom_target(stairblade_web_page ALL
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${page}/icons" "${page}/licences"
        COMMAND "${CMAKE_COMMAND}" -E copy ${shell_files} "${page}"
        COMMAND "${CMAKE_COMMAND}" -E copy
            "${CMAKE_SOURCE_DIR}/assets/icons/stairblade-192.png"
            "${CMAKE_SOURCE_DIR}/assets/icons/stairblade-512.png"
            "${CMAKE_SOURCE_DIR}/assets/icons/stairblade.svg" "${page}/icons"
        COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/LICENSE" "${page}/licences/LICENSE"
        COMMAND "${CMAKE_COMMAND}" -E copy "${STAIRBLADE_WEB_FONT_LICENCE}"
            "${page}/licences/DejaVu-fonts.txt"
        COMMAND "${CMAKE_COMMAND}" -DPAGE=${page} -P "${CMAKE_SOURCE_DIR}/web/stamp.cmake"
        VERBATIM)
    add_dependencies(stairblade_web_page ${target})
endfunction()
