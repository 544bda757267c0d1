# `cmake --install BUILD --prefix P`: the four programs into P/bin, the
# board-side files and the default settings into P/share/dral-light, where
# the installed programs look for them (platform/files.h,
# boardFileDirectory).
install(TARGETS workbench boardsim epromlink srecconv
        RUNTIME DESTINATION bin)
install(FILES
        ${CMAKE_BINARY_DIR}/BOOT6811.DCD
        ${CMAKE_BINARY_DIR}/SYS6811L.DCD
        ${CMAKE_BINARY_DIR}/CONFIGF1.DCD
        ${CMAKE_BINARY_DIR}/EEPR256.DCD
        ${CMAKE_BINARY_DIR}/EEPR256S.DCD
        ${CMAKE_BINARY_DIR}/BOOTROM.DCD
        DESTINATION share/dral-light)
# The shipped default, not a DRALINFO.DTX edited in the build directory.
install(FILES ${CMAKE_BINARY_DIR}/src/shell/main/DRALINFO.DTX
        DESTINATION share/dral-light)
