// The page of the web host: it draws the frames the program hands it, queues what the user and
// scripts ask for as commands for the program, and offers window.quentaribol.
//
// Its parts share this one function's scope: the build puts them in place of the comment below,
// in the order src/web/CMakeLists.txt lists them (QB_PAGE_SCRIPTS), each part's names declared
// before the page starts at the end.
'use strict';

const qbPage = (() => {
/*@PARTS@*/
  startFrom(location.hash);
  document.addEventListener('DOMContentLoaded', wireControls);

  return bridge;
})();

var Module = {
  print: (line) => qbPage.print(line),
  printErr: (line) => console.warn(line),
  onAbort: (what) => qbPage.aborted(what),
  // The program's bytes are the page's (program.js), never fetched.
  instantiateWasm: (imports, receive) => qbPage.instantiate(imports, receive),
};
