# Installs the build into a fresh prefix and checks what a packager and a desktop expect there:
# the game and its assets, the menu entry, the icons in the hicolor theme, the AppStream
# metainfo (by its required fields, and by appstreamcli and desktop-file-validate, which
# DEPS_SCRIPT installs when they are missing), and that the installed game, moved to another
# prefix, runs on the assets installed beside it and not on the source tree's.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DDEPS_SCRIPT=scripts/deps.sh
#         -P CheckInstall.cmake

# A validator the check cannot do without: installed by DEPS_SCRIPT when missing, never skipped.
function(require_program variable name)
    find_program(${variable} ${name})
    if(NOT ${variable})
        execute_process(COMMAND "${DEPS_SCRIPT}" validators RESULT_VARIABLE installed)
        unset(${variable} CACHE)
        find_program(${variable} ${name})
    endif()
    if(NOT ${variable})
        message(FATAL_ERROR "${name} is missing and could not be installed "
                            "(${DEPS_SCRIPT} validators: ${installed})")
    endif()
endfunction()
require_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
require_program(APPSTREAMCLI appstreamcli)

set(moved "${PREFIX}-moved")
file(REMOVE_RECURSE "${PREFIX}" "${moved}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

set(share "${PREFIX}/share")
set(expected
    "bin/stairblade"
    "share/stairblade/assets/scenes/scenes.json"
    "share/applications/${APP_ID}.desktop"
    "share/metainfo/${APP_ID}.metainfo.xml"
    "share/icons/hicolor/scalable/apps/${APP_ID}.svg")
foreach(size 16 24 32 48 64 128 256 512)
    list(APPEND expected "share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
endforeach()
foreach(path IN LISTS expected)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(FATAL_ERROR "the installed tree has no ${path}")
    endif()
endforeach()

# Each PNG is the size its folder says (width and height from the header).
foreach(size 16 48 256)
    file(READ "${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 32 8 width_hex)
    string(SUBSTRING "${header}" 40 8 height_hex)
    math(EXPR width "0x${width_hex}")
    math(EXPR height "0x${height_hex}")
    if(NOT width EQUAL size OR NOT height EQUAL size)
        message(FATAL_ERROR "the ${size}x${size} icon is ${width}x${height}")
    endif()
endforeach()

# The menu entry.
set(desktop "${share}/applications/${APP_ID}.desktop")
file(READ "${desktop}" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Stairblade" "Exec=stairblade"
        "Icon=${APP_ID}" "Categories=Game;")
    string(FIND "${entry}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${desktop} lacks \"${line}\"")
    endif()
endforeach()
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}" RESULT_VARIABLE valid
    OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()

# The metainfo.
set(metainfo "${share}/metainfo/${APP_ID}.metainfo.xml")
file(READ "${metainfo}" meta)
foreach(field "<component type=\"desktop-application\">" "<id>${APP_ID}</id>"
        "<metadata_license>" "<name>Stairblade</name>" "<summary>" "<description>"
        "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>" "<content_rating"
        "<release version=")
    string(FIND "${meta}" "${field}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${metainfo} lacks ${field}")
    endif()
endforeach()
execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}"
    RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT valid EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${said}")
endif()

# The installed game finds the assets installed beside it, wherever the tree is moved and run
# from. Without them it would fall back to the source tree's assets, whose path it was built
# with, and load them just as well: so it must name the moved tree's folder as the one it checks.
file(RENAME "${PREFIX}" "${moved}")
execute_process(COMMAND "${moved}/bin/stairblade" --check WORKING_DIRECTORY "/"
    RESULT_VARIABLE checked OUTPUT_VARIABLE said ERROR_VARIABLE said_errors)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the installed game does not load its content: ${said}${said_errors}")
endif()
file(REAL_PATH "${moved}/share/stairblade/assets" installed_assets)
string(FIND "${said}" "checking the assets in ${installed_assets}\n" at)
if(NOT at EQUAL 0)
    string(REGEX MATCH "^[^\n]*" first_line "${said}")
    message(FATAL_ERROR "the installed game did not check the assets installed beside it "
                        "(${installed_assets}): it said \"${first_line}\"")
endif()
file(REMOVE_RECURSE "${moved}")
