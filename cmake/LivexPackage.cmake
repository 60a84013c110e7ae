# The Debian package (cpack -G DEB in the build folder): the programs, their data, the
# manuals, the desktop entry and the icon under /usr, with the libraries they link as
# dependencies (found by dpkg-shlibdeps) and LibreOffice, which workbooks and certificates go
# through, as a recommendation.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME livex)
set(CPACK_PACKAGE_VENDOR "Ливекс")
set(CPACK_PACKAGE_CONTACT "Ливекс <support@livex.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calibration tables for tank level gauges")
set(CPACK_PACKAGE_DESCRIPTION
    "Computes the calibration table of a tank from its type and dimensions, plots it, \
converts between percent, volume and level, keeps it in text files and workbooks, prints \
it, makes a certificate, and writes it into a level gauge over a serial port.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the linked libraries: Qt's platform plugins, without which no window opens, and the
# SQLite driver of the registry (both plugins, loaded at run time). A team's PostgreSQL
# registry needs the PostgreSQL driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libreoffice-calc, libreoffice-writer, fonts-liberation, qt6-translations-l10n, libqt6sql6-psql")
include(CPack)
