# What `cmake --install` puts where (GNUInstallDirs; with --prefix /usr on Debian):
#   bin/norva-desossa, bin/norva-host
#   lib/<triplet>/norva/libnorva_desossa.so   private folder: the host loads it by path
#   include/norva/host_api.h
#   share/man/man1/norva-desossa.1.gz, norva-host.1.gz
#   share/doc/norva-desossa/README.md, CHANGELOG.md, LICENSE
# The translation catalogs travel inside the library and the tool (Qt resources), so both
# find them wherever they are installed. Every internal layer is a static library: the
# programs and the library need nothing from the build tree.

install(TARGETS norva-desossa norva-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS norva_desossa LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/norva)
install(FILES ${PROJECT_SOURCE_DIR}/include/norva/host_api.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/norva)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Man pages from the programs' own help (help2man, a build tool). The tool's page is its help
# in English with the help of every command; the host's help has no catalog.
# The sanitizer tree is not shipped: it makes none.
if(NORVA_SANITIZE)
    return()
endif()
find_program(HELP2MAN_PROGRAM help2man)
if(NOT HELP2MAN_PROGRAM)
    message(WARNING "help2man not found (scripts/bootstrap installs it): no man pages")
    return()
endif()
set(NORVA_MAN_DIR ${PROJECT_BINARY_DIR}/man)
add_custom_command(OUTPUT ${NORVA_MAN_DIR}/norva-desossa.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NORVA_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN_PROGRAM} -DPROGRAM=$<TARGET_FILE:norva-desossa>
        "-DNAME=deboning-yield report without a window: demo plant, queries, report, trend, trace"
        -DVERSION=${PROJECT_VERSION} -DOUTPUT=${NORVA_MAN_DIR}/norva-desossa.1.gz
        "-DHELP_ARGS=--language 3"
        -DCOMMANDS=make-demo,info,copy,query,render,trend,trace
        "-DSEE_ALSO=.BR norva-host (1)"
        -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS norva-desossa ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Man page of norva-desossa"
    VERBATIM)
add_custom_command(OUTPUT ${NORVA_MAN_DIR}/norva-host.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NORVA_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN_PROGRAM} -DPROGRAM=$<TARGET_FILE:norva-host>
        "-DNAME=host program that loads the deboning-yield report library and opens its window"
        -DVERSION=${PROJECT_VERSION} -DOUTPUT=${NORVA_MAN_DIR}/norva-host.1.gz
        "-DSEE_ALSO=.BR norva-desossa (1)"
        -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    DEPENDS norva-host ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
    COMMENT "Man page of norva-host"
    VERBATIM)
add_custom_target(man_pages ALL
    DEPENDS ${NORVA_MAN_DIR}/norva-desossa.1.gz ${NORVA_MAN_DIR}/norva-host.1.gz)
install(FILES ${NORVA_MAN_DIR}/norva-desossa.1.gz ${NORVA_MAN_DIR}/norva-host.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
