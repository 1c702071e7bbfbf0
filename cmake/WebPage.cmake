# Puts the page together: page.html with its style and script, the WebM muxer (npm's
# webm-muxer, MIT) and the program (one JavaScript file with the WebAssembly inside), in one HTML
# file.
#   cmake -DOUT=page.html -DPAGE_DIR=src/web/page -DPROGRAM=quentaribol.js -DMUXER=webm-muxer.js
#         -P WebPage.cmake
cmake_minimum_required(VERSION 3.22)
file(READ ${PAGE_DIR}/page.html page)
file(READ ${PAGE_DIR}/page.css style)
file(READ ${PAGE_DIR}/page.js script)
file(READ ${PROGRAM} program)
file(READ ${MUXER} muxer)
# Inside a script element the only text that must not appear is the end tag.
foreach(part script program muxer)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
# string(REPLACE) instead of configure_file: the program is full of @ and ${ }.
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@MUXER@*/" "${muxer}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
string(REPLACE "/*@PROGRAM@*/" "${program}" page "${page}")
file(WRITE ${OUT} "${page}")
