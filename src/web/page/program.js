// The program's WebAssembly: in the page as gzip'd base64 text, in the element #program-bytes,
// which the browser never runs. As script text, the megabyte and more of it took the browser
// longer to scan and parse than all the rest of the page; as data it is a third of that, and
// is inflated in the microtasks after this script, natively. By the time the program's own
// script asks for it (Module.instantiateWasm) the bytes are there, and the program compiles
// and starts at once, its first frame drawn before the page has finished loading; where they
// are not there yet (a browser that inflates in tasks of its own), it starts once they are.

let programBytes = null;  // once inflated
const programInflated = (async () => {
  const text = $('program-bytes').textContent;
  const packed = Uint8Array.fromBase64 ? Uint8Array.fromBase64(text) :
      Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const inflate = new DecompressionStream('gzip');
  const writer = inflate.writable.getWriter();
  // A failure reaches the reader as well, which reports it.
  writer.write(packed).catch(() => {});
  writer.close().catch(() => {});
  const reader = inflate.readable.getReader();
  const chunks = [];
  let size = 0;
  for (let read = await reader.read(); !read.done; read = await reader.read()) {
    chunks.push(read.value);
    size += read.value.length;
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  programBytes = bytes;
  return bytes;
})();

// Module.instantiateWasm: the program's instance for the imports, handed to receive. At once
// where the bytes are inflated and the browser compiles a module of this size on its main
// thread; else once they are, compiled off it.
function instantiateProgram(imports, receive) {
  let instance = null;
  if (programBytes) {
    try {
      instance = new WebAssembly.Instance(new WebAssembly.Module(programBytes), imports);
    } catch {
      // As below, where the error (if it is one) is reported.
    }
  }
  if (instance) {
    receive(instance);
  } else {
    programInflated.then((bytes) => WebAssembly.instantiate(bytes, imports)).then(
        ({ instance: made }) => receive(made), (error) => bridge.aborted(String(error)));
  }
  return {};
}
