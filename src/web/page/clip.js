// Save clip: the frames of a span from the program's replay, drawn as the screen draws them,
// encoded and written as WebM.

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
// A frame drawn at the clip's size as the screen draws it.
function clipPicture(bytes, width, height) {
  const { frameCanvas, middleCanvas, outCanvas } = clip;
  putPicture(frameCanvas, bytes, width, height);
  drawScaled(frameCanvas, middleCanvas, outCanvas.getContext('2d', { alpha: false }),
             { x: 0, y: 0, w: kClipWidth, h: kClipHeight });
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
    saveBlob(blob, `quentaribol-${sixDigits(first)}-${sixDigits(last)}.webm`);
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
