// The transitions between scenes: the shutter, the fade-out that keeps the scene animating, and
// the row and column wipes.
#pragma once

void ShutterWipe();
void FadeOutScene();
void RowWipe();
void ColumnWipe();
