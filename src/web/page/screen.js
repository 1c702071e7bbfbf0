// The screen: the frame the program hands over, drawn crisp at the picture's place on the canvas
// with the looks the page draws, and the overlay over it.

const screen = $('screen');
const context = screen.getContext('2d', { alpha: false });
const source = document.createElement('canvas');  // the frame, one pixel a pixel
const middle = document.createElement('canvas');  // the whole multiple of the sharp scale
const overlay = $('overlay');  // what the player draws over the picture
const overlayContext = overlay.getContext('2d');
// Where the program placed the picture on the canvas: the player's letterbox rectangle.
let picture = { x: 0, y: 0, w: 0, h: 0 };
let haveFrame = false;
// The rows of the picture its look shades, as the program placed them with it: runs of
// [first row, rows, brightness out of 256], as the window shades them.
let shadedRows = [];

function drawScanlines(rect) {
  for (const [first, count, level] of shadedRows) {
    context.fillStyle = `rgba(0, 0, 0, ${1 - level / 256})`;
    context.fillRect(rect.x, rect.y + first, rect.w, count);
  }
}

// Bytes r, g, b, a of a width x height picture onto a canvas of that size.
function putPicture(canvas, bytes, width, height) {
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  canvas.getContext('2d').putImageData(
      new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
}

// Crisp at any size: nearest-neighbour to the whole multiple at or above the target size,
// then one smoothing step down to it (none at an exact multiple). The picture `from` lands at
// `rect` of the context `to`, by way of the canvas `via`. The screen and the clips draw so.
function drawScaled(from, via, to, rect) {
  const w = from.width, h = from.height;
  const kx = Math.ceil(rect.w / w), ky = Math.ceil(rect.h / h);
  if (rect.w === kx * w && rect.h === ky * h) {
    to.imageSmoothingEnabled = false;
    to.drawImage(from, rect.x, rect.y, rect.w, rect.h);
  } else {
    if (via.width !== kx * w || via.height !== ky * h) {
      via.width = kx * w;
      via.height = ky * h;
    }
    const viaContext = via.getContext('2d');
    viaContext.imageSmoothingEnabled = false;
    viaContext.drawImage(from, 0, 0, via.width, via.height);
    to.imageSmoothingEnabled = true;
    to.imageSmoothingQuality = 'low';
    to.drawImage(via, rect.x, rect.y, rect.w, rect.h);
  }
}

// The canvas and the overlay at the device's pixels of the page's space for them. It reads the
// page's layout: done as the program asks where the picture goes and as it draws, not before,
// so that the page is laid out once before the first frame.
function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const outW = Math.max(1, Math.round(screen.clientWidth * ratio));
  const outH = Math.max(1, Math.round(screen.clientHeight * ratio));
  if (screen.width !== outW || screen.height !== outH) {
    screen.width = overlay.width = outW;
    screen.height = overlay.height = outH;
  }
}

// The frame at the picture's place, at the device's pixels.
function draw() {
  fitScreen();
  const outW = screen.width, outH = screen.height;
  context.fillStyle = '#000';
  context.fillRect(0, 0, outW, outH);
  if (!haveFrame || picture.w <= 0 || picture.h <= 0) return;
  const rect = picture;
  drawScaled(source, middle, context, rect);
  drawScanlines(rect);
}
