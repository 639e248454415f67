# The column handles and the shipped database files, both made from databases/.
set(schema_folder ${PROJECT_BINARY_DIR}/generated/schema)
file(GLOB schemas CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/databases/*/schema.sql)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/databases)

foreach(schema ${schemas})
  cmake_path(GET schema PARENT_PATH folder)
  cmake_path(GET folder FILENAME name)
  list(APPEND generated_schemas ${schema_folder}/${name}.h ${schema_folder}/${name}.sql)

  file(GLOB rows CONFIGURE_DEPENDS ${folder}/*.csv ${folder}/rows.sql)
  add_custom_command(OUTPUT ${schema_folder}/${name}.made
    COMMAND korvel-mkdb ${schema_folder}/${name}.sql ${folder} ${PROJECT_BINARY_DIR}/databases
    COMMAND ${CMAKE_COMMAND} -E touch ${schema_folder}/${name}.made
    DEPENDS korvel-mkdb ${schema_folder}/${name}.sql ${rows}
    COMMENT "Making the ${name} database")
  list(APPEND made_databases ${schema_folder}/${name}.made)
endforeach()

add_custom_command(OUTPUT ${generated_schemas}
  COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/columns.py ${PROJECT_SOURCE_DIR}/databases ${schema_folder}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/columns.py ${schemas}
  COMMENT "Generating the column handles")

add_custom_target(schema_headers DEPENDS ${generated_schemas})
add_custom_target(shipped_databases ALL DEPENDS ${made_databases})
add_dependencies(shipped_databases schema_headers)

configure_file(${PROJECT_SOURCE_DIR}/databases/Korvel.ini ${PROJECT_BINARY_DIR}/databases/Korvel.ini COPYONLY)
