# Writes the resource lines of the icon group and its one image from an ICO
# file of one image: the group entry comes from the file's directory entry,
# the image is the file from its image offset on.
#   cmake -DICO=app.ico -DOUT=app-icon.rc -P IconResource.cmake
file(READ "${ICO}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR fileSize "${hexLength} / 2")

function(read_le offset size out)
  math(EXPR start "${offset} * 2")
  math(EXPR length "${size} * 2")
  string(SUBSTRING "${hex}" ${start} ${length} bytes)
  set(value 0)
  foreach(i RANGE 1 ${size})
    math(EXPR pos "(${size} - ${i}) * 2")
    string(SUBSTRING "${bytes}" ${pos} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

read_le(4 2 count)
read_le(14 4 imageSize)
read_le(18 4 imageOffset)
math(EXPR expectedSize "${imageOffset} + ${imageSize}")
if(NOT count EQUAL 1 OR NOT imageOffset EQUAL 22 OR NOT fileSize EQUAL expectedSize)
  message(FATAL_ERROR "${ICO}: expected an ICO file of exactly one image")
endif()
math(EXPR oddSize "${imageSize} % 2")
if(oddSize)
  message(FATAL_ERROR "${ICO}: image size must be even")
endif()
# The group entry takes planes and bit count from the image's header.
read_le(34 2 planes)
read_le(36 2 bitCount)
read_le(6 1 width)
read_le(7 1 height)
read_le(8 1 colors)

math(EXPR start "${imageOffset} * 2")
string(SUBSTRING "${hex}" ${start} -1 image)
# Resource scripts hold raw data as 16-bit little-endian words.
string(REGEX REPLACE "(..)(..)" "0x\\2\\1," words "${image}")
string(REGEX REPLACE "(0x....,0x....,0x....,0x....,0x....,0x....,0x....,0x....,)" "\\1\n  " words "${words}")
string(REGEX REPLACE ",[ \n]*$" "" words "${words}")

math(EXPR sizeWord "(${height} << 8) | ${width}" OUTPUT_FORMAT HEXADECIMAL)
file(WRITE "${OUT}.tmp"
"// Made from ${ICO} at build time; do not edit.
IDI_APPLICATION_ICON_IMAGE 3
BEGIN
  ${words}
END

IDI_APPLICATION_ICON 14
BEGIN
  0, 1, 1, ${sizeWord}, ${colors}, ${planes}, ${bitCount}, ${imageSize}L, IDI_APPLICATION_ICON_IMAGE
END
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
