# Writes the extension's script into a C++ source: cmake -DIN=<sql> -DOUT=<cpp> -P embed.cmake
file(READ ${IN} _text)
file(WRITE ${OUT}.tmp "// Generated from platform/postgres/server/brenvo--1.0.sql: do not edit.\nnamespace postgres {\nextern const char* const kExtensionScript;\nconst char* const kExtensionScript = R\"SQL(${_text})SQL\";\n} // namespace postgres\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
