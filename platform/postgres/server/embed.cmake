# Writes the extension's scripts into a C++ source:
#   cmake -DOUT=<cpp> -DSCRIPTS=<name>=<sql>,<name>=<sql>... -P embed.cmake
# Each becomes `extern const char* const <name>` in namespace postgres.
string(REPLACE "," ";" _scripts "${SCRIPTS}")
set(_cpp "// Generated from the brenvo extension's scripts: do not edit.\nnamespace postgres {\n")
foreach(_s IN LISTS _scripts)
  string(FIND "${_s}" "=" _eq)
  string(SUBSTRING "${_s}" 0 ${_eq} _name)
  math(EXPR _from "${_eq} + 1")
  string(SUBSTRING "${_s}" ${_from} -1 _file)
  file(READ ${_file} _text)
  string(APPEND _cpp "extern const char* const ${_name};\nconst char* const ${_name} = R\"SQL(${_text})SQL\";\n")
endforeach()
string(APPEND _cpp "} // namespace postgres\n")
file(WRITE ${OUT}.tmp "${_cpp}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
