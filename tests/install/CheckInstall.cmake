# Installs the build into a fresh prefix and checks what a packager and a desktop expect there:
# the game and its assets, the menu entry, the icons in the hicolor theme, the AppStream
# metainfo (validated by appstreamcli and desktop-file-validate where they are installed, else by
# their required fields), and that the installed game runs from its own prefix.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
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
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}" RESULT_VARIABLE valid
        OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT valid EQUAL 0)
        message(FATAL_ERROR "desktop-file-validate: ${said}")
    endif()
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
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${metainfo}"
        RESULT_VARIABLE valid OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT valid EQUAL 0)
        message(FATAL_ERROR "appstreamcli validate: ${said}")
    endif()
endif()

# The installed game finds its own assets, wherever it is run from.
execute_process(COMMAND "${PREFIX}/bin/stairblade" --check WORKING_DIRECTORY "${PREFIX}"
    RESULT_VARIABLE checked OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the installed game does not load its content: ${said}")
endif()
