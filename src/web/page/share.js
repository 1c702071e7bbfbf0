// Sharing: the address that says where and how the page plays, and follows the player; a link to
// the frame on screen, the frame as a PNG, and the saving of a file.

let squarePixels = false;  // as the address asked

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
}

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
function saveBlob(blob, name) {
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
  saveBlob(blob, `quentaribol-frame-${sixDigits(frame)}.png`);
}
