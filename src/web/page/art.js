// Your own art: the dropped or picked data files into the program's folder for them, the check of
// them shown, and a run on other data.

const kUserFolder = '/user';
let runs = 0;  // runs started so far
let shownThisRun = false;  // a frame of the latest run is on the canvas

// The check of the dropped files, as `quentaribol-assets check` prints it: a line a file
// ("ok" or the run-time report it would end in), its warnings beneath, and a last line.
function showFindings(text, status) {
  state.findings = text;
  state.findingsStatus = status;
  const list = $('findings-list');
  list.textContent = '';
  for (const line of lines(text)) {
    const item = document.createElement('li');
    item.textContent = line.trim();
    item.className = line.startsWith('  warning:') ? 'warning' :
        /Runtime error|would stop/.test(line) ? 'error' : / ok$/.test(line) ? 'ok' : 'sum';
    list.append(item);
  }
  $('findings').hidden = text === '';
}

function isDataName(name) {
  return dataNames.includes(name.toLowerCase());
}

async function entriesOf(entry) {
  if (entry.isFile) return [await new Promise((ok, fail) => entry.file(ok, fail))];
  if (!entry.isDirectory) return [];
  const reader = entry.createReader();
  const files = [];
  for (;;) {
    const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
    if (batch.length === 0) return files;
    for (const child of batch) if (child.isFile) files.push(...await entriesOf(child));
  }
}

// The dropped or picked files into the program's folder for them; the demo restarts on them.
// A file that is missing or bad ends that run with the run time's own report. The latest load
// wins, wholly: one overtaken while its files are read writes none of them, and settles with
// the one that overtook it. Resolves to the frame on screen once a frame of the files shows
// (or their run has ended).
let latestLoad = null;
function loadFiles(filesOrPromise) {
  const load = {};
  load.done = new Promise((resolve, reject) => Object.assign(load, { resolve, reject }));
  latestLoad = load;
  overtake();
  (async () => {
    const files = (await filesOrPromise).filter((file) => isDataName(file.name));
    // Nothing of the art among them, or two files of one name: the art on screen stays.
    if (files.length === 0 && latestLoad === load) {
      throw new Error(`none of them is one of the twelve data files, ${dataNames[0]} to ${
        dataNames.at(-1)}; the art stays as it was`);
    }
    const names = files.map((file) => file.name.toLowerCase());
    const twice = names.find((name, i) => names.indexOf(name) !== i);
    if (twice !== undefined && latestLoad === load) {
      throw new Error(`two files are named ${twice}: drop one of each; the art stays as it was`);
    }
    const contents = await Promise.all(files.map(
        async (file) => [file.name.toLowerCase(), new Uint8Array(await file.arrayBuffer())]));
    if (latestLoad !== load) return latestLoad.done;
    const FS = Module.FS;
    try {
      FS.mkdir(kUserFolder);
    } catch (e) {
      for (const name of FS.readdir(kUserFolder)) {
        if (name !== '.' && name !== '..') FS.unlink(`${kUserFolder}/${name}`);
      }
    }
    for (const [name, bytes] of contents) FS.writeFile(`${kUserFolder}/${name}`, bytes);
    showReport('');
    return startRun('loadData');
  })().then(load.resolve, (error) => {
    if (latestLoad === load) showReport(`The files could not be read: ${error.message}`);
    load.reject(error);
  });
  return load.done;
}

// A run on other data: settles once a frame of it shows, or the run has ended.
function startRun(kind) {
  const mark = runs;
  send(kind);
  return when(() => runs > mark && (shownThisRun || state.ended));
}

async function filesOfDrop(transfer) {
  const entries = [];
  for (const item of transfer.items || []) {
    const entry = item.webkitGetAsEntry && item.webkitGetAsEntry();
    if (entry) entries.push(entry);
  }
  if (entries.length === 0) return Array.from(transfer.files || []);
  const files = [];
  for (const entry of entries) files.push(...await entriesOf(entry));
  return files;
}
