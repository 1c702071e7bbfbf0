// The five data formats.
#include "formats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Low byte first: 320 goes out as 0x40, 0x01. Bits above the sixteenth are dropped.
void put16(Bytes& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Copies the top two of the six bits into the low end, so 0 stays 0, 32 becomes 130 and 63 becomes
// a full 255. DecodePicture shifts right by two and gets the same six bits back.
std::uint8_t to8(std::uint8_t c) {
  return static_cast<std::uint8_t>((c << 2) | (c >> 4));
}

}  // namespace

// Needs at least 64000 pixels, which it reads without checking the size.
Bytes EncodePicture(const std::vector<std::uint8_t>& pixels, const Palette6& palette) {
  Bytes out;
  out.reserve(128 + 64000 + 769);
  // Header: manufacturer 10, version 5, run-length coding, 8 bits a pixel, window 0..319 x
  // 0..199, 300 dpi, one plane of 320 bytes a line, a colour palette.
  out.push_back(10);
  out.push_back(5);
  out.push_back(1);
  out.push_back(8);
  put16(out, 0);
  put16(out, 0);
  put16(out, 319);
  put16(out, 199);
  put16(out, 300);
  put16(out, 300);
  out.resize(out.size() + 48, 0);  // the 16-colour palette, unused
  out.push_back(0);                // reserved
  out.push_back(1);                // planes
  put16(out, 320);                 // bytes a line
  put16(out, 1);                   // colour palette
  put16(out, 320);                 // screen size
  put16(out, 200);
  // Pads the 74 bytes written so far to the fixed 128, where DecodePicture starts on the pixels.
  out.resize(128, 0);
  for (int y = 0; y < 200; ++y) {
    const std::uint8_t* row = pixels.data() + 320 * y;
    int x = 0;
    while (x < 320) {
      int n = 1;
      // A run stops at the row's end, so each row decodes on its own, and at 63, since 192 + 63 =
      // 255 is the largest count byte.
      while (x + n < 320 && n < 63 && row[x + n] == row[x])
        ++n;
      // A lone pixel goes out bare only below 192, because higher bytes mark a count. Three 7s
      // become 195, 7; a single 200 becomes 193, 200.
      if (n == 1 && row[x] < 192) {
        out.push_back(row[x]);
      } else {
        out.push_back(static_cast<std::uint8_t>(192 + n));
        out.push_back(row[x]);
      }
      x += n;
    }
  }
  out.push_back(12);
  for (std::uint8_t c : palette)
    out.push_back(to8(c));
  return out;
}

Bytes EncodePalette(const Palette6& palette) {
  return Bytes(palette.begin(), palette.end());
}

Bytes EncodeSprite(int width, int height, const std::vector<std::uint8_t>& pixels) {
  Bytes out;
  put16(out, width);
  put16(out, height);
  out.insert(out.end(), pixels.begin(), pixels.begin() + width * height);
  return out;
}

Bytes EncodeFont(const std::vector<std::uint8_t>& glyphs) {
  Bytes out;
  put16(out, 10);
  put16(out, 10);
  out.insert(out.end(), glyphs.begin(), glyphs.end());
  // Brings any glyph data to exactly 13600 bytes, zero-filling a short one and cutting a long one.
  out.resize(4 + 13600, 0);
  return out;
}

bool DecodePicture(const Bytes& file, std::vector<std::uint8_t>& pixels, Palette6& palette) {
  if (file.size() < 128 + 769) return false;
  pixels.assign(64000, 0);
  std::size_t at = 128;
  for (int y = 0; y < 200; ++y) {
    int x = 0;
    while (x < 320) {
      if (at >= file.size()) return false;
      const std::uint8_t b = file[at++];
      if (b <= 192) {
        pixels[320 * y + x++] = b;
        continue;
      }
      if (at >= file.size()) return false;
      const std::uint8_t c = file[at++];
      // A run reaching past column 319 is cut there and its rest dropped, so the next row starts
      // on a fresh byte.
      for (int n = b - 192; n > 0 && x < 320; --n)
        pixels[320 * y + x++] = c;
    }
  }
  // The palette is looked for right after the last row, not counted back from the file's end.
  if (at + 769 > file.size()) return false;
  ++at;
  for (int i = 0; i < 768; ++i)
    palette[i] = static_cast<std::uint8_t>(file[at + i] >> 2);
  return true;
}

bool DecodeSprite(const Bytes& file, int& width, int& height, std::vector<std::uint8_t>& pixels) {
  if (file.size() < 4) return false;
  width = file[0] | (file[1] << 8);
  height = file[2] | (file[3] << 8);
  // Widened before multiplying, since 65535 x 65535 does not fit an int.
  const std::size_t n = static_cast<std::size_t>(width) * height;
  if (file.size() < 4 + n) return false;
  pixels.assign(file.begin() + 4, file.begin() + 4 + static_cast<std::ptrdiff_t>(n));
  return true;
}

Bytes ReadRegularFile(const std::string& path, bool& ok) {
  ok = false;
  // Without waiting: a FIFO opens at once, and is then refused as no file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  Bytes bytes;
  struct stat s {};
  // Asks the open descriptor rather than the path, so the file checked is the file read.
  if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) {
    ok = true;
    std::uint8_t buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
      } else if (n == 0) {
        // End of file leaves ok true, so an empty regular file succeeds with no bytes.
        break;
      } else if (errno != EINTR) {
        // An interrupted read is tried again; another error fails the whole call, and the part
        // already read is cleared below.
        ok = false;
        break;
      }
    }
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return bytes;
}
