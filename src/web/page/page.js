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
  // The program's WebAssembly is inlined in the page as a data: address of a megabyte and more
  // (wasmBinaryFile, the program's own name for it), which the program would fetch: the browser
  // takes as long to parse that address and hand it to its network service as the whole page
  // takes to start the program. Where it can, the page decodes the bytes itself, at once.
  instantiateWasm: Uint8Array.fromBase64 && ((imports, receive) => {
    const bytes = Uint8Array.fromBase64(wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1));
    WebAssembly.instantiate(bytes, imports).then(
        ({ instance, module }) => receive(instance, module),
        (error) => qbPage.aborted(String(error)));
    return {};
  }),
};
