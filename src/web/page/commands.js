// What the page and the program say to each other: the facts the program gives before its first
// frame, the queue of commands it takes, what it last reported, and the page's report of an error.

// What the program says before its first frame: the keys it takes, those it takes again
// while they are held, and those that toggle full screen; the player's speeds (times normal);
// the numbers of the commands the page queues by name.
let keys = new Set(), repeatingKeys = new Set(), fullScreenKeys = new Set();
let speeds = [];
let dataNames = [];  // the twelve data files' names, as the program names them
let commandNumbers = new Map();
// The frames of a whole run, as the program says before its first frame.
let runFrames = Infinity;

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
// The id of the next request the program answers by id: hashes, a still, a clip.
let nextRequest = 1;

const $ = (id) => document.getElementById(id);
const lines = (text) => text.split('\n').filter((line) => line !== '');

// The run time's report of error `status` when the program handed on none with it.
function runTimeReport(status) {
  return `Runtime error ${String(status).padStart(3, '0')}.`;
}

function showReport(text) {
  state.error = text;
  $('report-text').textContent = text;
  $('report').hidden = text === '';
}
