// The page of the web host: it draws the frames the program hands it, queues what the user and
// scripts ask for as commands for the program, and offers window.quentaribol.
'use strict';

const qbPage = (() => {
  // What the program says before its first frame: the keys it takes, those it takes again
  // while they are held, and those that toggle full screen; the player's speeds (times normal);
  // the numbers of the commands the page queues by name.
  let keys = new Set(), repeatingKeys = new Set(), fullScreenKeys = new Set();
  let speeds = [];
  let commandNumbers = new Map();
  // The frames of a whole run, as the program says before its first frame.
  let runFrames = Infinity;
  const kUserFolder = '/user';

  const queue = [];
  let sent = 0, taken = 0;  // commands queued and taken by the program so far
  function send(kind, a = 0, b = 0, c = 0, text = '') {
    queue.push([kind, a, b, c, text]);
    ++sent;
  }
  function queued(kind, text) {
    return queue.some((command) => command[0] === kind && command[4] === text);
  }

  // What the program last said.
  const state = { frame: 0, paused: false, speed: 1, speedIndex: 2, speedText: '1x', time: '',
    chapter: '', ended: false, seeking: false, builtIn: true, error: '' };
  let lastPrinted = '';
  let runs = 0;  // runs started so far
  let shownThisRun = false;  // a frame of the latest run is on the canvas
  const hashRequests = new Map();
  let nextRequest = 1;

  const $ = (id) => document.getElementById(id);
  const lines = (text) => text.split('\n').filter((line) => line !== '');
  const screen = $('screen');
  const context = screen.getContext('2d', { alpha: false });
  const source = document.createElement('canvas');  // the frame, one pixel a pixel
  const sourceContext = source.getContext('2d');
  const middle = document.createElement('canvas');  // the whole multiple of the sharp scale
  const middleContext = middle.getContext('2d');
  const overlay = $('overlay');  // what the player draws over the picture
  const overlayContext = overlay.getContext('2d');
  // Where the program placed the picture on the canvas: the player's letterbox rectangle.
  let picture = { x: 0, y: 0, w: 0, h: 0 };
  let haveFrame = false;

  // Crisp at any size: nearest-neighbour to the whole multiple at or above the target size,
  // then one smoothing step down to it (none at an exact multiple), at the device's pixels.
  function draw() {
    const ratio = window.devicePixelRatio || 1;
    const outW = Math.max(1, Math.round(screen.clientWidth * ratio));
    const outH = Math.max(1, Math.round(screen.clientHeight * ratio));
    if (screen.width !== outW || screen.height !== outH) {
      screen.width = overlay.width = outW;
      screen.height = overlay.height = outH;
    }
    context.fillStyle = '#000';
    context.fillRect(0, 0, outW, outH);
    if (!haveFrame || picture.w <= 0 || picture.h <= 0) return;
    const w = source.width, h = source.height;
    const rect = picture;
    const kx = Math.ceil(rect.w / w), ky = Math.ceil(rect.h / h);
    if (rect.w === kx * w && rect.h === ky * h) {
      context.imageSmoothingEnabled = false;
      context.drawImage(source, rect.x, rect.y, rect.w, rect.h);
      return;
    }
    if (middle.width !== kx * w || middle.height !== ky * h) {
      middle.width = kx * w;
      middle.height = ky * h;
    }
    middleContext.imageSmoothingEnabled = false;
    middleContext.drawImage(source, 0, 0, middle.width, middle.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';
    context.drawImage(middle, rect.x, rect.y, rect.w, rect.h);
  }

  function showState() {
    const playing = !(state.paused || state.ended);
    if ($('b-play').dataset.playing !== String(playing)) {
      $('b-play').dataset.playing = String(playing);
      $('b-play').innerHTML = `<svg viewBox="0 0 16 16" aria-hidden="true"><path d="${
          playing ? 'M3 2h4v12H3zM9 2h4v12H9z' : 'M3 2l11 6-11 6z'}"/></svg>`;
    }
    $('b-speed').textContent = state.speedText;
    $('info').textContent = [`frame ${state.frame}`, state.time, state.chapter,
      state.ended ? 'end' : state.paused ? 'paused' : ''].filter((s) => s !== '').join(' \u00B7 ');
    $('b-built-in').hidden = state.builtIn;
  }

  // The calls of window.quentaribol that move the transport or change the data settle at a
  // report of the state given after the program took their command, once `test` holds. A call
  // overtaken by a later one settles with it, resolved with the frame where the page ended up;
  // so does one overtaken by the user's own keys, clicks or files.
  let pending = null;  // { test, after: commands sent with it, calls: [{ resolve, reject }] }
  function when(test) {
    return new Promise((resolve, reject) => {
      const calls = pending ? pending.calls : [];
      calls.push({ resolve, reject });
      pending = { test, after: sent, calls };
    });
  }
  function overtake() {
    if (pending) Object.assign(pending, { test: () => true, after: sent });
  }
  function fromUser(...command) {
    send(...command);
    overtake();
  }
  function settle() {
    if (pending === null || taken < pending.after || !pending.test()) return;
    const { calls } = pending;
    pending = null;
    for (const call of calls) call.resolve(state.frame);
  }
  // The program stopped for good: nothing it was asked for will come.
  function abandonAll(message) {
    const calls = pending ? pending.calls : [];
    pending = null;
    for (const call of calls) call.reject(new Error(message));
    for (const request of hashRequests.values()) request.reject(new Error(message));
    hashRequests.clear();
  }
  // A frame number of a call, or what is wrong with it.
  function frameOf(call, value) {
    if (typeof value !== 'number' || Number.isNaN(value)) {
      const shown = typeof value === 'string' ? `'${value}'` :
          typeof value === 'object' && value !== null ? 'an object' : String(value);
      return new TypeError(`${call}: ${shown} is not a frame number (1 to ${runFrames})`);
    }
    return Math.min(Math.max(1, Math.floor(value)), runFrames);
  }

  // The run time's report of error `status`: the last line the program printed.
  function runTimeReport(status) {
    return lastPrinted.startsWith('Runtime error') ? lastPrinted :
        `Runtime error ${String(status).padStart(3, '0')}.`;
  }

  function showReport(text) {
    state.error = text;
    $('report-text').textContent = text;
    $('report').hidden = text === '';
  }

  // ---- your own art ----

  function isDataName(name) {
    return /^mirran\.0(0\d|1[01])$/i.test(name);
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

  // ---- the page's controls ----

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  function wireControls() {
    const buttons = { 'b-play': 'TogglePause', 'b-step': 'StepForward', 'b-step-back': 'StepBack',
      'b-chapter': 'NextChapter', 'b-chapter-back': 'PreviousChapter',
      'b-palette': 'TogglePalette', 'b-help': 'ToggleHelp' };
    for (const [id, name] of Object.entries(buttons)) {
      $(id).onclick = () => fromUser('button', 0, 0, 0, name);
    }
    // The pointer over the picture, in the canvas's device pixels.
    const at = (event) => [event.offsetX * overlay.width / overlay.clientWidth,
      event.offsetY * overlay.height / overlay.clientHeight];
    overlay.addEventListener('pointermove', (event) => send('pointer', ...at(event), 1));
    overlay.addEventListener('pointerleave', () => send('pointer', 0, 0, 0));
    overlay.addEventListener('click', (event) => fromUser('click', ...at(event)));
    $('b-speed').onclick = () => {
      if (speeds.length > 0) send('speed', speeds[(state.speedIndex + 1) % speeds.length]);
    };
    $('b-full').onclick = toggleFullScreen;
    $('b-built-in').onclick = $('report-built-in').onclick = () => {
      showReport('');
      startRun('builtIn');
    };
    $('files').onchange = (event) => {
      // The page's report says what went wrong.
      loadFiles(Array.from(event.target.files)).catch(() => {});
      event.target.value = '';
    };
    window.addEventListener('keydown', (event) => {
      if (event.ctrlKey || event.metaKey) return;
      const name = event.altKey ? `Alt+${event.key}` : event.key;
      if (!keys.has(name)) return;
      event.preventDefault();
      // Held down, a key acts again only where the key table says so, and not while its last
      // press still waits for the program (a busy program would take a pile of them at once).
      if (event.repeat && (!repeatingKeys.has(name) || queued('key', name))) return;
      // Full screen must be asked for within the key's own event.
      if (fullScreenKeys.has(name)) {
        toggleFullScreen();
        return;
      }
      fromUser('key', 0, 0, 0, name);
    });
    const hint = $('drop-hint');
    window.addEventListener('dragover', (event) => {
      event.preventDefault();
      hint.hidden = false;
    });
    window.addEventListener('dragleave', (event) => {
      if (event.relatedTarget === null) hint.hidden = true;
    });
    window.addEventListener('drop', (event) => {
      event.preventDefault();
      hint.hidden = true;
      // The drop's items can only be read within its event: its load is the latest from here.
      loadFiles(filesOfDrop(event.dataTransfer)).catch(() => {});
    });
    document.addEventListener('visibilitychange',
        () => fromUser('hidden', document.hidden ? 1 : 0));
    new ResizeObserver(draw).observe(screen);
    // The window moved to a screen of another pixel density.
    const watchDensity = () => {
      matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
        draw();
        watchDensity();
      }, { once: true });
    };
    watchDensity();
    window.addEventListener('hashchange', () => startFrom(location.hash));
  }

  // "#frame=15000&paused&speed=2&square"
  function startFrom(fragment) {
    const options = new URLSearchParams(fragment.replace(/^#/, ''));
    send('square', options.has('square') ? 1 : 0);
    // The program takes only a speed of its list.
    if (options.has('speed')) send('speed', Number(options.get('speed')));
    if (options.has('paused')) send('pause');
    if (options.has('frame')) {
      const frame = Math.floor(Number(options.get('frame')));
      if (frame >= 1) send('seek', frame);
    }
    draw();
  }

  let xrayText = '';

  window.quentaribol = {
    // The frame on screen.
    frame: () => state.frame,
    state: () => Object.assign({}, state),
    // Each resolves to the frame on screen once the program has done it (or a later call that
    // overtook it); a call with a wrong argument rejects and does nothing.
    seek(n) {
      const frame = frameOf('seek(n)', n);
      if (frame instanceof Error) return Promise.reject(frame);
      send('seek', frame);
      // A run that fails on the way ends the seek where it stopped.
      return when(() => !state.seeking && (state.frame === frame ||
                                            (state.ended && state.frame < frame)));
    },
    pause() {
      send('pause');
      return when(() => state.paused);
    },
    play() {
      send('play');
      return when(() => !state.paused);
    },
    // Resolves to the lines `quentaribol --headless --hashes` writes for those frames; rejects
    // with the run time's report when the run fails, or with why no frame of them came.
    hashes(first = 1, last = runFrames) {
      first = frameOf('hashes(first, last)', first);
      last = frameOf('hashes(first, last)', last);
      const wrong = [first, last].find((value) => value instanceof Error);
      if (wrong) return Promise.reject(wrong);
      const id = nextRequest++;
      send('hashes', first, last, id);
      return new Promise((resolve, reject) => hashRequests.set(id, { resolve, reject }));
    },
    // Plays these files (File objects) as if dropped on the page.
    load: (files) => loadFiles(Array.from(files)),
    builtIn() {
      showReport('');
      return startRun('builtIn');
    },
    // The X-ray panel's lines while it is open (X), as the window draws them.
    xray: () => xrayText,
  };

  startFrom(location.hash);
  document.addEventListener('DOMContentLoaded', wireControls);

  return {
    // The oldest command, its name as the program numbers it.
    takeCommand() {
      for (let command = queue.shift(); command; command = queue.shift()) {
        ++taken;
        const number = commandNumbers.get(command[0]);
        if (number !== undefined) return [number, ...command.slice(1)];
      }
      return undefined;
    },
    setKeys(names, repeatingNames, fullScreenNames) {
      keys = new Set(lines(names));
      repeatingKeys = new Set(lines(repeatingNames));
      fullScreenKeys = new Set(lines(fullScreenNames));
    },
    setTransport(speedList, commandList) {
      speeds = lines(speedList).map(Number);
      commandNumbers = new Map(lines(commandList).map((line) => {
        const [name, number] = line.split(' ');
        return [name, Number(number)];
      }));
    },
    setRunFrames(frames) {
      runFrames = frames;
    },
    layout: () => [screen.width, screen.height, picture.x, picture.y, picture.w, picture.h],
    placePicture(x, y, w, h) {
      picture = { x, y, w, h };
      draw();
    },
    presentOverlay(bytes, width, height, x, y, w, h) {
      if (overlay.width !== width || overlay.height !== height) return;  // resized meanwhile
      overlayContext.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
    },
    clearOverlay() {
      overlayContext.clearRect(0, 0, overlay.width, overlay.height);
    },
    present(bytes, width, height, number) {
      if (source.width !== width || source.height !== height) {
        source.width = width;
        source.height = height;
      }
      sourceContext.putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
      haveFrame = shownThisRun = true;
      state.frame = number;
      draw();
    },
    state(report) {
      Object.assign(state, report, { speed: speeds[report.speedIndex] });
      showState();
      settle();
    },
    runStarted(builtIn) {
      ++runs;
      shownThisRun = false;
      state.builtIn = builtIn;
      if (state.error !== '') showReport('');
    },
    error(status, failure) {
      showReport(failure !== '' ? failure : runTimeReport(status));
    },
    print(line) {
      lastPrinted = line;
      console.log(line);
    },
    xray(text) {
      xrayText = text;
    },
    // The colour table as a .gpl (C): a file the browser saves.
    download(name, text) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    },
    hashesDone(id, text) {
      const request = hashRequests.get(id);
      hashRequests.delete(id);
      if (request) request.resolve(text);
    },
    hashesFailed(id, status, failure) {
      const request = hashRequests.get(id);
      hashRequests.delete(id);
      if (request) request.reject(new Error(status === 0 ? failure : runTimeReport(status)));
    },
    aborted(what) {
      const report = `The page's program stopped (${what}): reload the page to play again.`;
      showReport(report);
      abandonAll(report);
    },
  };
})();

var Module = {
  print: (line) => qbPage.print(line),
  printErr: (line) => console.warn(line),
  onAbort: (what) => qbPage.aborted(what),
};
