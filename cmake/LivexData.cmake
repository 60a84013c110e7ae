# Copies the data folder (table.ini, images, tables, doc, localization) beside the built
# programs. A file is copied again only when its source changes, so a table.ini that the
# program has written to in the build folder is kept until the source file is edited.
file(GLOB_RECURSE LIVEX_DATA_FILES CONFIGURE_DEPENDS
    RELATIVE ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/data/*)
set(LIVEX_DATA_OUTPUTS)
foreach(rel IN LISTS LIVEX_DATA_FILES)
    set(out ${LIVEX_BIN_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${rel} ${out}
        DEPENDS ${PROJECT_SOURCE_DIR}/data/${rel}
        COMMENT "Data ${rel}" VERBATIM)
    list(APPEND LIVEX_DATA_OUTPUTS ${out})
endforeach()
add_custom_target(livex_data ALL DEPENDS ${LIVEX_DATA_OUTPUTS})
