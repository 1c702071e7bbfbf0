// The bridge: what the program calls (src/web/page_bridge.cpp), as the object qbPage.

const bridge = {
  instantiate: instantiateProgram,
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
  // The look control's choices: what each names, a tab, what it shows.
  setLooks(choices) {
    $('b-look').replaceChildren(...lines(choices).map((line) => {
      const [value, shown] = line.split('\t');
      return new Option(shown, value);
    }));
  },
  setDataNames(names) {
    dataNames = lines(names);
  },
  setRunFrames(frames) {
    runFrames = frames;
  },
  layout() {
    fitScreen();
    return [screen.width, screen.height, picture.x, picture.y, picture.w, picture.h];
  },
  placePicture(x, y, w, h, shaded) {
    picture = { x, y, w, h };
    shadedRows = lines(shaded).map((line) => line.split(' ').map(Number));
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
    putPicture(source, bytes, width, height);
    haveFrame = shownThisRun = true;
    state.frame = number;
    draw();
  },
  reportState(report) {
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
      clip.reject(new Error(failure !== '' ? failure : runTimeReport(status)));
    }
  },
  stillDone(id, bytes, width, height, number) {
    const request = stills.get(id);
    stills.delete(id);
    if (!request) return;
    if (width === 0) {
      request.reject(new Error('no frame on screen yet'));
      return;
    }
    const canvas = document.createElement('canvas');
    putPicture(canvas, bytes, width, height);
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
    console.log(line);
  },
  reportXray(text) {
    xrayText = text;
  },
  // The colour table as a .gpl (C): a file the browser saves.
  offerDownload(name, text) {
    saveBlob(new Blob([text], { type: 'text/plain' }), name);
  },
  hashesDone(id, text) {
    const request = hashRequests.get(id);
    hashRequests.delete(id);
    if (request) request.resolve(text);
  },
  hashesFailed(id, status, failure) {
    const request = hashRequests.get(id);
    hashRequests.delete(id);
    if (request) request.reject(new Error(failure !== '' ? failure : runTimeReport(status)));
  },
  aborted(what) {
    const report = `The page's program stopped (${what}): reload the page to play again.`;
    showReport(report);
    abandonAll(report);
  },
};
