# The column handles and the shipped database files, both made from databases/.
add_custom_target(schema_headers)
add_custom_target(shipped_databases ALL)
