// The picture loader: to be written.
#include "picture/picture.h"

// Placeholder definitions until this file is written.
Palette PicturePalette{};
void LoadPicture(std::string_view, std::uint8_t, PageHandle) {}
