# Where an installed Linux tree puts everything (the packages in cmake/Packaging.cmake split it
# into three). Programs go to bin; what only other programs start goes to libexec/quaylo, where the
# kiosk also looks for the shutdown helper when none lies beside it; data goes to share/quaylo.
include(GNUInstallDirs)
set(QUAYLO_LIBEXEC_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quaylo)
set(QUAYLO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/quaylo)
set(QUAYLO_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

# quaylo: the programs, the service and what the system needs of them.
install(TARGETS quaylo quaylo-config quaylo-registry quaylo-journal quaylo-profile
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT quaylo)
install(TARGETS quaylo-shutdown quaylo-service quaylo-browser-traces RUNTIME DESTINATION ${QUAYLO_LIBEXEC_DIR} COMPONENT quaylo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Languages ${PROJECT_SOURCE_DIR}/data/ConfigLanguages
  DESTINATION ${QUAYLO_DATA_DIR} COMPONENT quaylo)
install(FILES ${QUAYLO_PACKAGING}/systemd/quaylo-service.service ${QUAYLO_PACKAGING}/systemd/quaylo-kiosk@.service
  DESTINATION /lib/systemd/system COMPONENT quaylo)
install(FILES ${QUAYLO_PACKAGING}/polkit/50-quaylo-kiosk.rules DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/rules.d
  COMPONENT quaylo)
install(FILES ${QUAYLO_PACKAGING}/polkit/org.quaylo.config.policy DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/actions
  COMPONENT quaylo)
install(FILES ${QUAYLO_PACKAGING}/desktop/quaylo-config.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT quaylo)
install(FILES ${QUAYLO_PACKAGING}/firewall/quaylo.ufw DESTINATION /etc/ufw/applications.d RENAME quaylo COMPONENT quaylo)
install(FILES ${QUAYLO_PACKAGING}/firewall/quaylo.firewalld.xml DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/firewalld/services
  RENAME quaylo.xml COMPONENT quaylo)

# quaylo-kiosk: the locked-down session.
install(PROGRAMS ${QUAYLO_PACKAGING}/session/quaylo-session ${QUAYLO_PACKAGING}/session/quaylo-session-wrapper
  DESTINATION ${QUAYLO_LIBEXEC_DIR} COMPONENT kiosk)
install(FILES ${QUAYLO_PACKAGING}/session/lightdm-quaylo-kiosk.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/lightdm/lightdm.conf.d
  RENAME 60-quaylo-kiosk.conf COMPONENT kiosk)
install(FILES ${QUAYLO_PACKAGING}/session/quaylo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/xsessions COMPONENT kiosk)
install(FILES ${QUAYLO_PACKAGING}/session/90-quaylo-kiosk.conf DESTINATION ${CMAKE_INSTALL_DATADIR}/X11/xorg.conf.d
  COMPONENT kiosk)
install(FILES ${QUAYLO_PACKAGING}/session/sysctl-quaylo-kiosk.conf DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/sysctl.d
  RENAME 90-quaylo-kiosk.conf COMPONENT kiosk)
install(FILES ${QUAYLO_PACKAGING}/session/system-quaylo-kiosk.conf DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system.conf.d
  RENAME 90-quaylo-kiosk.conf COMPONENT kiosk)
install(FILES ${QUAYLO_PACKAGING}/session/dconf-profile DESTINATION /etc/dconf/profile RENAME quaylo COMPONENT kiosk)
install(FILES ${QUAYLO_PACKAGING}/polkit/60-quaylo-kiosk-media.rules DESTINATION ${CMAKE_INSTALL_DATADIR}/polkit-1/rules.d
  COMPONENT kiosk)

# quaylo-tools: the simulators and the headless terminal, for technicians.
install(TARGETS quaylo-mgmt-sim quaylo-cctalk-sim quaylo-diag RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
