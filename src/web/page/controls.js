// The page's controls: the buttons, the look, the keys, the pointer over the picture, dropped
// files and what else the browser tells the page; and the state shown beside them.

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
  // The looks, by their names in the program's table: it places the picture and its shading.
  $('b-look').onchange = (event) => fromUser('look', 0, 0, 0, event.target.value);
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
