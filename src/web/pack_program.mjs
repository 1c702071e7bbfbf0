// The program's WebAssembly as the page holds it: gzip'd at zlib's best, as base64 text, which
// the page inflates as it starts (page/program.js). Node is there wherever npm is.
//   node pack_program.mjs quentaribol.wasm program.b64
import { readFileSync, writeFileSync } from 'node:fs';
import { constants, gzipSync } from 'node:zlib';

const [input, output] = process.argv.slice(2);
const packed = gzipSync(readFileSync(input), { level: constants.Z_BEST_COMPRESSION });
writeFileSync(output, packed.toString('base64'));
