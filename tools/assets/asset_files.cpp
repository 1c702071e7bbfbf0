// The twelve data files and their makers.
#include "assets.h"

#include "dataset/data_set.h"

const std::vector<AssetFile>& AssetFiles() {
  // By the files' numbers: mirran.000 first.
  static constexpr Bytes (*kMakers[dataset::kFileCount])() = {
      MakePictureOne,    MakePictureTwo,     MakePictureTwoPalette, MakeCrossScreen,
      MakeFont,          MakeLogoSprite,     MakeLogoPalette,       MakeCrossPaletteA,
      MakeCrossPaletteB, MakeFlashSpriteOne, MakeFlashSpriteTwo,    MakeCreditsPicture,
  };
  static const std::vector<AssetFile> files = [] {
    std::vector<AssetFile> all;
    for (int i = 0; i < dataset::kFileCount; ++i)
      all.push_back({dataset::DataName(i), kMakers[i]});
    return all;
  }();
  return files;
}
