# zze_install_manual_page(PAGE): the manual page PAGE of this folder, compressed as Debian
# and man expect (gzip -9n: the same bytes at every build), installed in section 1.
function(zze_install_manual_page page)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${page})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${page} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${page}
        COMMENT "Compressing the manual page ${page}")
    add_custom_target(manual-page-${page} ALL DEPENDS ${copy}.gz)
    install(FILES ${copy}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
