# Runs one cross-built QtTest program under the emulator (Wine), for CTest:
#   cmake -DEMULATOR=WINE -DPROGRAM=TEST.exe -P RunCrossBuiltTest.cmake
# Through Wine a program's standard output arrives empty, so QtTest writes its results to a
# file that is printed afterwards; the program's exit status is the verdict.
get_filename_component(name "${PROGRAM}" NAME_WE)
set(results "${name}.results.txt")
file(REMOVE "${results}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" -silent -o "${results},txt" RESULT_VARIABLE status)
if(EXISTS "${results}")
    file(READ "${results}" text)
    message("${text}")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} ended with status ${status}")
endif()
