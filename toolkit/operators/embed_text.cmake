# Writes a C++ source that defines a text file's contents as a constant.
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DSYMBOL=NAME -DHEADER=name.h -P embed_text.cmake
# The text goes into a raw string literal, so nothing in it needs escaping;
# a text that holds the literal's closing sequence stops the build.
foreach(var INPUT OUTPUT SYMBOL HEADER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_text.cmake: ${var} is not set")
  endif()
endforeach()

set(delimiter "EMBEDDED_TEXT")
file(READ "${INPUT}" text)
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the sequence )${delimiter}\" that ends the literal")
endif()

file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} at build time; edit that file instead.\n"
  "#include \"${HEADER}\"\n\n"
  "const char ${SYMBOL}[] = R\"${delimiter}(${text})${delimiter}\";\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
