# The folder that runs on a Windows PC (cmake --install of the windows preset): the four programs
# and the tools, and everything they load, listed here (the kit has no windeployqt): the MinGW
# runtime, the Qt DLLs, the Windows platform plugin, the image formats and the style, and the
# language files with their flags.
install(TARGETS quaylo quaylo-service quaylo-config quaylo-shutdown quaylo-registry quaylo-journal quaylo-diag
  RUNTIME DESTINATION .)
install(FILES ${QUAYLO_WINDOWS_RUNTIME_DLLS} ${QUAYLO_WINDOWS_QT_DLLS} DESTINATION .)
foreach(plugin ${QUAYLO_WINDOWS_PLUGINS})
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${QUAYLO_QT_WINDOWS}/plugins/${plugin} DESTINATION ${folder})
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/Languages ${PROJECT_SOURCE_DIR}/data/ConfigLanguages DESTINATION .)
