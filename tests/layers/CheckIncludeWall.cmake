# Checks that each module of the build sees the headers of its own folder and of the modules below
# it, and not those of a module above it or beside it: an include of those is not found, so the
# build stops there. Each module's probes are preprocessed with the include directories its own
# sources are compiled with (ROOTS_<module>, the entries joined by "|"); Layers.cmake holds the
# layers the build must keep. A quoted include that climbs out of its folder ("../") would pass the
# roots by, so none may.
#   cmake -DCOMPILER=c++ -DSOURCE_DIR=... -DWORK_DIR=... -DROOTS_platform_core=... ...
#         -P CheckIncludeWall.cmake

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Layers.cmake")

set(modules)
foreach(layer IN LISTS stairblade_layers)
    string(REGEX MATCHALL "[^ ]+" words "${layer}")
    list(POP_FRONT words module dir)
    list(APPEND modules ${module})
    set(below_${module} ${words})
    # A header of the folder, as the modules above it include it.
    file(GLOB headers RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/${dir}/*.h")
    list(SORT headers)
    list(GET headers 0 header_${module})
    if(NOT DEFINED ROOTS_${module})
        message(FATAL_ERROR "no include directories given for ${module}")
    endif()
endforeach()

# Every module reachable from `module` through the ones below it, itself included.
function(reachable module out)
    set(found ${module})
    foreach(below IN LISTS below_${module})
        reachable(${below} from_below)
        list(APPEND found ${from_below})
    endforeach()
    list(REMOVE_DUPLICATES found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Preprocesses `text` with the module's include directories; `result` and `output` are the
# compiler's.
function(preprocess module name text result output)
    string(REPLACE "|" ";" roots "${ROOTS_${module}}")
    list(TRANSFORM roots PREPEND "-I")
    set(probe "${WORK_DIR}/${module}-${name}.cpp")
    file(WRITE "${probe}" "${text}")
    execute_process(COMMAND "${COMPILER}" -std=c++20 -E ${roots} "${probe}" -o /dev/null
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    set(${result} ${code} PARENT_SCOPE)
    set(${output} "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures)
foreach(module IN LISTS modules)
    reachable(${module} seen)
    # One probe for the whole row: a header of every module, found or not found as the layers say.
    set(row "")
    set(first_hidden "")
    foreach(other IN LISTS modules)
        set(header "${header_${other}}")
        if(other IN_LIST seen)
            string(APPEND row "#if !__has_include(\"${header}\")\n#error ${module} does not see ${header}\n#endif\n")
        else()
            string(APPEND row "#if __has_include(\"${header}\")\n#error ${module} sees ${header}\n#endif\n")
            if(first_hidden STREQUAL "")
                set(first_hidden "${header}")
            endif()
        endif()
    endforeach()
    preprocess(${module} row "${row}" code out)
    if(NOT code EQUAL 0)
        list(APPEND failures "${module}: ${out}")
    endif()
    # And the include itself stops the build, naming the header it could not find.
    if(NOT first_hidden STREQUAL "")
        preprocess(${module} include "#include \"${first_hidden}\"\n" code out)
        string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${first_hidden}")
        if(code EQUAL 0 OR NOT out MATCHES "${pattern}'?:? (No such file|file not found)")
            list(APPEND failures "${module}: including ${first_hidden} did not fail as not found (${code}): ${out}")
        endif()
    endif()
endforeach()

# A quoted include is looked for beside the including file first, so one that climbs out of its
# folder ("../render/Camera.h") would get past the include roots: none may.
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    if(climbing)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        list(APPEND failures "${shown} includes by a path out of its folder: ${climbing}")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "the include wall is broken:\n${report}")
endif()
message(STATUS "every module sees its own headers and those below it, and no others; no source includes out of its folder")
