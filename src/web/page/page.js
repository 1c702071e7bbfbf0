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
    wakeProgram();
  }
  // The program waits for the browser's next animation frame or for a command, whichever comes
  // first (nextTurn): a key is taken as it comes, not up to an animation frame later, and what it
  // draws is on screen at the next one.
  let waiting = null;  // the program's wait, resolved to wake it
  function wakeProgram() {
    const resolve = waiting;
    waiting = null;
    if (resolve) resolve();
  }
  function queued(kind, text) {
    return queue.some((command) => command[0] === kind && command[4] === text);
  }

  // What the program last said.
  const state = { frame: 0, paused: false, speed: 1, speedIndex: 2, speedText: '1x', time: '',
    chapter: '', ended: false, seeking: false, builtIn: true, error: '', loop_first: 0,
    loop_last: 0, chapter_first: 0, chapter_last: 0, findings: '', findingsStatus: 0 };
  let squarePixels = false;  // as the address asked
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
  let scanlines = false;  // the look the page's control chose

  // The scanline look, as the window draws it: of each source row's screen rows, those whose
  // centres lie past its middle at 5/8 of their brightness, where a row is at least two tall.
  function drawScanlines(rect, rows) {
    if (rect.h < 2 * rows) return;
    context.fillStyle = 'rgba(0, 0, 0, 0.375)';
    for (let i = 0; i < rect.h;) {
      const dark = (n) => ((2 * n + 1) * rows) % (2 * rect.h) > rect.h;
      if (!dark(i)) {
        ++i;
        continue;
      }
      const first = i;
      while (i < rect.h && dark(i)) ++i;
      context.fillRect(rect.x, rect.y + first, rect.w, i - first);
    }
  }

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
    } else {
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
    if (scanlines) drawScanlines(rect, h);
  }

  // A word on a save in the information line for two seconds: where it went, or why not.
  let said = null;  // { text, timer }
  function say(text) {
    if (said) clearTimeout(said.timer);
    said = { text, timer: setTimeout(() => { said = null; showState(); }, 2000) };
    showState();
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
      state.ended ? 'end' : state.paused ? 'paused' : '', said ? said.text : '']
        .filter((s) => s !== '')
        .map((s) => s.replaceAll(' ', '\u00A0')).join(' \u00B7 ');  // lines break between parts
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
    for (const request of [...hashRequests.values(), ...stills.values()]) {
      request.reject(new Error(message));
    }
    hashRequests.clear();
    stills.clear();
    if (clip && clip.reject) clip.reject(new Error(message));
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
  // The frames first to last of a call, those outside the run left out, or what is wrong with
  // them: no frame of the run among them is an error, not the nearest frame.
  function spanOf(call, first, last) {
    const frames = [first, last].map((value) => frameOf(call, value));
    const wrong = frames.find((frame) => frame instanceof Error);
    if (wrong) return wrong;
    const [from, to] = [Math.floor(first), Math.floor(last)];
    if (from > to) {
      return new Error(`no frames from ${from} to ${to}: the first comes after the last`);
    }
    if (to < 1 || from > runFrames) {
      return new Error(`no frames from ${from} to ${to}: the run's frames are 1 to ${runFrames}`);
    }
    return frames;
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
      // Nothing of the art among them, or two files of one name: the art on screen stays.
      if (files.length === 0 && latestLoad === load) {
        throw new Error('none of them is one of the twelve data files, mirran.000 to ' +
                        'mirran.011; the art stays as it was');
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

  // ---- sharing: the address, a frame, a clip ----

  // The address bar follows the player: "#frame=N" with "&paused", "&speed=X" and "&square" as
  // they are, replaced (never pushed) when playing pauses, after a seek or a step and when the
  // speed changes; never at every frame.
  function fragmentOf() {
    const parts = [`frame=${Math.max(1, state.frame)}`];
    if (state.paused) parts.push('paused');
    if (state.speed !== undefined && state.speed !== 1) parts.push(`speed=${state.speed}`);
    if (squarePixels) parts.push('square');
    return '#' + parts.join('&');
  }
  let followed = null;  // the fragment the address last followed
  let reported = { frame: 0, paused: false, speedIndex: -1, seeking: false };  // the last report
  // A frame that moved this far in one report, or back, was a seek (playing reports advance by a
  // few frames).
  const kSeekJump = 64;
  function followAddress() {
    const previous = reported;
    reported = { frame: state.frame, paused: state.paused, speedIndex: state.speedIndex,
      seeking: state.seeking };
    if (state.frame < 1 || state.seeking) return;
    const seeked = previous.seeking ||
        state.frame < previous.frame || state.frame > previous.frame + kSeekJump;
    const due = followed === null || state.paused !== previous.paused ||
        state.speedIndex !== previous.speedIndex || (state.paused && state.frame !== previous.frame) ||
        seeked;
    if (!due) return;
    const fragment = fragmentOf();
    followed = fragment;
    if (location.hash === fragment) return;
    try {
      history.replaceState(history.state, '', fragment);
    } catch (e) {
      // An address the browser will not change (some file:// pages): the link button still
      // copies it.
    }
  }
  function link() {
    return location.href.replace(/#.*$/, '') + fragmentOf();
  }
  async function copyLink() {
    const text = link();
    try {
      await navigator.clipboard.writeText(text);
    } catch (e) {
      const area = document.createElement('textarea');
      area.value = text;
      document.body.append(area);
      area.select();
      document.execCommand('copy');
      area.remove();
    }
    flash($('b-link'), 'Copied');
  }
  function flash(button, text) {
    const was = button.dataset.label || button.textContent;
    button.dataset.label = was;
    button.textContent = text;
    setTimeout(() => { button.textContent = was; }, 1200);
  }
  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    say(`saved ${name} to the downloads`);
  }
  const sixDigits = (n) => String(n).padStart(6, '0');

  // The frame on screen as a PNG of its own size (320 x 200, or 720 x 400 for the text screen),
  // in the colours shown, without the overlay or the blink of a marked entry.
  const stills = new Map();
  function still() {
    const id = nextRequest++;
    send('still', id);
    return new Promise((resolve, reject) => stills.set(id, { resolve, reject }));
  }
  async function saveFrame() {
    const { blob, frame } = await still();
    download(blob, `quentaribol-frame-${sixDigits(frame)}.png`);
  }

  // A clip: every frame of the span once, from the program's own headless replay, encoded in
  // the page with WebCodecs and written as WebM at 4:3, frame n of it at n * 1796/125875 s.
  const kClipWidth = 640, kClipHeight = 480;
  const kRate = 125875 / 1796;
  const kKeyFrameEvery = 140;  // two seconds
  const kClipQueue = 4;        // frames the encoder may hold before the program waits
  const kClipSliceMs = 30;     // the longest the page goes without its events during a clip
  let clip = null;
  async function clipCodec() {
    const candidates = [['vp8', 'V_VP8'], ['vp09.00.10.08', 'V_VP9']];
    for (const [codec, muxerCodec] of candidates) {
      const config = { codec, width: kClipWidth, height: kClipHeight, bitrate: 4e6,
        framerate: kRate };
      if (typeof VideoEncoder !== 'undefined' &&
          (await VideoEncoder.isConfigSupported(config)).supported) {
        return { config, muxerCodec };
      }
    }
    throw new Error('this browser has no WebM video encoder (WebCodecs VP8 or VP9)');
  }
  // The span a clip takes by default: the loop, or the chapter on screen when there is none.
  function clipSpan() {
    return state.loop_first > 0 ? [state.loop_first, state.loop_last] :
        [state.chapter_first, state.chapter_last];
  }
  async function makeClip(first, last) {
    if (clip) throw new Error('a clip is being saved');
    const id = nextRequest++;
    clip = { id, first, last, frames: 0, failure: null };
    try {
      const { config, muxerCodec } = await clipCodec();
      const target = new WebMMuxer.ArrayBufferTarget();
      const muxer = new WebMMuxer.Muxer({ target, video: { codec: muxerCodec, width: kClipWidth,
        height: kClipHeight, frameRate: kRate } });
      const encoder = new VideoEncoder({
        output: (chunk, meta) => muxer.addVideoChunk(chunk, meta),
        error: (error) => { clip.failure = error; },
      });
      encoder.configure(config);
      const frameCanvas = new OffscreenCanvas(1, 1);
      const middleCanvas = new OffscreenCanvas(1, 1);
      const outCanvas = new OffscreenCanvas(kClipWidth, kClipHeight);
      Object.assign(clip, { encoder, frameCanvas, middleCanvas, outCanvas,
        slice: performance.now() });
      clip.ended = new Promise((resolve, reject) => Object.assign(clip, { resolve, reject }));
      send('clip', first, last, id);
      await clip.ended;
      await encoder.flush();
      if (clip.failure) throw clip.failure;
      encoder.close();
      muxer.finalize();
      return { blob: new Blob([target.buffer], { type: 'video/webm' }), frames: clip.frames };
    } finally {
      if (clip && clip.encoder && clip.encoder.state !== 'closed') clip.encoder.close();
      clip = null;
      showClipProgress();
    }
  }
  // A frame drawn at the clip's size as the page draws it: a whole multiple by nearest
  // neighbour, then one smoothing step down.
  function clipPicture(bytes, width, height) {
    const { frameCanvas, middleCanvas, outCanvas } = clip;
    if (frameCanvas.width !== width || frameCanvas.height !== height) {
      frameCanvas.width = width;
      frameCanvas.height = height;
      middleCanvas.width = Math.ceil(kClipWidth / width) * width;
      middleCanvas.height = Math.ceil(kClipHeight / height) * height;
    }
    frameCanvas.getContext('2d').putImageData(
        new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
    const middle = middleCanvas.getContext('2d');
    middle.imageSmoothingEnabled = false;
    middle.drawImage(frameCanvas, 0, 0, middleCanvas.width, middleCanvas.height);
    const out = outCanvas.getContext('2d', { alpha: false });
    out.imageSmoothingEnabled = true;
    out.imageSmoothingQuality = 'low';
    out.drawImage(middleCanvas, 0, 0, kClipWidth, kClipHeight);
    return outCanvas;
  }
  // The clip's picture as limited-range BT.709 I420, tagged so, which every player reads right: a
  // canvas's frame would be encoded full range, a tag that ffmpeg 5.1 among others ignores, so
  // that the darks come out crushed.
  function limitedRangeFrame(canvas, timestamp, duration) {
    const w = canvas.width, h = canvas.height;
    const rgba = canvas.getContext('2d').getImageData(0, 0, w, h).data;
    const yuv = new Uint8Array(w * h * 3 / 2);
    const uAt = w * h, vAt = uAt + (w / 2) * (h / 2);
    const luma = (r, g, b) => 0.2126 * r + 0.7152 * g + 0.0722 * b;
    for (let y = 0; y < h; y += 2) {
      for (let x = 0; x < w; x += 2) {
        let r = 0, g = 0, b = 0;
        for (const [dx, dy] of [[0, 0], [1, 0], [0, 1], [1, 1]]) {
          const i = ((y + dy) * w + x + dx) * 4;
          yuv[(y + dy) * w + x + dx] = Math.round(16 + luma(rgba[i], rgba[i + 1], rgba[i + 2]) *
                                                  219 / 255);
          r += rgba[i] / 4;
          g += rgba[i + 1] / 4;
          b += rgba[i + 2] / 4;
        }
        const l = luma(r, g, b), c = (y / 2) * (w / 2) + x / 2;
        yuv[uAt + c] = Math.round(128 + (b - l) / 1.8556 * 224 / 255);
        yuv[vAt + c] = Math.round(128 + (r - l) / 1.5748 * 224 / 255);
      }
    }
    return new VideoFrame(yuv, { format: 'I420', codedWidth: w, codedHeight: h, timestamp,
      duration, colorSpace: { primaries: 'bt709', transfer: 'bt709', matrix: 'bt709',
        fullRange: false } });
  }
  function showClipProgress() {
    const button = $('b-clip');
    if (!button) return;
    button.textContent = clip && clip.frames > 0 ?
        `Clip ${Math.floor(100 * clip.frames / (clip.last - clip.first + 1))}%` : 'Save clip';
  }
  async function saveClip() {
    const [first, last] = clipSpan();
    if (first < 1) return;
    try {
      const { blob } = await makeClip(first, last);
      download(blob, `quentaribol-${sixDigits(first)}-${sixDigits(last)}.webm`);
    } catch (error) {
      say('clip not saved');
      showReport(`The clip could not be saved: ${error.message}`);
    }
  }
  // Waits for a macrotask, and for the encoder to catch up.
  const wake = new MessageChannel();
  const wakeQueue = [];
  wake.port1.onmessage = () => wakeQueue.shift()();
  const nextTask = () => new Promise((resolve) => {
    wakeQueue.push(resolve);
    wake.port2.postMessage(0);
  });
  async function clipReady() {
    await nextTask();
    while (clip && !clip.failure && clip.encoder.encodeQueueSize > kClipQueue / 2) {
      await new Promise((resolve) => {
        clip.encoder.addEventListener('dequeue', resolve, { once: true });
      });
    }
    if (clip) clip.slice = performance.now();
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
    $('b-link').onclick = () => copyLink();
    $('b-frame').onclick = () => saveFrame().catch((error) => {
      say('frame not saved');
      showReport(error.message);
    });
    $('b-clip').onclick = () => saveClip();
    $('findings-close').onclick = () => showFindings('', 0);
    // The looks: whole multiples are where the program places the picture, scanlines the page's.
    $('b-look').onchange = (event) => {
      const look = event.target.value.split(' ');
      scanlines = look.includes('scanlines');
      fromUser('whole', look.includes('whole') ? 1 : 0);
      draw();
    };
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
      // A dragged link or text holds no file: the run goes on as it was.
      if (!Array.from(event.dataTransfer.types).includes('Files')) return;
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
    squarePixels = options.has('square');
    send('square', squarePixels ? 1 : 0);
    // The program takes only a speed of its list.
    if (options.has('speed')) send('speed', Number(options.get('speed')));
    if (options.has('paused')) send('pause');
    // A frame is written in digits, as the address writes it: "0x10" or "1e3" is no frame.
    const frame = options.get('frame');
    if (frame !== null && /^[0-9]+$/.test(frame) && Number(frame) >= 1) {
      send('seek', Number(frame));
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
      const span = spanOf('hashes(first, last)', first, last);
      if (span instanceof Error) return Promise.reject(span);
      [first, last] = span;
      const id = nextRequest++;
      send('hashes', first, last, id);
      return new Promise((resolve, reject) => hashRequests.set(id, { resolve, reject }));
    },
    // The address of the frame on screen, as "copy link" copies it.
    link,
    // Resolves to { blob, frame }: the frame on screen as save frame writes it (a PNG).
    still,
    // Resolves to { blob, frames }: frames first to last as save clip writes them (WebM); by
    // default the loop, or the chapter on screen.
    clip(first, last) {
      const shown = clipSpan();
      const span = spanOf('clip(first, last)', first === undefined ? shown[0] : first,
                          last === undefined ? shown[1] : last);
      if (span instanceof Error) return Promise.reject(span);
      return makeClip(span[0], span[1]);
    },
    // Plays these files (File objects) as if dropped on the page.
    load: (files) => loadFiles(Array.from(files)),
    builtIn() {
      showReport('');
      return startRun('builtIn');
    },
    // The X-ray panel's lines while it is open (X), as the window draws them.
    xray: () => xrayText,
    // The names of the keys the page hands to the program (event.key, "Alt+" before it with
    // Alt): the key table's and the prompt's, as the program gave them. Full screen is the page's.
    keys: () => [...keys].filter((name) => !fullScreenKeys.has(name)),
  };

  startFrom(location.hash);
  document.addEventListener('DOMContentLoaded', wireControls);

  return {
    nextTurn() {
      return new Promise((resolve) => {
        if (queue.length > 0) {  // queued while the program was busy
          resolve();
          return;
        }
        waiting = resolve;
        requestAnimationFrame(() => {
          if (waiting === resolve) wakeProgram();
        });
      });
    },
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
      followAddress();
      settle();
    },
    // One frame of a clip; true when the program should wait for clipReady() before the next.
    clipFrame(id, bytes, width, height, number) {
      if (!clip || clip.id !== id || clip.failure) return false;
      const timestamp = Math.round(clip.frames * 1796e6 / 125875);
      const duration = Math.round((clip.frames + 1) * 1796e6 / 125875) - timestamp;
      const frame = limitedRangeFrame(clipPicture(bytes, width, height), timestamp, duration);
      clip.encoder.encode(frame, { keyFrame: clip.frames % kKeyFrameEvery === 0 });
      frame.close();
      if (++clip.frames % 8 === 0) showClipProgress();
      return clip.encoder.encodeQueueSize >= kClipQueue ||
          performance.now() - clip.slice >= kClipSliceMs;
    },
    clipReady,
    clipEnded(id, status, failure) {
      if (!clip || clip.id !== id) return;
      if (status === 0 && failure === '') {
        clip.resolve();
      } else {
        clip.reject(new Error(status === 0 ? failure : runTimeReport(status)));
      }
    },
    still(id, bytes, width, height, number) {
      const request = stills.get(id);
      stills.delete(id);
      if (!request) return;
      if (width === 0) {
        request.reject(new Error('no frame on screen yet'));
        return;
      }
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      canvas.getContext('2d').putImageData(
          new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
      canvas.toBlob((blob) => request.resolve({ blob, frame: number }), 'image/png');
    },
    findings: showFindings,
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
      download(new Blob([text], { type: 'text/plain' }), name);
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
