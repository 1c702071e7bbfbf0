// The script interface, window.quentaribol: its calls become the user's commands, and settle
// when the program has done them.

// The calls of hashes() the program has yet to answer, by their id.
const hashRequests = new Map();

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

// The X-ray panel's lines as the program last gave them.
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
