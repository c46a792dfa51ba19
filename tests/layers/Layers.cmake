# The modules of the build, from the bottom, as the include wall must hold them: each module, its
# source folder under src/ and the modules right below it, which it sees (and those below them).
set(stairblade_layers
    "platform_core     platform/core"
    "platform_tween    platform/tween    platform_core"
    "platform_io       platform/io       platform_core"
    "platform_geometry platform/geometry platform_io"
    "platform_render   platform/render   platform_geometry"
    "platform_physics  platform/physics  platform_geometry"
    "platform_anim     platform/anim     platform_physics platform_render platform_tween"
    "platform_ui       platform/ui       platform_render platform_tween"
    "platform_audio    platform/audio    platform_io"
    "platform_app      platform/app      platform_anim platform_ui platform_audio"
    "game_flow         flow              platform_app"
    "game_level        level             game_flow"
    "game_enemies      enemies           game_level"
    "game_player       player            game_enemies"
    "game_ui           ui                game_player"
    "game_template     template          game_flow"
    "game_bot          bot               game_ui")
