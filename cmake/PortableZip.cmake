# The portable download for Windows: zindle-zodad-VERSION-windows-x64.zip, one folder holding
# the editor, its console launcher and the companion as single stripped programs, the Read Me (whose presence beside
# the editor makes it keep its settings there) and the licence. cmake --build DIR --target portable-zip
set(ZZE_PORTABLE_NAME zindle-zodad-${PROJECT_VERSION}-windows-x64)
set(ZZE_PORTABLE_STAGE ${CMAKE_BINARY_DIR}/portable)
set(ZZE_PORTABLE_FOLDER ${ZZE_PORTABLE_STAGE}/${ZZE_PORTABLE_NAME})
set(ZZE_PORTABLE_ZIP ${CMAKE_BINARY_DIR}/${ZZE_PORTABLE_NAME}.zip)
add_custom_command(OUTPUT ${ZZE_PORTABLE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZZE_PORTABLE_STAGE} ${ZZE_PORTABLE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZZE_PORTABLE_FOLDER}
    COMMAND ${CMAKE_STRIP} -o ${ZZE_PORTABLE_FOLDER}/zindle-zodad-editor.exe $<TARGET_FILE:zindle-zodad-editor>
    COMMAND ${CMAKE_STRIP} -o ${ZZE_PORTABLE_FOLDER}/zindle-zodad-editor.com $<TARGET_FILE:zindle-zodad-editor-console>
    COMMAND ${CMAKE_STRIP} -o ${ZZE_PORTABLE_FOLDER}/zindle-zodad.exe $<TARGET_FILE:zindle-zodad>
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/app/resources/Readme.txt
            -DOUTPUT=${ZZE_PORTABLE_FOLDER}/Readme.txt -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE
            -DOUTPUT=${ZZE_PORTABLE_FOLDER}/LICENSE.txt -P ${PROJECT_SOURCE_DIR}/cmake/WindowsText.cmake
    COMMAND ${CMAKE_COMMAND} -E chdir ${ZZE_PORTABLE_STAGE}
            ${CMAKE_COMMAND} -E tar cf ${ZZE_PORTABLE_ZIP} --format=zip ${ZZE_PORTABLE_NAME}
    DEPENDS zindle-zodad-editor zindle-zodad-editor-console zindle-zodad ${PROJECT_SOURCE_DIR}/app/resources/Readme.txt ${PROJECT_SOURCE_DIR}/LICENSE
    COMMENT "Packing ${ZZE_PORTABLE_NAME}.zip")
add_custom_target(portable-zip DEPENDS ${ZZE_PORTABLE_ZIP})
