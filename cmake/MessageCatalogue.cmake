# zze_message_catalogue(TARGET PO SYMBOL): compiles the gettext catalogue PO with msgfmt
# (which checks it: formats, plural forms) and builds its bytes into TARGET as the array
# SYMBOL with SYMBOL##Size, so that the program needs no catalogue file beside it.
find_program(ZZE_MSGFMT msgfmt REQUIRED)
function(zze_message_catalogue target po symbol)
    get_filename_component(name ${po} NAME_WE)
    set(mo ${CMAKE_CURRENT_BINARY_DIR}/${name}.mo)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
    add_custom_command(OUTPUT ${source}
        COMMAND ${ZZE_MSGFMT} --check --output-file=${mo} ${CMAKE_CURRENT_SOURCE_DIR}/${po}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${mo} -DOUTPUT=${source} -DSYMBOL=${symbol}
                -P ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
        DEPENDS ${po} ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
        COMMENT "Compiling the message catalogue ${po}")
    target_sources(${target} PRIVATE ${source})
endfunction()
