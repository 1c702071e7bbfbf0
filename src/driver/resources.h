// The resources kept loaded for the whole run: the font, three sprites and four palettes.
#pragma once

void LoadResources();
void FreeResources();
