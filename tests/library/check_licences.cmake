# cmake -DREADELF=... -DLIBRARY=... -P check_licences.cmake
# Fails when the library needs a shared library missing from the table below: every library
# it links must be offered under terms an ERP that loads it can accept (nothing GPL-only).
# A new dependency goes into this table and into the README's licence table together.
cmake_minimum_required(VERSION 3.25)
set(allowed
    "libQt6Core.so.6"          # LGPL-3 (or GPL-2/3)
    "libQt6Gui.so.6"           # LGPL-3 (or GPL-2/3)
    "libQt6Widgets.so.6"       # LGPL-3 (or GPL-2/3)
    "libQt6PrintSupport.so.6"  # LGPL-3 (or GPL-2/3)
    "libsqlite3.so.0"          # public domain
    "libpq.so.5"               # PostgreSQL licence
    "libxlsxwriter.so.4"       # BSD-2-Clause
    "libstdc++.so.6"           # GPL-3 with the GCC runtime library exception
    "libgcc_s.so.1"            # GPL-3 with the GCC runtime library exception
    "libm.so.6"                # LGPL-2.1
    "libc.so.6"                # LGPL-2.1
    "ld-linux-x86-64.so.2")    # LGPL-2.1
execute_process(COMMAND ${READELF} -d ${LIBRARY}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
set(unknown "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\[([^]]+)\\]" "\\1" needed "${entry}")
    if(NOT needed IN_LIST allowed)
        list(APPEND unknown "${needed}")
    endif()
endforeach()
if(NOT entries)
    message(FATAL_ERROR "no NEEDED entries read from ${LIBRARY}")
endif()
if(unknown)
    message(FATAL_ERROR "libraries without a known licence in the table: ${unknown}")
endif()
