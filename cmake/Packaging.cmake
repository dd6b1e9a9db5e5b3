# Three Debian packages from one build (scripts/package): quaylo (the programs and the service),
# quaylo-kiosk (the locked-down session, apart so that a test or office PC can have the programs
# without locking itself) and quaylo-tools (the simulators and the headless terminal).
set(QUAYLO_DEBIAN ${PROJECT_SOURCE_DIR}/packaging/debian)

# Each package's copyright and compressed changelog, where Debian's policy wants them.
set(QUAYLO_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${QUAYLO_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9nc '${QUAYLO_DEBIAN}/changelog' > '${QUAYLO_CHANGELOG_GZ}'"
  DEPENDS ${QUAYLO_DEBIAN}/changelog VERBATIM)
add_custom_target(quaylo_changelog ALL DEPENDS ${QUAYLO_CHANGELOG_GZ})
foreach(component IN ITEMS quaylo kiosk tools)
  if(component STREQUAL "quaylo")
    set(package quaylo)
  else()
    set(package quaylo-${component})
  endif()
  install(FILES ${QUAYLO_DEBIAN}/copyright ${QUAYLO_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
    COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL quaylo kiosk tools)
set(CPACK_PACKAGE_NAME quaylo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quaylo")
set(CPACK_PACKAGE_CONTACT "Quaylo developers <dev@quaylo.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quaylo.example/")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_QUAYLO_PACKAGE_NAME quaylo)
set(CPACK_DEBIAN_QUAYLO_PACKAGE_DEPENDS "init-system-helpers (>= 1.54), passwd, dconf-cli, polkitd, pkexec")
set(CPACK_DEBIAN_QUAYLO_PACKAGE_RECOMMENDS "cups")
set(CPACK_DEBIAN_QUAYLO_PACKAGE_SUGGESTS "quaylo-kiosk, quaylo-tools")
# CPack puts the blank before each further line of a description itself.
set(CPACK_DEBIAN_QUAYLO_DESCRIPTION "self-service terminal selling prepaid access codes
Quaylo runs the unattended terminal of a pay-per-use internet site: coins and
notes go into ccTalk acceptors, the site's management server creates a prepaid
access code, and the terminal prints it on a receipt.
.
This package holds the kiosk program, the terminal service that runs beside
it with the system's rights, the administrator's settings editor, the
shutdown helper and the command-line tools for the settings and the money
journal.")
set(CPACK_DEBIAN_QUAYLO_PACKAGE_CONTROL_EXTRA
  "${QUAYLO_DEBIAN}/quaylo/postinst;${QUAYLO_DEBIAN}/quaylo/prerm;${QUAYLO_DEBIAN}/quaylo/postrm;${QUAYLO_DEBIAN}/quaylo/conffiles")

set(CPACK_DEBIAN_KIOSK_PACKAGE_NAME quaylo-kiosk)
set(CPACK_DEBIAN_KIOSK_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_KIOSK_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_KIOSK_PACKAGE_DEPENDS
  "quaylo (= ${PROJECT_VERSION}), systemd, lightdm, xserver-xorg, x11-xkb-utils, x11-xserver-utils, x11-utils, lxpolkit, pkexec, dconf-gsettings-backend | gsettings-backend")
set(CPACK_DEBIAN_KIOSK_DESCRIPTION "locked-down kiosk session for Quaylo terminals
Turns a PC into a Quaylo kiosk: an X session that runs only the kiosk program
(started again after a crash; after the administrator ends it, a launcher for
the settings editor and logging off), an X server that neither switches
consoles nor lets itself be killed from the keyboard, the SysRq key and
Ctrl+Alt+Del on the console off, and no mounting of removable media for the
kiosk account.
.
Install it only on the kiosk PC itself.")
set(CPACK_DEBIAN_KIOSK_PACKAGE_CONTROL_EXTRA "${QUAYLO_DEBIAN}/quaylo-kiosk/postinst;${QUAYLO_DEBIAN}/quaylo-kiosk/conffiles")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME quaylo-tools)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "simulators and test tools for Quaylo terminals
For technicians: a management-server simulator, a ccTalk coin acceptor and
note validator simulator on pseudo-terminals, and a headless terminal that
speaks to a server or a terminal service as the kiosk does.")

include(CPack)
