# zze_install_manual_page(PAGE [LANGUAGE CODE] [PROGRAM TARGET]): the manual page PAGE of this folder, compressed
# as Debian and man expect (gzip -9n: the same bytes at every build), installed in section 1.
# With a LANGUAGE, PAGE is NAME.CODE.1, a translation of NAME.1, and is installed as NAME.1
# where man -L CODE and Debian look for that language's pages (share/man/CODE/man1). With a
# PROGRAM, the page is built whenever that program is.
function(zze_install_manual_page page)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "LANGUAGE;PROGRAM" "")
    set(folder ${CMAKE_CURRENT_BINARY_DIR})
    set(name ${page})
    set(destination ${CMAKE_INSTALL_MANDIR}/man1)
    if(arg_LANGUAGE)
        set(folder ${CMAKE_CURRENT_BINARY_DIR}/${arg_LANGUAGE})
        string(REGEX REPLACE "\\.${arg_LANGUAGE}\\.1$" ".1" name ${page})
        set(destination ${CMAKE_INSTALL_MANDIR}/${arg_LANGUAGE}/man1)
    endif()
    set(copy ${folder}/${name})
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${page} ${copy}
        COMMAND gzip -9nf ${copy}
        DEPENDS ${page}
        COMMENT "Compressing the manual page ${page}")
    add_custom_target(manual-page-${page} ALL DEPENDS ${copy}.gz)
    # Built with its program, so that an install after building only the programs finds it.
    if(arg_PROGRAM)
        add_dependencies(${arg_PROGRAM} manual-page-${page})
    endif()
    install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()
