# Installed layout: the programs live in lib/livex together with their data folders (the
# program looks for table.ini, images, tables, doc and localization beside itself); bin/
# holds links to them, and a desktop entry and icon make it a desktop application.
set(LIVEX_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/livex)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${LIVEX_INSTALL_DIR}
    PATTERN ".keep" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/livex.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/livex.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

# livex_install_program(target): the program into lib/livex and a link to it in bin.
function(livex_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION ${LIVEX_INSTALL_DIR})
    install(CODE "
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK \"../${LIVEX_INSTALL_DIR}/${target}\"
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\" SYMBOLIC)")
endfunction()
