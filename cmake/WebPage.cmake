# Puts the page together: page.html with its style and script (page.js with its parts, in the
# order given, in its place), the WebM muxer (npm's webm-muxer, MIT), the program's JavaScript
# and its WebAssembly (as pack_program.mjs writes it: gzip'd, base64), in one HTML file.
#   cmake -DOUT=page.html -DPAGE_DIR=src/web/page -DPARTS="a.js|b.js" -DPROGRAM=quentaribol.js
#         -DPROGRAM_BYTES=program.b64 -DMUXER=webm-muxer.js -P WebPage.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${PAGE_DIR}/page.html page)
file(READ ${PAGE_DIR}/page.css style)
file(READ ${PAGE_DIR}/page.js script)
string(REPLACE "|" ";" parts "${PARTS}")
# A script beside page.js that is not among the parts would be missing from the page.
file(GLOB scripts RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*.js)
foreach(found IN LISTS scripts)
  if(NOT found STREQUAL "page.js" AND NOT found IN_LIST parts)
    message(FATAL_ERROR "${PAGE_DIR}/${found} is not among the page's parts (QB_PAGE_SCRIPTS)")
  endif()
endforeach()
set(part_text "")
foreach(part IN LISTS parts)
  file(READ ${PAGE_DIR}/${part} text)
  string(APPEND part_text "// ---- ${part} ----\n${text}")
endforeach()
string(REPLACE "/*@PARTS@*/" "${part_text}" script "${script}")
file(READ ${PROGRAM} program)
file(READ ${PROGRAM_BYTES} program_bytes)
file(READ ${MUXER} muxer)
# Inside a script element the only text that must not appear is the end tag.
foreach(part script program muxer)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
# string(REPLACE) instead of configure_file: the program is full of @ and ${ }.
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@MUXER@*/" "${muxer}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
string(REPLACE "/*@PROGRAM_BYTES@*/" "${program_bytes}" page "${page}")
string(REPLACE "/*@PROGRAM@*/" "${program}" page "${page}")
file(WRITE ${OUT} "${page}")
