# `cpack -G DEB` in the build tree: one Debian package of the install tree under /usr. The
# shared libraries the programs and the library load come from dpkg-shlibdeps (dpkg-dev); the
# rest they read at run time is listed here: the fonts the report measures and prints with,
# and Qt's own catalogs for its dialogs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norva-desossa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Norva")
set(CPACK_PACKAGE_CONTACT "Norva <suporte@norva.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "deboning-yield report module of the Norva ERP")
set(CPACK_PACKAGE_DESCRIPTION
    "The report library a host ERP loads to show what entered the deboning room as raw\n"
    "material against what came out as cuts, with its command-line tool norva-desossa (demo\n"
    "plant, queries, the report as PDF, PNG or workbook, yield trend, trace) and the stand-in\n"
    "host norva-host.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
