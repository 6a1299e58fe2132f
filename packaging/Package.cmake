# What an install puts where, and the Debian package made of it ("make package").
include(GNUInstallDirs)

install(DIRECTORY data/dat data/lng DESTINATION ${TARVEL_PROGRAM_DIR})
# The commands on the PATH are links into the program folder, so that every
# program still finds its data beside its real self.
foreach(program tarvel tarvel-cli tarvel-sim)
  install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${TARVEL_PROGRAM_DIR}/${program}
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" SYMBOLIC)")
endforeach()

set(TARVEL_APP_ID io.github.tarvel.Tarvel)
install(FILES packaging/tarvel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${TARVEL_APP_ID}.desktop)
install(FILES packaging/tarvel-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME tarvel.xml)
install(FILES packaging/tarvel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TARVEL_APP_ID}.svg)
install(FILES packaging/tarvel.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME ${TARVEL_APP_ID}.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvel)
set(CPACK_PACKAGE_VENDOR "Tarvel")
set(CPACK_PACKAGE_CONTACT "Tarvel developers <tarvel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maintenance of variable-frequency inverters over a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvel imports, edits, compares and exports the parameter table of an inverter (motor drive) over a serial
line, in the maker's own protocol or MODBUS-RTU; it keeps parameter files, monitors live values on a chart,
emulates the key pad and prints reports. tarvel-cli does the same jobs without a display, and tarvel-sim is
a virtual inverter to try them on.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME "tarvel_${PROJECT_VERSION}_amd64")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/tarvel")
# The Qt libraries and the rest follow from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The MIME and menu caches are brought up to date by those packages' own triggers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
# Tests, benchmarks and their helpers are not installed.
set(CPACK_STRIP_FILES ON)
include(CPack)
