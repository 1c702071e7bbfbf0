// The twelve data files and their makers.
#include "assets.h"

const std::vector<AssetFile>& AssetFiles() {
  static const std::vector<AssetFile> files = {
      {"mirran.000", MakePictureOne},
      {"mirran.001", MakePictureTwo},
      {"mirran.002", MakePictureTwoPalette},
      {"mirran.003", MakeCrossScreen},
      {"mirran.004", MakeFont},
      {"mirran.005", MakeLogoSprite},
      {"mirran.006", MakeLogoPalette},
      {"mirran.007", MakeCrossPaletteA},
      {"mirran.008", MakeCrossPaletteB},
      {"mirran.009", MakeFlashSpriteOne},
      {"mirran.010", MakeFlashSpriteTwo},
      {"mirran.011", MakeCreditsPicture},
  };
  return files;
}
