# cmake -DINPUT=<file> -DOUTPUT=<file.c> -DSYMBOL=<name> -P EmbedFile.cmake
#
# Writes a C source that holds the bytes of INPUT as
#   const unsigned char SYMBOL[];  const unsigned int SYMBOL_size;
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line keeps the generated file readable in a diff.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
file(WRITE ${OUTPUT}
  "/* Generated from ${INPUT} by EmbedFile.cmake; do not edit. */\n"
  "const unsigned char ${SYMBOL}[${size} + 1] = {\n  ${bytes}0x00\n};\n"
  "const unsigned int ${SYMBOL}_size = ${size};\n")
