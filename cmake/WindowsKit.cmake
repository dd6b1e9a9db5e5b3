# Qt for Windows (x86_64-w64-mingw32) for the Windows programs: the folder in QUAYLO_QT_WINDOWS
# (cache or environment), else what scripts/windows-kit finds or unpacks. The kit's programs run
# from one folder (bin/ of the build tree) that also holds the DLLs they load, so that the tests
# under Wine and a copy of the folder on a PC start the same way.
set(QUAYLO_QT_WINDOWS "$ENV{QUAYLO_QT_WINDOWS}" CACHE PATH "Qt for Windows: the folder holding lib/cmake/Qt6")
if(NOT QUAYLO_QT_WINDOWS)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-kit
    OUTPUT_VARIABLE found ERROR_VARIABLE why RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "${why}")
  endif()
  set(QUAYLO_QT_WINDOWS "${found}" CACHE PATH "Qt for Windows: the folder holding lib/cmake/Qt6" FORCE)
endif()
message(STATUS "Qt for Windows: ${QUAYLO_QT_WINDOWS}")

list(APPEND CMAKE_FIND_ROOT_PATH "${QUAYLO_QT_WINDOWS}")
list(APPEND CMAKE_PREFIX_PATH "${QUAYLO_QT_WINDOWS}")
# moc, rcc and uic are the build machine's, of the same Qt version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
set(SQLite3_INCLUDE_DIR ${QUAYLO_QT_WINDOWS}/include CACHE PATH "")
set(SQLite3_LIBRARY ${QUAYLO_QT_WINDOWS}/lib/libsqlite3.a CACHE FILEPATH "")

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# What the programs load at run time, beside them: the MinGW runtime (the Qt DLLs need it), the
# Qt DLLs and the plugins used (the offscreen platform serves the tests).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
  OUTPUT_VARIABLE libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
find_file(QUAYLO_WINPTHREAD_DLL libwinpthread-1.dll PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
set(QUAYLO_WINDOWS_RUNTIME_DLLS ${libstdcxx} ${libgcc} ${QUAYLO_WINPTHREAD_DLL})
set(QUAYLO_WINDOWS_QT_DLLS)
foreach(module Core Gui Widgets Network PrintSupport SerialPort)
  list(APPEND QUAYLO_WINDOWS_QT_DLLS ${QUAYLO_QT_WINDOWS}/bin/Qt6${module}.dll)
endforeach()
set(QUAYLO_WINDOWS_PLUGINS platforms/qwindows.dll imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll
  styles/qwindowsvistastyle.dll)
# quaylo_windows_runtime(FOLDER): puts what the programs load beside the programs of FOLDER.
function(quaylo_windows_runtime folder)
  foreach(file ${QUAYLO_WINDOWS_RUNTIME_DLLS} ${QUAYLO_WINDOWS_QT_DLLS} ${QUAYLO_QT_WINDOWS}/bin/Qt6Test.dll)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "Qt for Windows: ${file} is missing")
    endif()
    file(COPY ${file} DESTINATION ${folder})
  endforeach()
  foreach(plugin ${QUAYLO_WINDOWS_PLUGINS} platforms/qoffscreen.dll)
    get_filename_component(plugin_folder ${plugin} DIRECTORY)
    file(COPY ${QUAYLO_QT_WINDOWS}/plugins/${plugin} DESTINATION ${folder}/${plugin_folder})
  endforeach()
endfunction()
quaylo_windows_runtime(${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
