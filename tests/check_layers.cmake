# The layer order of the sources, top to bottom. A folder includes its own headers and those of
# folders on lower lines only: never a folder on its own line or above. The public header folder
# include/norva may be included from anywhere. Tests, benchmarks and fuzz targets are exempt.
#
#   cmake -DROOT=<source folder> -P tests/check_layers.cmake
#
# Fails listing every include that runs against the order, or that names a folder missing from
# the table.
set(NORVA_LAYERS
    "apps src/library"
    "src/reports"
    "src/lookup src/output src/host"
    "src/forms src/report_engine"
    "src/shared"
    "src/plantdb"
    "src/db"
    "src/core")

if(NOT ROOT)
    message(FATAL_ERROR "ROOT (the source folder) is not set")
endif()

# folder -> line number in the table
set(level 0)
set(folders "")
foreach(line IN LISTS NORVA_LAYERS)
    string(REPLACE " " ";" members "${line}")
    foreach(folder IN LISTS members)
        set(level_of_${folder} ${level})
        list(APPEND folders ${folder})
    endforeach()
    math(EXPR level "${level} + 1")
endforeach()

# The table's folder an include path names: "db/value.h" is src/db, "norva-host/x.h" under apps.
function(folder_of_include include result)
    string(REGEX MATCH "^[^/]+" first "${include}")
    if(first STREQUAL "norva")
        set(${result} "include/norva" PARENT_SCOPE)
    elseif(EXISTS "${ROOT}/src/${first}")
        set(${result} "src/${first}" PARENT_SCOPE)
    else()
        set(${result} "" PARENT_SCOPE)
    endif()
endfunction()

set(violations "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" include "${line}")
            # A name without a folder is a header beside the source.
            if(NOT include MATCHES "/")
                continue()
            endif()
            get_filename_component(here "${ROOT}/${source}" DIRECTORY)
            if(EXISTS "${here}/${include}")
                continue()
            endif()
            folder_of_include("${include}" target)
            if(target STREQUAL "include/norva" OR target STREQUAL folder)
                continue()
            endif()
            if(target STREQUAL "")
                list(APPEND violations "${source}: \"${include}\" names no folder of the table")
            elseif(NOT level_of_${target} GREATER level_of_${folder})
                list(APPEND violations "${source}: \"${include}\" (${folder} may not include ${target})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes against the layer order:\n  ${text}")
endif()
message(STATUS "Layer order holds")
