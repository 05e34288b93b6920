# cmake -DSOURCE_DIR=DIR -DTEMPLATE=FILE.pot -P CheckMessageCatalogue.cmake: fails unless the
# French catalogue translates every message of both programs' sources, and holds no other.
execute_process(COMMAND bash ${SOURCE_DIR}/scripts/message-template.sh ${TEMPLATE} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "xgettext could not gather the messages")
endif()
# Untranslated and fuzzy entries count as missing.
execute_process(COMMAND msgcmp ${SOURCE_DIR}/messages/po/fr.po ${TEMPLATE} RESULT_VARIABLE translated)
execute_process(COMMAND msgcmp --use-untranslated ${TEMPLATE} ${SOURCE_DIR}/messages/po/fr.po RESULT_VARIABLE used)
if(NOT translated EQUAL 0 OR NOT used EQUAL 0)
    message(FATAL_ERROR "messages/po/fr.po is not in step with the sources: run scripts/update-messages.sh and translate")
endif()
